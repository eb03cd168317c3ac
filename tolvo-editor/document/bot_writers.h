#pragma once
// The bots and variants that the bot panel, the variant operations and the timeline write, found through an edit:
// each lookup reads the document first and takes the edit's arena only once the object is there, so an edit of a
// bot or variant that has gone writes nothing and records no step.
#include "tolvo-editor/document/edit.h"

#include "base/json/value.h"

#include <cstddef>

namespace editor::writers {

// Bot `bot` of the edit's arena to write; none when there is no such bot.
base::json::Value* bot(Edit& edit, std::size_t bot);
// Variant `variant` of bot `bot` to write; none when either is missing.
base::json::Value* variant(Edit& edit, std::size_t bot, std::size_t variant);

} // namespace editor::writers
