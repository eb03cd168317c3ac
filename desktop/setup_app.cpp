#include "desktop/setup_app.h"

#include "core/state/language_memory.h"

#include "desktop/render_helper_port.h"

#include "desktop/game_art/game_art_service.h"

#include "desktop/cs2/cs2_locator.h"
#include "desktop/cs2/steam_home.h"
#include "desktop/cs2_folder_dialog.h"
#include "desktop/deep_links.h"
#include "desktop/game/overlay.h"
#include "desktop/game/watch.h"
#include "desktop/identity.h"
#include "desktop/logging.h"
#include "desktop/main_window.h"
#include "desktop/matches/demo_ports.h"
#include "desktop/matches/match_tasks.h"
#include "desktop/server_port.h"
#include "cs2-server-link/paths.h"
#include "desktop/setup/setup_store.h"
#include "desktop/start_notices.h"
#include "desktop/startup_tasks.h"
#include "desktop/support_sources.h"
#include "desktop/editor/desktop_editor.h"
#include "desktop/updates/desktop_updates.h"
#include "desktop/updates/http_updater.h"
#include "desktop/vault/vault.h"

#include "core/bridge/bridge.h"
#include "core/config/from_env.h"
#include "core/game_setup/gated_play.h"
#include "core/matches/download/downloader.h"
#include "core/showcase/showcase.h"
#include "core/launcher/launcher_state.h"
#include "core/launcher/router.h"

#include "base/file.h"
#include "cs2-assets/discovery.h"
#include "platform/credentials/protected_bytes.h"
#include "platform/credentials/secret_service.h"
#include "platform/data_folders.h"
#include "platform/locale.h"
#include "platform/shell/deep_link.h"

#include <spdlog/spdlog.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>

namespace {

namespace fs = std::filesystem;

// The system's resolver with the public-address rule. A development build may point every replay host name at a
// stand-in on this computer (QUARRO_REPLAY_HOST_ADDRESS, "127.0.0.1:8001"); a release build reads no variable.
std::shared_ptr<::matches::download::Resolver> replay_host_resolver()
{
    auto text = config::read_value(config::compiled_settings().allow_env, config::process_env,
                                   "QUARRO_REPLAY_HOST_ADDRESS", std::nullopt);
    if (!text)
        return std::make_shared<::matches::download::SystemResolver>();
    auto address = ::matches::download::read_socket_address(*text);
    if (!address) {
        spdlog::warn("matches.download: the stand-in replay host address does not read and is ignored");
        return std::make_shared<::matches::download::SystemResolver>();
    }
    spdlog::info("matches.download: replay hosts lead to a stand-in address={}", address->to_string());
    return std::make_shared<::matches::download::SystemResolver>(*address);
}

// A development build may give the showcase's picture cache a budget of its own (QUARRO_SHOWCASE_BUDGET, in bytes),
// so that trimming shows without gigabytes of pictures; a release build reads no variable.
std::optional<std::uint64_t> showcase_budget()
{
    auto text = config::read_value(config::compiled_settings().allow_env, config::process_env,
                                   "QUARRO_SHOWCASE_BUDGET", std::nullopt);
    if (!text)
        return std::nullopt;
    std::uint64_t bytes = 0;
    auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), bytes);
    if (error != std::errc() || end != text->data() + text->size()) {
        spdlog::warn("showcase.budget: the stand-in budget does not read and is ignored");
        return std::nullopt;
    }
    spdlog::info("showcase.budget: the picture cache keeps a budget of its own bytes={}", bytes);
    return bytes;
}

std::string_view channel_name(config::Channel channel)
{
    switch (channel) {
    case config::Channel::Dev:
        return "Dev";
    case config::Channel::Staging:
        return "Staging";
    case config::Channel::Stable:
        return "Stable";
    }
    return "Staging";
}

// The folder that holds the running launcher program, when it can be found.
std::optional<fs::path> program_folder()
{
    std::error_code ec;
    fs::path executable = fs::read_symlink("/proc/self/exe", ec);
    if (ec || !executable.has_parent_path())
        return std::nullopt;
    return executable.parent_path();
}

