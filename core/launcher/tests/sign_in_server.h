/*
 * Runs a launcher bridge in the test process and lets a test drive it over real HTTP while
 * steering what lies around it. The constructor starts the web API, builds the app state on top of
 * it and on the fake ports, loads the texts, and only then serves the router. Requests made
 * through the fixture already carry the launch cookie, so a test need not walk through the boot
 * address first. The fakes are shared between the app state and the fixture: a test changes or
 * reads them directly while the router may be using them from runtime threads, hence a mutex in
 * each.
 */
#pragma once
// The launcher's real router behind the real boot gate, for the tests of the sign-in road: the web API stand-in
// (tools/devapi) is both the API and the service's web site, the browser port records what it was asked to open,
// the update port shows whatever progress a test sets, and the clock is set by hand.
#include "core/i18n_refresh/language_refresh.h"
#include "core/bridge/bridge.h"
#include "core/launcher/launcher_state.h"
#include "core/launcher/router.h"
#include "core/tests/http_test_client.h"
#include "core/tests/test_state.h"

#include "tools/devapi/server.h"

#include "contract/client/account.h"

#include "base/runtime.h"
#include "contract/client/api_client.h"
#include "core/ports/desktop_services.h"
#include "i18n/texts.h"
#include "core/ports/browser.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace test {

// Records every address; answers the failure a test set, else success.
class RecordingBrowser : public ports::Browser {
public:
    base::Result<void, ports::OpenUrlError> open_url(std::string_view url) override
    {
        std::lock_guard lock(mutex_);
        // Recorded before the failure is looked at, so an address that fails to open still shows
        // up in opened().
        opened_.emplace_back(url);
        if (failure_)
            return base::unexpected(*failure_);
        return {};
    }
    // This and connect_game succeed without leaving a trace; opened() lists only what went through
    // open_url.
    base::Result<void, ports::SteamLinkError> install_cs2() override { return {}; }
    base::Result<void, ports::ConnectGameError> connect_game(std::string_view, std::uint16_t,
                                                             std::optional<std::string_view>) override
    {
        return {};
    }
    // Returns a copy, so the caller can walk through it while further requests add addresses.
    std::vector<std::string> opened() const
    {
        std::lock_guard lock(mutex_);
        return opened_;
    }
    // The failure stays for every later open_url until it is replaced; std::nullopt brings success
    // back.
    void fail_with(std::optional<ports::OpenUrlError> failure)
    {
        std::lock_guard lock(mutex_);
        failure_ = std::move(failure);
    }
    // From now on the desktop is said not to hand links back, for `reason`.
    void lose_links(std::string reason)
    {
        std::lock_guard lock(mutex_);
        links_lost_ = std::move(reason);
    }
    std::optional<std::string> links_not_returned() const override
    {
        std::lock_guard lock(mutex_);
        return links_lost_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> opened_;
    std::optional<ports::OpenUrlError> failure_;
    std::optional<std::string> links_lost_;
};

// The self-update as a test sets it: its progress, the failure of the next start, and how often it was started
// and reset.
class SettableUpdates : public ports::Updates {
public:
    std::optional<std::string> available_version() override { return std::nullopt; }
    base::Result<void, ports::UpdateInstallError> start_install() override
    {
        std::lock_guard lock(mutex_);
        // Counts attempts, including those that fail. A failed start leaves the progress as it
        // was.
        ++installs_;
        if (install_failure_)
            return base::unexpected(*install_failure_);
        // Nothing moves the progress on from 0 by itself; a test plays the later stages through
        // set().
        progress_ = ports::UpdateDownloading{0, std::nullopt};
        return {};
    }
    ports::UpdateProgress progress() override
    {
        std::lock_guard lock(mutex_);
        return progress_;
    }
    void clear_failure() override
    {
        std::lock_guard lock(mutex_);
        // Each call counts, even when there is no failure to clear. Only a failed state goes back
        // to idle, so a running download is left alone.
        ++resets_;
        if (std::holds_alternative<ports::UpdateFailed>(progress_))
            progress_ = ports::UpdateIdle{};
    }
    // Counts only cancels that took effect: after one successful start_install, the first call
    // returns true and cancels() is 1, a second returns false and cancels() stays 1.
    bool cancel_download() override
    {
        std::lock_guard lock(mutex_);
        if (!std::holds_alternative<ports::UpdateDownloading>(progress_))
            return false;
        ++cancels_;
        progress_ = ports::UpdateIdle{};
        return true;
    }
    void set(ports::UpdateProgress progress)
    {
        std::lock_guard lock(mutex_);
        progress_ = std::move(progress);
    }

