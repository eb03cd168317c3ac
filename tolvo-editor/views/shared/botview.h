#pragma once
// What the bot view shows of the open arena's bots: which variant of a bot is on show, and the bot layout the
// editor works in. Both ask the 3D view to redraw and rebuild through the document's flags, which it reads beside
// its own.
#include "tolvo-editor/document/document.h"
#include "tolvo-editor/views/shared/bot_view_state.h"
#include "tolvo-editor/views/shared/timeline_view.h"

#include "base/json/value.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace editor::botview {

// The index of the variant shown for `bot` (one of the arena's bots): the one chosen for it in the bot view, else
// its first (also when the chosen one has gone); none for a bot without variants.
std::optional<std::size_t> shown_variant_of(const views::BotView& bot_view, const base::json::Value& bot);

// Shows variant `variant_index` of bot `bot_index`: remembered by the bot's and the variant's ids when both exist.
// Whenever the bot exists the timeline lets go of its selected key and drag (they belong to the variant shown
// before) and the view is redrawn and rebuilt; a variant past the end only does that. Nothing for a missing bot.
void show_variant(OpenDocument& document, views::BotView& bot_view, timeline_ui::TimelineView& timeline,
                  std::size_t bot_index, std::size_t variant_index);

} // namespace editor::botview

namespace editor::bots {

// Shows bot layout `layout`: the layout the editor works in becomes it, and a selected bot of another layout (or
// one that no longer exists) is let go. The view is redrawn and rebuilt.
void show_layout(OpenDocument& document, std::int64_t layout);

} // namespace editor::bots
