/*
 * Asks the bot view for the track one variant plays, writes it into the document as that variant's
 * keys, and shows the variant only when the write succeeded.
 */
#include "tolvo-editor/views/timeline_ui/variant_keys.h"

#include "tolvo-editor/document/objects/bot.h"
#include "tolvo-editor/document/motion_keys.h"
#include "tolvo-editor/views/shared/botview.h"

namespace editor::timeline_ui {

void variant_to_keys(const botview::MotionEdit& edit, std::size_t bot, std::size_t variant)
{
    const auto bots = arena::bots_of(edit.document.arena);
    // The bot's index is checked first, because bots[bot] is read to check the variant's.
    if (bot >= bots.size() || variant >= arena::BotRef(bots[bot]).variants().size())
        return;
    const auto plan = botview::variant_track(edit.motions(), bot, variant);
    if (!plan || plan->frames.empty()) {
        edit.toast("Nothing to turn into keys: this variant doesn't move.");
        return;
    }
    if (keys::write_variant_keys(edit.document, bot, variant, *plan))
        botview::show_variant(edit.document, edit.bot_view, edit.timeline, bot, variant);
}

} // namespace editor::timeline_ui
