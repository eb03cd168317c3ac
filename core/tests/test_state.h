#pragma once
// An application state for tests: default ports, an in-memory session store, and a browser and updates port that
// do nothing.
#include "core/ports/browser.h"
#include "core/state/app_state.h"

#include "contract/api_error.h"

#include "base/runtime.h"

#include <memory>
#include <optional>
#include <string>

namespace test {

// Saving always succeeds, and both members are public so that a test can plant a token or a lost
// sign-in before the state reads them.
class MemorySessionStore : public session::SessionStore {
public:
    std::optional<std::string> load() override { return stored; }
    bool save(const std::string& token) override
    {
        stored = token;
        return true;
    }
    void remove() override { stored.reset(); }
    std::optional<session::LostSignIn> lost_sign_in() override { return lost; }
    std::optional<std::string> stored;
    std::optional<session::LostSignIn> lost;
};

// Each call reports success and does nothing, so code under test takes its success path.
class QuietBrowser : public ports::Browser {
public:
    base::Result<void, ports::OpenUrlError> open_url(std::string_view) override { return {}; }
    base::Result<void, ports::SteamLinkError> install_cs2() override { return {}; }
    base::Result<void, ports::ConnectGameError> connect_game(std::string_view, std::uint16_t,
                                                             std::optional<std::string_view>) override
    {
        return {};
    }
};

// Reports no version and stays idle, even after start_install has returned success.
class NoUpdates : public ports::Updates {
public:
    std::optional<std::string> available_version() override { return std::nullopt; }
    base::Result<void, ports::UpdateInstallError> start_install() override { return {}; }
    ports::UpdateProgress progress() override { return ports::UpdateIdle{}; }
    void clear_failure() override {}
    bool cancel_download() override { return false; }
};

// With no store given, each call makes a fresh one, so states do not share a sign-in.
inline state::AppState make_state(base::Runtime& runtime, std::shared_ptr<session::SessionStore> store = nullptr,
                                  config::CoreConfig config = {})
{
    if (!store)
        store = std::make_shared<MemorySessionStore>();
    // Only empty fields are filled, so a test's own values stay. The .test domain is reserved and
    // belongs to no real host.
    if (config.api_url.empty())
        config.api_url = "https://api.example.test";
    if (config.version.empty())
        config.version = "0.2.0-test";
    // The configuration is moved from here, so its defaults must be set before this point.
    return state::new_app_state({std::move(config), std::move(store), std::make_shared<QuietBrowser>(),
                                 std::make_shared<NoUpdates>(), runtime, "en-US"})
        .value();
}

} // namespace test
