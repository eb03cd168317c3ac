#pragma once
// The connected-accounts page's record: the Steam account the player signs in with, the FACEIT link and the
// Valve match-history link, each as its card shows it, with the texts already in the page language.
#include "core/error/api_errors.h"
#include "core/page/page_frame.h"

#include "i18n/localizer.h"

#include "contract/account.h"
#include "contract/api_error.h"
#include "contract/connections.h"

#include "base/time.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace routes::connections {

struct SteamView {
    std::string nickname;
    std::string steam_id64;
    std::optional<std::string> profile_url; // only an https address
};

struct FaceitView {
    std::optional<std::string> nickname;
    std::optional<std::string> profile_url; // only an https address
    std::optional<std::string> level;       // "Level 7 · 1,642 ELO"; only with both numbers
    std::optional<std::string> summary;     // "Synced 38 matches · last synced 3/4/25"; only once synced
    // "error", "unavailable", "unlinked", "syncing", "active", "steam_mismatch" or "not_found".
    std::string status;
};

struct FoundMatches {
    std::string count; // in the page language's digit grouping
    std::string label;
};

struct ValveView {
    std::string pill_label;
    std::optional<FoundMatches> found; // while the link works
    std::optional<std::string> checked;
    std::optional<std::string> kept;
    web::error::FormErrors errors; // the refused form's messages; empty otherwise
    // "error", "unavailable", "unlinked", "syncing", "active", "code_rejected" or "share_code_expired".
    std::string status;
    std::string tone; // "none", "active", "attention"
    std::string icon; // "dots", "check", "alert"
    bool show_form = false;
    bool linked = false;
};

struct ConnectionsPage {
    web::page::PageFrame frame;
    contract::Me me;
    SteamView steam;
    ValveView valve;
    FaceitView faceit;
    std::string section = "connections";
    std::string valve_help_link;
};

// Where Steam explains the two codes the Valve card asks for.
inline constexpr std::string_view valve_help_link =
    "https://help.steampowered.com/wizard/HelpWithGameIssue/?appid=730&issueid=128";

// The pixel drawing of a status mark ("dots", "check", "alert"); another word names no drawing.
std::string_view pill_icon(std::string_view icon);

SteamView steam_view(const contract::SteamAccount& steam);

// `overview` is absent when reading the link failed.
FaceitView faceit_view(const i18n::Localizer& localizer, const std::optional<contract::FaceitOverview>& overview);

// `overview` is absent when reading the link failed; `now` dates the last check.
ValveView valve_view(const i18n::Localizer& localizer, const std::optional<contract::ValveOverview>& overview,
                     web::error::FormErrors errors, base::Timestamp now);

// The status to answer and the form's messages for a refused link that the player can correct; nothing for any
// other failure.
std::optional<std::pair<std::uint16_t, web::error::FormErrors>> valve_form_errors(const contract::ApiError& error,
                                                                                  const i18n::Localizer& localizer);

} // namespace routes::connections
