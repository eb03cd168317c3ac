#pragma once
// The launcher's game server control as the pages see it (ports::ServerControl and ports::ServerPlay): the local
// server's handle when this launcher has one, the remembered set-up's choice, and the desktop services the local
// server worker needs (the signed-in session and its game-server token, the CS2 folder, Steam's connect link, the
// game watch).
#include "desktop/browser.h"
#include "desktop/cs2/cs2_locator.h"
#include "desktop/local/local_server.h"
#include "desktop/remote/remote_server.h"

#include "core/ports/render_helper.h"
#include "core/ports/server.h"
#include "core/ports/setup.h"
#include "core/session/session.h"

#include "contract/client/api_client.h"

#include <memory>
#include <optional>
#include <string>

namespace desktop {

// Whether the plugin's token file for this token and the service at `api_base` is within what its readers take
// (`server_link::state::token_file_limit`): the launcher hands the file's token on from it, and a token too long for
// it is an answer of the service the server could not use.
bool token_fits_its_file(std::string_view api_base, std::string_view token, base::Timestamp expires_at);

// The session's side of the worker: signed in (a stamp of the session's token), and POST v1/auth/gameserver/token.
class AppSessionPort final : public local::SessionPort {
public:
    AppSessionPort(std::shared_ptr<session::Session> session, std::shared_ptr<const contract::client::ApiClient> api)
        : session_(std::move(session)), api_(std::move(api))
    {
    }
    std::optional<std::uint64_t> signed_in() override;
    base::Result<local::SessionToken, ::server::ServerFailure> server_token() override;
    std::string api_base() override;

private:
    std::shared_ptr<session::Session> session_;
    std::shared_ptr<const contract::client::ApiClient> api_;
};

// The game: whether a CS2 client runs now, and Steam's connect link through the browser service.
class DesktopGamePort final : public local::GamePort {
public:
    explicit DesktopGamePort(std::shared_ptr<BrowserService> browser) : browser_(std::move(browser)) {}
    bool is_cs2_running() override;
    base::Result<void, std::string> connect(const std::string& host, std::uint16_t port) override;
    base::Result<void, std::string> connect_with_password(const std::string& host, std::uint16_t port,
                                                          const std::optional<std::string>& join_password) override;
    bool links_available() override { return browser_->has_opener(); }

private:
    std::shared_ptr<BrowserService> browser_;
};

// A remembered CS2 folder is there when its game folder is; it is being updated while the CS2 folder detection's
// readiness says so (2) or Steam's manifest of its library does.
class Cs2FolderCheck final : public local::Cs2FolderProbe {
public:
    explicit Cs2FolderCheck(std::shared_ptr<const cs2::ReadinessCell> readiness) : readiness_(std::move(readiness)) {}
    local::Cs2Presence probe(const std::filesystem::path& folder) override;

private:
    std::shared_ptr<const cs2::ReadinessCell> readiness_;
};

// Dispatches by the set-up's server choice, read at every call: the local server's handle, the self-hosted
// server's service, or nothing when no server is chosen.
class ServerPort final : public ports::ServerControl, public ports::ServerPlay {
public:
    // `local`: none when this launcher has no local server (the reason is logged by the caller). `remote`: none on
    // a launcher that cannot reach a self-hosted server (tests of the local server alone). `game`: the CS2 watch;
    // none knows no running game. `cs2_readiness`: the CS2 folder detection's readiness; none knows no update.
    ServerPort(std::shared_ptr<ports::Setup> setup, std::unique_ptr<local::LocalServer> local,
               std::shared_ptr<remote::RemoteServer> remote = nullptr, std::shared_ptr<ports::GameWatch> game = nullptr,
               std::shared_ptr<const cs2::ReadinessCell> cs2_readiness = nullptr)
        : setup_(std::move(setup)), local_(std::move(local)), remote_(std::move(remote)), game_(std::move(game)),
          cs2_readiness_(std::move(cs2_readiness))
    {
    }

    // ports::ServerControl
    ports::ServerStatus status() override;
    ::server::ServerStatus server_status() override;
    ::server::PlayState play_state() override;
    bool connects_by_command() override;
    // On the server when the chosen local server's plugin counted the player at its last report; running while the
    // CS2 watch sees the game. A self-hosted server is not asked.
    ::server::GamePresence presence() override;
    void shutdown() override;
    std::optional<ports::LocalUnavailable> local_unavailable() override;
    void prepare_local() override;
    ports::PlayRoute play_route(std::optional<std::uint64_t> steam_id) override;
    std::optional<ports::ConnectCommand> take_connect_command() override;
    std::optional<std::filesystem::path> local_home() override;
    ports::ServerTest test_target(const std::string& host, std::uint16_t port, const std::string& rcon_password,
                                  const std::optional<std::string>& join_password) override;
    ports::ServerTest test_saved() override;
    void exit() override;
    void start_server() override;
    void stop_server() override;
    void check_server() override;
    void repair_server() override;

    // ports::ServerPlay
    bool supported() override { return local_ != nullptr || remote_ != nullptr; }
    std::optional<ports::PlayOutcome> play(const ports::PlayRequest& request) override;

    // The plugin's last information answer while the local server is the chosen one; none otherwise.
    std::optional<server_link::plugin::PluginInfo> plugin_info();

private:
    bool chooses_local();
    // The self-hosted service when the set-up chooses a self-hosted server.
    remote::RemoteServer* chosen_remote();

    std::shared_ptr<ports::Setup> setup_;
    std::unique_ptr<local::LocalServer> local_;
    std::shared_ptr<remote::RemoteServer> remote_;
    std::shared_ptr<ports::GameWatch> game_;
    std::shared_ptr<const cs2::ReadinessCell> cs2_readiness_;
};

} // namespace desktop
