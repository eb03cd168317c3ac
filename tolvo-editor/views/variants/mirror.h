#pragma once
// Mirroring a variant so that it swings the other way: everything positional in it is reflected across the vertical
// plane through the bot and its aim point (its facing without an aim), while the aim, the bot's own spot and the
// other variants stay as they are.
#include "tolvo-editor/document/document.h"

#include "base/json/value.h"

#include <cstddef>
#include <span>
#include <vector>

namespace editor::variants {

// A Sidestep "Side" reversed and negated: [a, b] gives [-b, -a]; an element that is no number reads as 0.
std::vector<base::json::Value> mirror_side(std::span<const base::json::Value> side);
// Mirrors variant `variant` of bot `bot`; nothing for a missing bot or variant.
void mirror_variant(OpenDocument& document, std::size_t bot, std::size_t variant);

} // namespace editor::variants
