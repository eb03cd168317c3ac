/*
 * Routes one key event to the timeline or the bot and reports whether it was taken, so the caller
 * knows whether to offer the key elsewhere. Key removal edits a copy of the timeline and hands it
 * back through the bot view's commit.
 */
#include "tolvo-editor/views/timeline_ui/timeline_keys.h"

#include "tolvo-editor/views/timeline_ui/timeline_inputs.h"
#include "tolvo-editor/views/timeline_ui/transport.h"
#include "tolvo-editor/views/variants/mirror.h"
#include "sim/timeline/editing.h"

#include <utility>

namespace editor::timeline_ui {

bool timeline_key(TimelineInputs& in, const keys::KeyEvent& event)
{
    switch (event.key) {
    case keys::backspace:
    case keys::del: {
        if (!in.settings.timeline_open || in.timeline.selected_key.none())
            return false;
        const KeyRef key = in.timeline.selected_key;
        // Cleared before the edit, as the index would name another key, or none, once this one is
        // gone; `key` keeps the copy to work from.
        in.timeline.selected_key = {};
        if (auto timeline = botview::editable_timeline(in.motions(), key.bot)) {
            sim::timeline::remove_key(*timeline, key.track, key.key);
            botview::commit_timeline(in.edit(), key.bot, std::move(*timeline));
        }
        return true;
    }
    case keys::left:
    case keys::right:
        if (in.settings.timeline_open)
            step_frames(in.timeline, (event.key == keys::left ? -1 : 1) * (event.shift ? 10 : 1),
                        selected_fps(in.motions(), in.document.selection));
        return true;
    case 'X':
        if (in.document.selection.kind == ObjectKind::Bot)
            if (const auto shown = botview::shown_variant(in.motions(), in.document.selection.index))
                variants::mirror_variant(in.document, in.document.selection.index, *shown);
        return true;
    default:
        return false;
    }
}

} // namespace editor::timeline_ui
