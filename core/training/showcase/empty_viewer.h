#pragma once
// The viewer of an arena whose showcase has nothing to show yet (no plan, unavailable, or nothing drawn so far):
// the empty block with its state line, the caller's note, and the configuration the page script needs to poll, so
// that the pictures appear as soon as they exist.
#include "core/training/showcase/viewer.h"

#include "core/showcase/entry_state.h"

#include "i18n/localizer.h"

#include <optional>
#include <string>
#include <string_view>

namespace training::showcase {

// The empty block of an entry in `status` for `reason`: the heading copied, the localised state line, and a link
// to `link_target` labelled with the game page's title only when no CS2 install was found to draw with.
ShowcaseEmpty state_text(const i18n::Localizer& localizer, ::showcase::ShowcaseStatus status,
                         std::optional<::showcase::ShowcaseReason> reason, std::string_view heading,
                         std::string_view link_target);

// What the arena viewer has gathered for the page; borrowed for the call.
struct EmptyViewerRequest {
    const i18n::Localizer& localizer;
    const ::showcase::ShowcaseEntryState& entry;
    std::string_view heading;
    std::string_view link_target; // the arena page passes "/dashboard/game"
    std::optional<std::string_view> note;
    std::string_view config; // serialised for the page script
};

// An arena viewer with only the empty block, the note and the configuration: no picture, strip or caption.
ShowcaseViewer empty_arena_viewer(const EmptyViewerRequest& request);

} // namespace training::showcase
