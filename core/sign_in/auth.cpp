#include "core/sign_in/auth.h"

#include "core/frame/ticket_badge.h"
#include "core/page/offered_language.h"
#include "web/safe_back_path.h"
#include "i18n/texts.h"

#include "contract/session_file.h"

#include <spdlog/spdlog.h>

std::string routes::auth::finish_sign_in(const state::AppState& state, const contract::SessionResponse& signed_in)
{
    // A token the session file cannot hold would be lost at the next start, which would then sign out without a
    // word: such a sign-in is refused now, where the player can be told.
    if (signed_in.token.size() > contract::session_file::max_token_bytes) {
        spdlog::warn("sign_in.finish: the sign-in is refused: its token is longer than the session file holds "
                     "bytes={} limit={}",
                     signed_in.token.size(), contract::session_file::max_token_bytes);
        state::set_flash(state, {"launcher-sign-in-too-long", true});
        return "/login";
    }
    static_cast<void>(state::take_launch_ask(state));
    support::badge::clear(state);
    bool saved = state.session->set_token(signed_in.token);
    support::badge::start_refresh(state);
    state::set_locale(state, web::page::offered_language(*state.texts, signed_in.locale));

    bool warn = false;
    std::optional<std::string> after;
    {
        auto pending = state.pending->lock();
        warn = !saved && !pending->vault_warning;
        if (warn)
            pending->vault_warning = true;
        std::swap(after, pending->after_sign_in);
    }
    if (warn)
        state::set_flash(state, {"launcher-vault-unavailable", false});
    return (after ? web::safe_back_path(*after) : std::nullopt).value_or("/dashboard");
}

std::optional<std::string> routes::auth::adopt_outside_sign_in(session::Session& session,
                                                               base::Locked<state::Pending>& pending)
{
    // Only a token this call took from the store: one set meanwhile is the launcher's own sign-in, which shows its
    // page itself.
    if (!session.adopt_stored())
        return std::nullopt;
    std::optional<std::string> after;
    std::swap(after, pending.lock()->after_sign_in);
    return (after ? web::safe_back_path(*after) : std::nullopt).value_or("/dashboard");
}
