#pragma once
// The in-game overlay's pages: the home with the routines and bootcamps, the connect page that plays out joining a
// server, and the notice shown in place of either when the overlay cannot show them. Nothing here starts the game
// or a server: the lists are the built-in samples and the connection is simulated.
#include "core/overlay/cards.h"
#include "core/overlay/guard.h"
#include "core/page/overlay_frame.h"
#include "core/state/app_state.h"
#include "web/request.h"
#include "web/response.h"
#include "web/web_error.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace routes::overlay {

struct OverlayPage {
    web::page::OverlayFrame overlay;
    std::string greeting;
    std::string routines_href;
    std::string bootcamps_href;
    std::vector<RoutineCard> routines;
    std::vector<BootcampCard> bootcamps;
    std::uint64_t routine_count = 0;
    std::uint64_t bootcamp_count = 0;
    bool bootcamps_tab = false; // only the query tab=bootcamps, exactly, selects it
};

struct OverlayConnectPage {
    web::page::OverlayFrame overlay;
    std::string kind_label;
    std::string title; // the entry's own title: the bootcamp's for a bootcamp
    std::string routine_title;
    std::string routine_line;
    std::string server;
    std::string cancel_href;
    std::string_view tone;
};

struct OverlayNoticePage {
    web::page::OverlayFrame overlay;
    std::string title;
    std::string text;
    std::string_view icon;
    bool open_launcher = true; // false for not found, which links back to the list instead
    std::string back_href;
};

// The notice that stands in for a page whose player could not be loaded. Unlike the guard's mapping, a not-found
// answer for the player's own record is an error (500): not found is kept for entries and paths the overlay lacks.
Notice notice_for_load_error(const web::WebError& error);

// The notice page of the kind, in the language, answered with `status`; the status and no body when it cannot be
// rendered.
web::Response notice_page(const state::AppState& state, NoticeKind kind, unsigned status, std::string_view language);

// GET /overlay: the greeting and the selected tab's cards, or the notice for a player that cannot be loaded.
web::Response overlay_page(const state::AppState& state, web::Request& request);

// GET /overlay/play/{kind}/{id}: the connect page of a sample routine or bootcamp; the not-found notice (404) for
// another kind or an id no sample has (both matched exactly, letter case included).
web::Response play_page(const state::AppState& state, web::Request& request);

} // namespace routes::overlay