// The self-update service. Updates are off without an address, and without the updater's key, which every
// download must verify against.
std::shared_ptr<desktop::updates::DesktopUpdates> update_service(desktop::Shell& shell,
                                                                  const config::CoreConfig& config,
                                                                  const fs::path& app_folder,
                                                                  std::span<const std::string> args)
{
    auto address = desktop::updates::update_address(config.update_url);
    std::vector<std::string> launcher_args;
    if (!args.empty())
        launcher_args.assign(args.begin() + 1, args.end());
    auto updater = desktop::updates::HttpUpdater::create({.public_key = config.update_public_key.value_or(""),
                                                          .current_version = config.version,
                                                          .download_folder = app_folder / "updates",
                                                          .launcher_args = std::move(launcher_args)});
    if (address && !config.update_public_key) {
        spdlog::warn("updates.start: the launcher has no update key; updates are off");
        address.reset();
    }
    if (address && !updater) {
        spdlog::warn("updates.start: the updater could not be built; updates are off error={}", updater.error());
        address.reset();
    }
    std::shared_ptr<platform::shell::Updater> shared;
    if (updater)
        shared = std::make_shared<desktop::updates::HttpUpdater>(std::move(*updater));
    desktop::updates::InstallHooks hooks;
    hooks.registered_state = [cell = shell.registered_state]() -> std::optional<state::AppState> {
        return *cell->lock();
    };
    // The setup program starts the new version once it has installed it, so the launcher ends through its normal
    // exit, which takes the local server and its stand-ins down, rather than starting its old self again. Through the
    // poster, which drops what comes after the event loop has ended; a task posted before runs on the GUI thread
    // while the shell is still there.
    hooks.exit = [poster = shell.app.poster(), &shell] { poster.post([&shell] { shell.app.quit(0); }); };
    return std::make_shared<desktop::updates::DesktopUpdates>(std::move(shared), std::move(address), shell.runtime,
                                                              std::move(hooks));
}

std::shared_ptr<desktop::editor::DesktopEditor> editor_service(const desktop::Shell& shell,
                                                               const config::CoreConfig& config,
                                                               const fs::path& logs_folder)
{
    std::optional<fs::path> folder;
    if (shell.base_folders)
        folder = shell.base_folders->editor / "editor";
    std::optional<fs::path> setup_folder;
    if (auto program = program_folder())
        setup_folder = *program / "editor";
    std::optional<desktop::editor::FeedSource> feed;
    if (config.editor_url && config.editor_public_key)
        feed = desktop::editor::FeedSource{*config.editor_url, *config.editor_public_key};
    return std::make_shared<desktop::editor::DesktopEditor>(std::move(folder), std::move(setup_folder),
                                                            std::move(feed),
                                                            desktop::editor::WatchOptions{.logs_folder = logs_folder});
}

// The per-application folder's sub-folders: moved over from the earlier brand's folder where that is safe.
std::optional<data_move::BaseFolders> base_folders(const desktop::ShellContext& context)
{
    auto root = platform::app_local_dir(context.app_id);
    if (!root) {
        spdlog::warn("data_move.carry_over: the per-application folder could not be found error={}",
                     platform::to_string(root.error()));
        return std::nullopt;
    }
    return data_move::carry_over_from_sibling(*root, desktop::earlier_app_id);
}

// The launcher names itself the link schemes' handler at each start, so that the browser hands sign-in and invitation
// links to the program that is running now; an installed launcher's menu entry already names them and is kept.
// Returns why a link handed to the desktop would not come back, when that can be told: the sign-in page then offers
// the way that works.
std::optional<std::string> register_link_schemes(const desktop::ShellContext& context)
{
    std::error_code ec;
    fs::path executable = fs::read_symlink("/proc/self/exe", ec);
    auto folder = platform::shell::applications_folder();
    if (ec || !folder) {
        std::string reason = ec ? ec.message() : platform::to_string(folder.error());
        spdlog::warn("launcher.links: the link schemes could not be registered error={}", reason);
        return "the link handler could not be registered: " + reason;
    }
    auto registered = platform::shell::register_url_schemes(
        {context.app_id, context.product_name, executable, context.url_schemes}, *folder);
    if (!registered) {
        std::string reason = platform::shell::to_string(registered.error());
        spdlog::warn("launcher.links: the link schemes could not be registered error={}", reason);
        return reason;
    }
    spdlog::info("launcher.links: the link schemes are registered entry={} default={} kept={}",
                 registered->entry.string(), registered->made_default, registered->kept);
    auto missed = platform::shell::why_links_miss_the_entry(registered->entry, executable);
    if (missed)
        spdlog::warn("launcher.links: links handed to the desktop will not come back reason={}", *missed);
    return missed;
}

// The add-ons follow the launcher's channel: nightly for development and staging builds, stable for the release.
std::uint8_t addons_channel(config::Channel channel)
{
    return channel == config::Channel::Stable ? 3 : 1;
}

// The launcher's own channel as the local server's files name it: 0 dev, 1 nightly (staging), 3 stable.
std::uint8_t server_channel(config::Channel channel)
{
    switch (channel) {
    case config::Channel::Dev:
        return 0;
    case config::Channel::Staging:
        return 1;
    case config::Channel::Stable:
        return 3;
    }
    return 1;
}

