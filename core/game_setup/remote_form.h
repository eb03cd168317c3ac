#pragma once
// The form of a self-hosted game server: its check, and the view of its page.
#include "core/state/app_state.h"
#include "core/error/api_errors.h"
#include "core/game_setup/forms.h"
#include "core/page/page_frame.h"
#include "core/ports/setup.h"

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
// semicolon (on the field "join"); a port that is not valid (on the field "port") and, beside it, a host that is not
// valid (as the page message); an empty RCON password (on the field "rcon").
base::Result<RemoteServerSettings, web::error::FormErrors> check_form(const web::forms::RemoteServerForm& form,
                                                                      const i18n::Localizer& localizer);

// The connection test's result as the page shows it: the plugin's version or the failure, in the page's language.
struct RemoteTestResult {
    std::string message;
    bool ok = false;
    friend bool operator==(const RemoteTestResult&, const RemoteTestResult&) = default;
};

struct RemoteServerView {
    web::page::PageFrame frame;
    std::string host;
    std::string port;
    std::string rcon;
    std::string join;
    bool public_host = false; // the host is reachable from the internet: the page asks to acknowledge that
    std::string help_href;    // "<site>/go/self-hosted-server"
    web::error::FormErrors errors;
    std::optional<RemoteTestResult> test_result; // the test of this request, when the page shows one
    bool public_ack = false;                      // the form carried the acknowledgement
    bool can_finish = false;                      // a test passed: the finish button is enabled
};

// The set-up edit of a saved self-hosted server: it becomes the chosen server (whatever was chosen before, a local
// server's start preference included), the set-up is done and no longer put off; the CS2 folder stays.
struct ApplyRemoteChoice {
    const std::string& host;
    std::uint16_t port;
    void operator()(ports::ServerSetup& setup) const;
};

// The page's view with the values as entered (host and port trimmed, the passwords as typed).
RemoteServerView remote_view(const state::AppState& state, web::page::PageFrame frame,
                             const web::forms::RemoteServerForm& form, web::error::FormErrors errors,
                             std::optional<RemoteTestResult> test_result);

} // namespace routes::setup::remote
