#include "core/training/showcase/empty_viewer.h"

namespace {

using ::showcase::ShowcaseReason;
using ::showcase::ShowcaseStatus;

std::string_view unavailable_id(std::optional<ShowcaseReason> reason)
{
    if (!reason)
        return "showcase-failed";
    switch (*reason) {
    case ShowcaseReason::no_install:
        return "showcase-no-install";
    case ShowcaseReason::no_map:
        return "showcase-no-map";
    case ShowcaseReason::no_device:
        return "showcase-no-device";
    case ShowcaseReason::refused:
    case ShowcaseReason::not_found:
    case ShowcaseReason::failed:
        return "showcase-failed";
    }
    return "showcase-failed";
}

std::string_view message_id(ShowcaseStatus status, std::optional<ShowcaseReason> reason)
{
    switch (status) {
    case ShowcaseStatus::paused:
        return "showcase-paused";
    case ShowcaseStatus::unavailable:
        return unavailable_id(reason);
    case ShowcaseStatus::preparing:
    case ShowcaseStatus::rendering:
    case ShowcaseStatus::ready:
    case ShowcaseStatus::off:
        return "showcase-preparing";
    }
    return "showcase-preparing";
}

} // namespace

training::showcase::ShowcaseEmpty training::showcase::state_text(const i18n::Localizer& localizer,
                                                                 ShowcaseStatus status,
                                                                 std::optional<ShowcaseReason> reason,
                                                                 std::string_view heading,
                                                                 std::string_view link_target)
{
    ShowcaseEmpty empty{std::string(heading), i18n::localizer::text(localizer, message_id(status, reason)),
                        std::nullopt};
    // Only a missing install is the player's to mend, on the game page; the other reasons offer nothing to do.
    if (status == ShowcaseStatus::unavailable && reason == ShowcaseReason::no_install)
        empty.link = ShowcaseLink{std::string(link_target), i18n::localizer::text(localizer, "game-title")};
    return empty;
}

training::showcase::ShowcaseViewer training::showcase::empty_arena_viewer(const EmptyViewerRequest& request)
{
    ShowcaseViewer viewer;
    viewer.kind = "arena";
    viewer.empty = state_text(request.localizer, request.entry.status, request.entry.reason, request.heading,
                              request.link_target);
    if (request.note)
        viewer.note = std::string(*request.note);
    viewer.config = std::string(request.config);
    return viewer;
}
