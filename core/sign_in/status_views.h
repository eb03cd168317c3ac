#pragma once
// The views of the status pages that need no session: the web service out of reach, a launcher too old for it,
// the open-source notices, and the launcher's own update while it runs. Their texts come from the frame's
// localizer; the handlers settle every text that takes an argument.
#include "core/page/page_frame.h"

#include "contract/account.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace routes::status {

struct OfflinePage {
    web::page::PageFrame frame;
    std::string back; // a safe local path: the page to try again
    // The service out of reach says to check the connection; one that took the call and hung says that it does
    // not answer, since the connection works; one on this computer that answers nothing says that it does not run.
    std::string_view title_id = "launcher-offline-title";
    std::string_view sentence_id = "launcher-offline";
    bool signed_in = false; // a session is held: the page does not ask the player to sign in
    // A signed-in player is led to the dashboard too, whose pages on this computer work without the service;
    // not when trying again leads there already.
    bool offers_dashboard = false;
};

struct UpdateRequiredPage {
    web::page::PageFrame frame;
    std::string min; // the minimum launcher version; empty when the service named none
    std::string download_url;
    std::string sentence; // "launcher-update-required" with `min`, or the plain sentence without one
    bool signed_in = false; // a session is held: the page does not ask the player to sign in
};

// One component the launcher links or ships: what it does for the launcher (a message id of the page's
// language), the licences it comes under, and their full text as the build gathered it (English).
struct LicenceNotice {
    std::string_view key;
    std::string_view name;
    std::string_view use_id;
    std::string_view licences;
    std::string_view text;
};

struct LicencesPage {
    web::page::PageFrame frame;
    std::vector<LicenceNotice> notices = {};
    bool signed_in = false; // a session is held: the way back is the dashboard, not the sign-in
    // For a signed-in player the page stands in the dashboard's menus, as the account menu that links here does.
    contract::Me me = {};
    std::string section = {};
};

} // namespace routes::status

namespace routes::update {

struct UpdatePage {
    web::page::PageFrame frame;
    std::string size; // the amount downloaded, as a size text; empty while installing
    std::optional<std::uint8_t> percent; // 0 to 100, only with a known, non-zero total
    bool installing = false;
    std::string downloaded; // "launcher-update-downloaded" with `size`; empty while installing
    std::string back; // a safe local path: where the player goes back to, also after cancelling the download
    bool signed_in = false; // a session is held: the page does not ask the player to sign in
};

} // namespace routes::update