// The game server control with the local server's handle when this launcher can have one.
std::shared_ptr<desktop::ServerPort> server_port(const config::CoreConfig& config,
                                                 const std::optional<fs::path>& data_folder,
                                                 const state::AppState& app_state,
                                                 std::shared_ptr<desktop::setup::SetupStore> setup,
                                                 std::shared_ptr<desktop::BrowserService> browser,
                                                 std::shared_ptr<desktop::cs2::ReadinessCell> cs2_readiness,
                                                 std::shared_ptr<ports::GameWatch> game)
{
    desktop::local::Settings settings{.addons_channel = addons_channel(config.channel),
                                      .release_base = config.release_url,
                                      .key_text = config.plugin_public_key,
                                      .data_folder = data_folder,
                                      .channel = server_channel(config.channel)};
    desktop::local::Ports ports;
    ports.setup = setup;
    ports.session = std::make_shared<desktop::AppSessionPort>(app_state.session, app_state.api);
    ports.cs2 = std::make_shared<desktop::Cs2FolderCheck>(cs2_readiness);
    ports.game = std::make_shared<desktop::DesktopGamePort>(std::move(browser));
    desktop::remote::RemoteServer::Inputs remote_inputs;
    remote_inputs.setup = setup;
    remote_inputs.session = ports.session;
    remote_inputs.game = ports.game;
    remote_inputs.cs2_readiness = cs2_readiness;
    auto remote = desktop::remote::RemoteServer::create(std::move(remote_inputs));
    // The server's Steam client library lies in the Steam home (~/.steam/sdk64).
    ports.home_variable = desktop::cs2::steam_home();
    auto local = desktop::local::LocalServer::create(std::move(settings), std::move(ports));
    if (!local) {
        spdlog::info("setup.addons: no local server on this computer reason={}", local.error());
        return std::make_shared<desktop::ServerPort>(std::move(setup), nullptr, std::move(remote), std::move(game),
                                                     std::move(cs2_readiness));
    }
    return std::make_shared<desktop::ServerPort>(std::move(setup), std::move(*local), std::move(remote),
                                                 std::move(game), std::move(cs2_readiness));
}

// The launcher's own folder, made open to others by an earlier version or another umask, is closed to them: what
// lies below it is then the player's alone too, however it was made.
void keep_to_the_player(const fs::path& folder)
{
    struct stat status {};
    if (::lstat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::getuid() ||
        (status.st_mode & 077) == 0)
        return;
    if (::chmod(folder.c_str(), 0700) != 0) {
        spdlog::warn("launcher.start: the data folder stays open to other users error={}",
                     base::io_error_from_errno("set the mode of", folder).to_string());
        return;
    }
    spdlog::info("launcher.start: the data folder is closed to other users folder={}", folder.string());
}

// Why the shared data folder takes no file, when it does not: made when missing, then a small file written into it
// and removed. Its sign-in, set-up and language would otherwise be lost without a word at the end of the run.
std::optional<std::string> data_folder_refusal(const fs::path& folder)
{
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec)
        return "could not create " + folder.string() + ": " + ec.message();
    const fs::path probe = folder / (".write-check." + std::to_string(::getpid()) + ".tmp");
    auto written = base::write_new_file(probe, "1", 0600);
    fs::remove(probe, ec);
    if (!written)
        return written.error().to_string();
    return std::nullopt;
}

} // namespace

