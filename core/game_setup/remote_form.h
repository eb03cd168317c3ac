#pragma once
// The form of a self-hosted game server: its check, and the view of its page.
#include "core/state/app_state.h"
#include "core/error/api_errors.h"
#include "core/game_setup/forms.h"
#include "core/page/page_frame.h"

#include "i18n/localizer.h"

#include "base/result.h"

#include <cstdint>
#include <optional>
#include <string>

namespace routes::setup::remote {

struct RemoteServerSettings {
    std::string host;
    std::uint16_t port = 0;
    std::string rcon_password; // never empty
    std::optional<std::string> join_password;
    friend bool operator==(const RemoteServerSettings&, const RemoteServerSettings&) = default;
};

// The settings of the form, or its first failure: a join password with white space, a quote, an apostrophe or a
// semicolon (on the field "join"); a host or port that is not valid (as the page message); an empty RCON password
// (on the field "rcon").
base::Result<RemoteServerSettings, web::error::FormErrors> check_form(const web::forms::RemoteServerForm& form,
                                                                      const i18n::Localizer& localizer);

struct RemoteServerView {
    web::page::PageFrame frame;
    std::string host;
    std::string port;
    std::string rcon;
    std::string join;
    bool public_host = false; // the host is reachable from the internet: the page asks to acknowledge that
    std::string help_href;    // "<site>/go/self-hosted-server"
    web::error::FormErrors errors;
    std::optional<std::uint32_t> test_result; // the test handler's outcome, when the page shows one
};

// The page's view with the values as entered.
RemoteServerView remote_view(const state::AppState& state, web::page::PageFrame frame,
                             const web::forms::RemoteServerForm& form, web::error::FormErrors errors,
                             std::optional<std::uint32_t> test_result);

} // namespace routes::setup::remote
