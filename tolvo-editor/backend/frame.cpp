// The steps of the per-frame update that join the open arena to the web service: the flights notice, the
// sign-in's result, the poll of the session file shared with the launcher, and the autosave.
#include "tolvo-editor/backend/backend.h"

#include "tolvo-editor/app/app.h"
#include "tolvo-editor/files/vault.h"

#include "platform/shell/opener.h"

#include "cs2-render/sim/json/access.h"

namespace editor::backend {

namespace {

using namespace std::chrono_literals;

void flights_notice(App& app)
{
    State& web = app.backend;
    if (!web.handle.flights_state)
        return;
    std::uint8_t found = 1;
    // The exchange succeeds just when the notice holds 1 and leaves 2 behind, so later frames that
    // find the 2 show no second toast.
    if (web.handle.flights_state->notice.compare_exchange_strong(found, 2)) {
        web.flights_dropped = true;
        app::show_toast(app, "This server does not take recorded flights yet: saved without them.", 8, ToastKind::Info);
    }
}

void sign_in_result(App& app)
{
    State& web = app.backend;
    if (!web.sign_in)
        return;
    std::optional<login::SignInResult> result = web.sign_in->take();
    if (!result)
        return;
    // The slot goes before the result is looked at, so a failed sign-in too lets start_sign_in
    // begin again.
    web.sign_in.reset();
    if (auto* failed = std::get_if<login::SignInFailed>(&*result)) {
        app::show_toast_owned(app, "Sign-in failed (" + failed->message + "). Try again.", 5, ToastKind::Error);
        return;
    }
    std::string token = std::move(std::get<login::SignedIn>(*result).token);
    // A failed save does not end the sign-in: the token still goes into the new handle below. This
    // must come before that call, which moves the token away.
    const bool stored = app.vault && app.vault->save(token);
    if (!stored && !web.vault_failure_told) {
        web.vault_failure_told = true;
        app::show_toast(app, "Couldn't save the sign-in on this computer: you'll have to sign in again next time", 8,
                        ToastKind::Info);
    }
    app.settings.steam_id.reset();
    app::save_settings(app);
    web.too_old = false;
    ++web.account_generation;
    web.handle = api::new_handle(app.build.api_base_url, std::move(token), std::nullopt);
    fetch_filters(app);
    web.account.reset();
    web.account_pending = true;
    fetch_account(app);
}

void autosave(App& app, std::chrono::steady_clock::time_point now, bool text_focused)
{
    State& web = app.backend;
    if (!web.origin || app.busy || web.conflict || web.not_owner || web.saving)
        return;
    // The whole arena is turned into text below, so that is done at most twice a second.
    if (now - web.autosave_checked_at < 500ms)
        return;
    web.autosave_checked_at = now;
    const std::string text = saved_text(app.document.arena);
    if (web.origin->saved_text && text == *web.origin->saved_text)
        return;
    // The wait counts from the last check that saw new text, so steady editing pushes the save
    // back: with a setting of 2, text found changed at 10 s and again at 10.5 s is saved at the
    // first check from 12.5 s on.
    if (!web.last_seen_text || *web.last_seen_text != text) {
        web.last_seen_text = text;
        web.last_edit_at = now;
        web.save_error.reset(); // a change lifts a failed save's block
    }
    // Tested after the bookkeeping above, so edit times are kept even while nothing may be saved.
    if (app.settings.autosave_secs <= 0 || web.save_error || save_blocker(app.document.arena))
        return;
    auto delay = std::chrono::duration<float>(app.settings.autosave_secs);
    // With a text field focused the wait is at least 8 seconds: a setting of 3 becomes 8, one of
    // 20 stays 20.
    if (text_focused)
        delay = std::max(delay, std::chrono::duration<float>(8));
    if (now - web.last_edit_at >= delay)
        save_if_changed(app);
}

} // namespace

// Order matters: a token taken by sign_in_result is in the handle before the poll is considered,
// so no session poll starts in the frame that signs in.
void frame(App& app, std::chrono::steady_clock::time_point now, bool text_focused)
{
    State& web = app.backend;
    drain_answers(app);
    flights_notice(app);
    sign_in_result(app);
    if (!web.handle.token && !web.session_poll_in_flight && !web.sign_in && now >= web.next_session_poll)
        poll_session(app);
    autosave(app, now, text_focused);
}

bool sign_in_waiting(const App& app)
{
    return app.backend.sign_in != nullptr;
}

void start_sign_in(App& app)
{
    State& web = app.backend;
    if (web.sign_in)
        return;
    auto slot = std::make_shared<login::SignInSlot>();
    auto address = login::start(web.handle, app.build.site_url, slot, web.wake);
    if (!address) {
        app::show_toast_owned(app, "Couldn't start the sign-in: " + address.error(), 5, ToastKind::Error);
        return;
    }
    // Kept once there is an address and before the browser is tried: a failed start leaves nothing
    // waiting, while a browser that does not open leaves the sign-in waiting for the address
    // opened by hand.
    web.sign_in = std::move(slot);
    auto opener = platform::shell::find_system_opener();
    base::Result<void, platform::shell::OpenError> opened =
        opener ? platform::shell::Opener(*opener, std::chrono::seconds(2))
                     .open_url(*address, platform::shell::LinkKind::web)
               : base::Result<void, platform::shell::OpenError>(base::unexpected(opener.error()));
    if (!opened)
        app.modal = app::MessageModal{"Sign in through Steam", "Open this address in your browser:\n\n" + *address};
    else
        app::show_toast(app, "Finish signing in in your browser.", 4, ToastKind::Info);
}

} // namespace editor::backend
