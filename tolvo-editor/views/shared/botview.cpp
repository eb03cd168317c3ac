/*
 * Keeps the variant chosen per bot and switches the bot layout. The choice is stored as ids rather
 * than indices: show_variant writes the bot's and the variant's id, and shown_variant_of turns
 * them back into an index on each call, so a choice still holds after the variants change places.
 */
#include "tolvo-editor/views/shared/botview.h"

#include "tolvo-editor/document/arena_edit.h"
#include "tolvo-editor/document/objects/bot.h"
#include "arena-format/json/access.h"

#include <string>

namespace editor::botview {

std::optional<std::size_t> shown_variant_of(const views::BotView& bot_view, const base::json::Value& bot)
{
    const auto variants = ::arena::json::variants_of(bot);
    if (variants.empty())
        return std::nullopt;
    const auto chosen = bot_view.chosen_variants.find(std::string(::arena::json::id_of(bot)));
    if (chosen == bot_view.chosen_variants.end())
        return 0;
    // With variants a, b, c and c chosen this gives 2; once a is removed it gives 1, and once c
    // itself is gone the loop finds nothing and the first variant, 0, is shown.
    for (std::size_t i = 0; i < variants.size(); ++i)
        if (::arena::json::id_of(variants[i]) == chosen->second)
            return i;
    return 0;
}

void show_variant(OpenDocument& document, views::BotView& bot_view, timeline_ui::TimelineView& timeline,
                  std::size_t bot_index, std::size_t variant_index)
{
    const auto bots = arena::bots_of(document.arena);
    if (bot_index >= bots.size())
        return;
    const auto variants = ::arena::json::variants_of(bots[bot_index]);
    if (variant_index < variants.size())
        bot_view.chosen_variants[std::string(::arena::json::id_of(bots[bot_index]))] =
            std::string(::arena::json::id_of(variants[variant_index]));
    timeline.selected_key = {};
    timeline.key_drag = {};
    document.redraw = true;
    document.rebuild = true;
}

} // namespace editor::botview

namespace editor::bots {

void show_layout(OpenDocument& document, std::int64_t layout)
{
    document.layout = layout;
    if (document.selection.kind == ObjectKind::Bot) {
        // Tested for null before its layout is read, since the selection can outlive the object it
        // names.
        const base::json::Value* bot = selected_object(document.arena, document.selection);
        if (!bot || arena::layout_of(*bot) != layout)
            select(document, 0, ObjectKind::None);
    }
    document.redraw = true;
    document.rebuild = true;
}

} // namespace editor::bots