base::Result<void, std::string> desktop::setup_app(Shell& shell, config::CoreConfig config,
                                                   std::span<const std::string> args,
                                                   const std::optional<base::IoError>& data_folder_refused,
                                                   bool restarted)
{
    auto app_folder = platform::app_local_dir(shell.context.app_id);
    if (!app_folder)
        return base::unexpected("no log folder: " + platform::to_string(app_folder.error()));
    // A read-only or full disk costs what would be kept, not the window: the run goes on and its first page says so.
    bool keeps_nothing = data_folder_refused.has_value();
    auto logging = init_logging(*app_folder / "logs");
    spdlog::info("launcher.start: launcher starting version={} channel={}", config.version,
                 channel_name(config.channel));
    if (restarted)
        spdlog::warn("launcher.start: the launcher was started again after it stopped unexpectedly");
    if (data_folder_refused)
        spdlog::error("launcher.start: the data folder takes no writes; nothing of this run is kept error={}",
                      data_folder_refused->to_string());
    if (!logging) {
        spdlog::error("launcher.start: the log cannot be kept; its lines go to standard error alone error={}",
                      logging.error().to_string());
        keeps_nothing = true;
    }
    if (!keeps_nothing)
        keep_to_the_player(*app_folder);
    std::optional<std::string> links_missed = register_link_schemes(shell.context);

    std::optional<fs::path> data_folder = platform::data_dir();
    // Where nothing at all is kept, the first page says so already.
    bool keeps_no_state = false;
    if (data_folder && !keeps_nothing) {
        if (auto refused = data_folder_refusal(*data_folder)) {
            spdlog::error("launcher.start: the data folder takes no files; the sign-in, set-up and language of this "
                          "run are not kept error={}",
                          *refused);
            keeps_no_state = true;
        }
    }
    std::string file_word(config::file_word(config.channel));
    auto session_store = std::make_shared<vault::DesktopSessionStore>(
        session_file::StoreData{file_word, data_folder}, vault::earlier_entries(config.channel),
        std::make_shared<platform::credentials::SecretServiceStore>());
    // The self-hosted server's passwords are sealed with a key the Secret Service keeps for the user.
    auto protection = std::make_shared<const platform::credentials::UserProtection>(
        std::make_shared<platform::credentials::SecretServiceStore>(),
        platform::credentials::Entry{"quarro-launcher", "server-secret-" + file_word});
    // A run that keeps nothing still goes through its set-up: the choices hold until it ends, as its first page says.
    auto setup_store = std::make_shared<setup::SetupStore>(
        data_folder, file_word, std::move(protection),
        keeps_nothing || keeps_no_state ? setup::Keeping::for_this_run : setup::Keeping::in_files);

    std::optional<platform::shell::Opener> opener;
    if (auto program = platform::shell::find_system_opener())
        opener.emplace(std::move(*program));
    else
        spdlog::warn("shell.browser: links cannot be opened error={}", platform::shell::to_string(program.error()));
    shell.browser = std::make_shared<BrowserService>(std::move(opener),
                                                     std::make_shared<base::Locked<CrossOverBottle>>("CrossOver bottle"),
                                                     std::move(links_missed));
    auto updates = update_service(shell, config, *app_folder, args);
    shell.base_folders = base_folders(shell.context);

    auto built = launcher::new_app_state(
        {config, session_store, shell.browser, updates, shell.runtime, platform::preferred_locale()});
    if (!built)
        return base::unexpected("the application state could not be built: " + built.error().to_string());
    state::AppState app_state = std::move(*built);
    tell_of_the_start(app_state,
                      {.keeps_nothing = keeps_nothing, .keeps_no_state = keeps_no_state, .restarted = restarted});
    // A language chosen while signed out outlives the run; a signed-in player's account language still wins.
    if (data_folder)
        state::keep_language_in(app_state, *data_folder / ("language-" + file_word + ".txt"));
    app_state = state::with_editor(std::move(app_state), editor_service(shell, config, *app_folder / "logs"));
    // The readiness of the remembered CS2 folder starts as ready; the game server's status will share this cell.
    auto cs2_readiness = std::make_shared<cs2::ReadinessCell>(0);
    app_state = state::with_setup(std::move(app_state), setup_store,
                                  std::make_shared<cs2::Cs2Locator>(cs2::steam_home(), cs2_readiness));
    // Whether CS2 runs: the showcase draws only while it does not, and the pages show the player's game.
    auto cs2_state = std::make_shared<game::watch::Cs2StateCell>(game::watch::Cs2State::not_seen_yet);
    auto game_watch = std::make_shared<game::watch::GameWatchPort>(cs2_state);
    auto servers =
        server_port(config, data_folder, app_state, setup_store, shell.browser, cs2_readiness, game_watch);
    app_state = state::with_server(std::move(app_state), servers);
    app_state = state::with_server_play(std::move(app_state), std::make_shared<::setup::GatedPlay>(servers, setup_store));
    // With the local server chosen, its worker prepares the add-ons at once and starts the server when the set-up
    // asks for that; its first tick also finds a server an earlier run left.
    if (auto chosen = setup_store->current().server; chosen && std::holds_alternative<ports::LocalServer>(*chosen))
        servers->prepare_local();
    // The map pictures come from the chosen CS2 folder, else the first install found; decoded ones are kept in the
    // data folder's game cache.
    app_state = state::with_game_art(
        std::move(app_state), std::make_shared<game_art::GameArtService>(setup_store, game_art::detect_install),
        data_folder);
    // Showcase pictures are drawn by this program started again as a render helper, while CS2 is not running.
    app_state = launcher::with_showcase(std::move(app_state), std::make_shared<render_helper::HelperPort>(),
                                        game_watch, data_folder);
    if (auto budget = showcase_budget(); budget && app_state.showcase)
        app_state.showcase->set_budget(*budget);
    // The demo downloads keep their partial files below the match library's base folder.
    std::optional<fs::path> downloads_folder;
    if (shell.base_folders)
        downloads_folder = shell.base_folders->matches / "matches" / "downloads";
    auto downloads_client = ::matches::download::http_client(::matches::download::user_agent(config.version));
    if (!downloads_client)
        return base::unexpected("the downloads' HTTP client could not be built: " +
                                downloads_client.error().to_string());
    app_state = state::with_downloads(
        std::move(app_state),
        ::matches::download::new_downloader(std::move(downloads_folder), std::move(*downloads_client),
                                          replay_host_resolver()));
    // The match library opens on its base folder's "matches" (in memory without one), with the replays folders of
    // the CS2 installs found and of the CS2 folder the player chose, and the downloads folder.
    std::optional<fs::path> library_base;
    if (shell.base_folders)
        library_base = shell.base_folders->matches;
    app_state = launcher::attach_match_library(
        std::move(app_state), library_base,
        std::make_shared<matches::ConvertingDemoReader>(
            matches::demo_parser(), [](std::uint64_t most_memory) { return matches::demo_parser(most_memory); }),
        std::make_shared<matches::DesktopReplayFolders>(
            [] {
                std::vector<fs::path> roots;
                for (auto& install : assets::find_install_records(assets::RealFiles(), assets::HostKind::Linux,
                                                                  cs2::steam_home(), assets::ProcessEnv()))
                    roots.push_back(std::move(install.game_root));
                return roots;
            },
            [setup_store] { return setup_store->current().cs2_root; }, matches::downloads_folder()));
    app_state = state::with_demo_dialog(
        std::move(app_state),
        std::make_shared<matches::DemoDialog>(shell.app.poster(), shell.dialogs,
                                              [&app = shell.app] { return app.window(main_label); }, app_state.texts,
                                              app_state.locale));
    // The local server's state file names its folder and RCON password; the plugin's answer comes from its control.
    std::optional<fs::path> server_state_file;
    if (data_folder)
        server_state_file = server_link::paths::state_file_for_channel(*data_folder, server_channel(config.channel));
    app_state = state::with_support_sources(
        std::move(app_state),
        std::make_shared<SupportSources>(*app_folder / "logs", server_state_file,
                                         [servers] { return servers->local_home(); },
                                         [servers] { return servers->plugin_info(); }));
    app_state = state::with_folder_dialog(
        std::move(app_state),
        std::make_shared<Cs2FolderDialog>(shell.app.poster(), shell.dialogs,
                                          [&app = shell.app] { return app.window(main_label); }, app_state.texts,
                                          app_state.locale));

    auto bridge = bridge::serve(routes::router(app_state), shell.runtime);
    if (!bridge)
        return base::unexpected(std::visit([](const auto& error) { return error.to_string(); }, bridge.error()));

    shell.launcher = LauncherState{app_state, bridge->base_url, std::make_shared<PageReady>()};
    // The self-update finds the state here to stop the local work before the setup program runs.
    *shell.registered_state->lock() = app_state;
    if (updates->address())
        updates::start_checks(shell.runtime, updates);
    spawn_language_refresh(shell);

    auto window = build_main_window(shell, bridge->boot_url, bridge->base_url);
    if (!window)
        return base::unexpected(window.error());
    // The window's frame is known only once it is on the screen, so it is placed after it was shown.
    if (auto shown = (*window)->show(); !shown)
        spdlog::warn("launcher.window: could not show the window error={}", shown.error().to_string());
    else
        correct_placement(**window);

    // The game watch runs from the start (the showcase draws only while CS2 is not running); the overlay (and
    // with it the shortcut) is built once the event loop runs, so that a failure there leaves the launcher window
    // working.
    game::watch::spawn_watch(shell.runtime, cs2_state);
    shell.app.post([&shell, cs2_state] {
        const LauncherState& launcher = *shell.launcher;
        auto overlay = game::overlay::create_overlay(shell, launcher.base_url, launcher.app_state, cs2_state);
        if (!overlay)
            spdlog::warn("game.overlay: the in-game overlay is off error={}", overlay.error());
    });

    spawn_editor_sign_in_task(shell);
    // The CS2 folder's check comes before the server's start, which builds on the folder.
    spawn_cs2_folder_task(shell);
    spawn_server_start_task(shell);
    spawn_ticket_badge_task(shell);
    matches::start_tasks(shell);
    for (const std::string& link : start_links(shell.context, args))
        open_deep_link(shell, link);
    return {};
}
