#pragma once
// GET /dashboard/game: the game page with the CS2 folder, the chosen server's settings (the local server's
// autostart and home, or the self-hosted server's address), the showcase's switch and disk use, the page-wide
// repair, reset and report actions, and the server card.
#include "core/page/page_frame.h"
#include "core/state/app_state.h"
#include "web/request.h"
#include "web/response.h"

#include "contract/account.h"

#include <optional>
#include <string>

namespace routes::game {

struct GamePage {
    web::page::PageFrame frame{};
    contract::Me me{};
    std::string section = "game";
    std::optional<std::string> cs2_folder{};
    bool local_server = false; // the local server is the chosen one
    bool autostart = false;
    std::optional<std::string> server_home{};
    std::optional<std::string> remote_address{}; // "<host>:<port>" of a chosen self-hosted server
    bool showcase_on = false;
    std::optional<std::string> showcase_size{}; // none: the pictures cannot be drawn here, and the card is left out
    // Why this computer cannot draw the pictures, once the render helper found no graphics device it can draw on.
    std::optional<std::string> showcase_blocked{};
};

// The page, or the page loader's error. Takes the console command of a finished play request (shown once).
web::Response page(const state::AppState& state, web::Request& request);

} // namespace routes::game
