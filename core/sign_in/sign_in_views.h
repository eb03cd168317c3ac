#pragma once
// The views of the two sign-in pages: the login page and the page shown while the Steam sign-in is open in the
// system browser. Their texts come from the frame's localizer.
#include "core/page/page_frame.h"

#include <optional>
#include <string>

namespace routes::auth {

struct LoginPage {
    web::page::PageFrame frame;
    // The sign-in saved on this computer could not be read this run.
    bool sign_in_lost = false;
    // Where its broken file was kept aside, as text; empty when it was left where it was.
    std::string lost_kept_as = {};
};

struct SteamWaitingPage {
    web::page::PageFrame frame;
    // The address to open by hand when the browser could not be opened; nothing when it was.
    std::optional<std::string> copy_address = {};
    // The link the service's page hands the browser will not come back to the launcher by itself: the page takes
    // it pasted.
    bool links_lost = false;
};

} // namespace routes::auth