    void fail_install(std::optional<ports::UpdateInstallError> failure)
    {
        std::lock_guard lock(mutex_);
        install_failure_ = std::move(failure);
    }
    int installs() const { return installs_.load(); }
    int resets() const { return resets_.load(); }
    int cancels() const { return cancels_.load(); }

private:
    std::mutex mutex_;
    std::optional<ports::UpdateInstallError> install_failure_;
    // The counters are atomic because their getters read them without taking the mutex.
    std::atomic<int> installs_{0};
    std::atomic<int> resets_{0};
    std::atomic<int> cancels_{0};
    ports::UpdateProgress progress_ = ports::UpdateIdle{};
};

// Time stands still until advance() is called, so expiry and waiting can be tested without
// sleeping. The time starts at one hour; after advance(30s) it reads one hour and 30 seconds.
class ManualClock : public ports::Clock {
public:
    std::chrono::steady_clock::time_point now() override
    {
        std::lock_guard lock(mutex_);
        return now_;
    }
    void advance(std::chrono::nanoseconds by)
    {
        std::lock_guard lock(mutex_);
        now_ += by;
    }

private:
    std::mutex mutex_;
    // Starting an hour past the zero time point keeps now() distinct from a default time_point and
    // leaves room to subtract up to an hour without going below zero.
    std::chrono::steady_clock::time_point now_ = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
};

// One complete launcher per object, with its own API, session store, fakes and port, so tests do
// not share state through it.
class SignInServer {
public:
    SignInServer() : api_(devapi::Server::create(DEVAPI_FIXTURES_DIR).value())
    {
        // Started before origin() is read, since port 0 leaves the choice of port to the system
        // and the address depends on it.
        api_->start(0).value();
        config::CoreConfig config;
        config.api_url = api_->origin();
        config.app_url = api_->origin(); // the stand-in also serves the sign-in page of the web site
        config.version = "1.4.0";
        state_ = launcher::new_app_state({config, store_, browser_, updates_, runtime_, "en-US"}).value();
        // Replaces the clock before the router is built from the state, so the routes are set up
        // with the hand-set one.
        state_.clock = clock_;
        // The languages are fetched and applied before the bridge serves, so the first page
        // request already finds its texts.
        auto rows = contract::client::get_locales(*state_.api, {}).value();
        i18n::texts::apply_locales(*state_.texts,
                                   i18n::texts::with_base_language(i18n_refresh::to_locale_infos(std::move(rows))));
        bridge_ = bridge::serve(routes::router(state_), runtime_).value();
        // The port is what follows the last colon: a base address ending in ":49152" gives 49152.
        // The token below is likewise what follows the last slash of the boot address.
        port_ = static_cast<std::uint16_t>(std::stoi(bridge_.base_url.substr(bridge_.base_url.rfind(':') + 1)));
        boot_token_ = bridge_.boot_url.substr(bridge_.boot_url.rfind('/') + 1);
    }
    // Stops the runtime while the bridge, the state and the API still exist; the members are
    // destroyed only after this body.
    ~SignInServer() { runtime_.stop(); }

    state::AppState& state() { return state_; }
    const bridge::Bridge& bridge() const { return bridge_; }
    devapi::Server& api() { return *api_; }
    RecordingBrowser& browser() { return *browser_; }
    SettableUpdates& updates() { return *updates_; }
    ManualClock& clock() { return *clock_; }
    MemorySessionStore& store() { return *store_; }

    Reply get(const std::string& target) { return send("GET", target); }
    // A form post as the pages send it: the form content type and the given body.
    Reply post(const std::string& target, const std::string& body = {})
    {
        return send("POST", target, {"Content-Type: application/x-www-form-urlencoded"}, body);
    }
    // Opens a new connection for each request. The extra headers are added after Host and Cookie
    // and do not replace them, so passing another Cookie sends both.
    Reply send(const std::string& method, const std::string& target, std::vector<std::string> extra = {},
               const std::string& body = {})
    {
        std::vector<std::string> headers{"Host: 127.0.0.1:" + std::to_string(port_),
                                         "Cookie: " + std::string(bridge::launch_cookie) + "=" + boot_token_};
        headers.insert(headers.end(), extra.begin(), extra.end());
        Connection connection(port_);
        return connection.send(request(method, target, headers, body));
    }

private:
    // Declared first and therefore destroyed last, after the bridge and the state that were given
    // it. For the same reason state_ stands before bridge_, whose router is built from it.
    base::Runtime runtime_{base::RuntimeOptions{.threads = 2, .blocking_threads = 4}};
    std::unique_ptr<devapi::Server> api_;
    std::shared_ptr<MemorySessionStore> store_ = std::make_shared<MemorySessionStore>();
    std::shared_ptr<RecordingBrowser> browser_ = std::make_shared<RecordingBrowser>();
    std::shared_ptr<SettableUpdates> updates_ = std::make_shared<SettableUpdates>();
    std::shared_ptr<ManualClock> clock_ = std::make_shared<ManualClock>();
    state::AppState state_;
    bridge::Bridge bridge_;
    std::uint16_t port_ = 0;
    std::string boot_token_;
};

} // namespace test
