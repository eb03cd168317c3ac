/*
 * Changes which variant of a bot, or which layout of the bots, the editor shows. Both functions
 * read the arena's JSON, set view state on the app and finish by marking view and scene dirty.
 */
#include "tolvo-editor/app/botview.h"

#include "tolvo-editor/app/app.h"
#include "tolvo-editor/document/arena_edit.h"
#include "cs2-render/sim/json/access.h"

#include <string>

namespace editor::botview {

void show_variant(app::App& app, std::size_t bot_index, std::size_t variant_index)
{
    const auto bots = render::json::array_field(app.document.arena, "Bots");
    if (bot_index >= bots.size())
        return;
    const auto variants = render::json::variants_of(bots[bot_index]);
    // The choice is kept under the bot's id, not its index. A variant index past the end leaves
    // the earlier choice standing, yet the timeline's selected key and drag are still dropped.
    if (variant_index < variants.size())
        app.bot_view.chosen_variants[std::string(render::json::id_of(bots[bot_index]))] =
            std::string(render::json::id_of(variants[variant_index]));
    app.timeline.selected_key = {};
    app.timeline.key_drag = {};
    app.view_dirty = true;
    app.scene_dirty = true;
}

} // namespace editor::botview

namespace editor::bots {

void show_layout(app::App& app, std::int64_t layout)
{
    OpenDocument& document = app.document;
    document.layout = layout;
    if (document.selection.kind == ObjectKind::Bot) {
        const base::json::Value* bot = selected_object(document.arena, document.selection);
        if (!bot || arena::layout_of(*bot) != layout)
            select(document, 0, ObjectKind::None);
    }
    app.view_dirty = true;
    app.scene_dirty = true;
}

} // namespace editor::bots
