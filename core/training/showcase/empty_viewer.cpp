/*
 * Builds the empty block and wraps it in an arena viewer. empty_arena_viewer passes the entry's
 * status and reason to state_text, then copies the borrowed note and configuration into strings,
 * so the returned record does not depend on the request's views.
 */
#include "core/training/showcase/empty_viewer.h"

training::showcase::ShowcaseEmpty training::showcase::state_text(const i18n::Localizer& localizer,
                                                                 ::showcase::ShowcaseStatus status,
                                                                 std::optional<::showcase::ShowcaseReason> reason,
                                                                 std::string_view heading,
                                                                 std::string_view link_target)
{
    // The status and the reason together pick the message id; an absent reason is passed on as it
    // is.
    std::string line = i18n::localizer::text(localizer, ::showcase::state_line_id(status, reason));
    ShowcaseEmpty empty{std::string(heading), std::move(line), std::nullopt};
    // Only a missing install is the player's to mend, on the game page; the other reasons offer nothing to do.
    if (status == ::showcase::ShowcaseStatus::unavailable && reason == ::showcase::ShowcaseReason::no_install)
        empty.link = ShowcaseLink{std::string(link_target), i18n::localizer::text(localizer, "game-title")};
    return empty;
}

training::showcase::ShowcaseViewer training::showcase::empty_arena_viewer(const EmptyViewerRequest& request)
{
    ShowcaseViewer viewer;
    viewer.kind = "arena";
    viewer.empty = state_text(request.localizer, request.entry.status, request.entry.reason, request.heading,
                              request.link_target);
    // Without a note the field stays unset, which differs from an empty note: a present but empty
    // view still sets it.
    if (request.note)
        viewer.note = std::string(*request.note);
    viewer.config = std::string(request.config);
    return viewer;
}
