/*
 * Reflects one variant of a bot in place, as a single edit, across a plane found from the bot and
 * its swing aim.
 */
#include "tolvo-editor/views/variants/mirror.h"

#include "tolvo-editor/document/arena_edit.h"
#include "tolvo-editor/document/bot_writers.h"
#include "tolvo-editor/document/objects/bot.h"
#include "tolvo-editor/views/variants/operations.h"

namespace editor::variants {

void mirror_variant(OpenDocument& document, std::size_t bot, std::size_t variant)
{
    const auto found = arena::bot_at(document.arena, bot);
    if (!found)
        return;
    // The plane is worked out before the edit opens, with this variant's own aim preferred over
    // the others'.
    const arena::MirrorPlane plane = arena::mirror_plane(found->value(), swing_points(document, bot, variant).aim);
    auto edit = begin_edit(document, "Mirror variant");
    if (Value* written = writers::variant(edit, bot, variant))
        arena::mirror_variant_value(*written, plane);
}

} // namespace editor::variants
