#pragma once
// Mirroring a variant so that it swings the other way: everything positional in it is reflected across the vertical
// plane through the bot and its aim point (its facing without an aim), while the aim, the bot's own spot and the
// other variants stay as they are.
#include "tolvo-editor/document/document.h"
#include "tolvo-editor/document/objects/mirror.h"

#include <cstddef>

namespace editor::variants {

// A Sidestep "Side" reversed and negated, as the mirror writes it.
using arena::mirror_side;

// Mirrors variant `variant` of bot `bot`; nothing for a missing bot or variant.
void mirror_variant(OpenDocument& document, std::size_t bot, std::size_t variant);

} // namespace editor::variants
