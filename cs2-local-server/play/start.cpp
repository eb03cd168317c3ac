/*
 * Turns start options into a running dedicated server or into a single StartError, which two
 * functions translate into words for the log and the pages. start_server stops at the first failed
 * step; until the password is made, a failure leaves nothing to undo. Writing the state file is
 * the turning point: later failures go through abandon_start, unless the file turns out to hold
 * another start's record. The record `own` identifies this start in later updates and in the
 * removal, so its identity must stay the same throughout.
 */
#include "cs2-local-server/play/start.h"

#include "cs2-local-server/feed/release.h"
#include "cs2-local-server/play/crash_dumps.h"

#include "cs2-server-link/fs.h"
#include "cs2-server-link/launch.h"
#include "cs2-server-link/paths.h"

#include "base/overloaded.h"
#include "base/random.h"

#include <unistd.h>

namespace fs = std::filesystem;
namespace play = local_server::play;
namespace state = server_link::state;
using local_server::Layer;

namespace {

// The ports tried are 27015 to 27114, so the cast in free_port stays within 16 bits.
constexpr std::uint16_t first_port = 27015;
constexpr int port_count = 100;

using Started = base::Result<play::StartedServer, play::StartError>;

Started fail(play::StartError error)
{
    return base::unexpected(std::move(error));
}

play::HomeError write_error(const base::IoError& error)
{
    return play::home_error(error);
}

// No home variable counts as no library, and the error_code overload makes a failed lookup false
// instead of an exception.
bool steamclient_present(const std::optional<fs::path>& home_variable)
{
    if (!home_variable)
        return false;
    std::error_code error;
    return fs::is_regular_file(*home_variable / ".steam" / "sdk64" / "steamclient.so", error);
}

// Takes the lowest port free for both TCP and UDP: with 27015 held on UDP alone, the next
// candidate is 27016.
std::optional<std::uint16_t> free_port(local_server::process::PortProbe& ports)
{
    for (int i = 0; i < port_count; ++i) {
        auto port = static_cast<std::uint16_t>(first_port + i);
        if (ports.tcp_free(port) && ports.udp_free(port))
            return port;
    }
    return std::nullopt;
}

// Every layer but Linux becomes Windows here, CrossOver included, so launch_plan has to turn
// CrossOver away before calling this.
server_link::launch::Platform platform_of(Layer layer)
{
    return layer == Layer::Linux ? server_link::launch::Platform::Linux : server_link::launch::Platform::Windows;
}

} // namespace

// The visitor has no catch-all, so a new StartError alternative does not compile until it is given
// a word here and in outcome_code.
std::string_view play::reason(const StartError& error)
{
    return std::visit(base::Overloaded{
                          [](const StateFileTaken&) { return std::string_view("busy"); },
                          [](const NoAddons&) { return std::string_view("no_addons"); },
                          [](const PortBusy&) { return std::string_view("port_busy"); },
                          [](const SteamclientMissing&) { return std::string_view("steamclient_missing"); },
                          [](const HomeInUse&) { return std::string_view("home_in_use"); },
                          [](const Password&) { return std::string_view("password"); },
                          [](const Home&) { return std::string_view("home"); },
                          [](const Plan& plan) {
                              // Only these two plan errors have a word of their own; a bad map
                              // name or a missing program is logged as "command".
                              if (std::holds_alternative<process::NoBottle>(plan.error))
                                  return std::string_view("no_layer");
                              if (std::holds_alternative<process::NoDriveMapping>(plan.error))
                                  return std::string_view("no_drive");
                              return std::string_view("command");
                          },
                          [](const StateFile&) { return std::string_view("state_file"); },
                          [](const Spawn&) { return std::string_view("spawn"); },
                      },
        error);
}

// Groups the errors differently from reason: a missing program is "command" there but
// "cs2_missing" here, while NoBottle is "no_layer" there and "exited" here.
std::string_view play::outcome_code(const StartError& error)
{
    return std::visit(base::Overloaded{
                          [](const StateFileTaken&) { return std::string_view("exited"); },
                          [](const NoAddons&) { return std::string_view("file_missing"); },
                          [](const PortBusy&) { return std::string_view("port_busy"); },
                          [](const SteamclientMissing&) { return std::string_view("steamclient_missing"); },
                          [](const HomeInUse&) { return std::string_view("write_denied"); },
                          [](const Password&) { return std::string_view("exited"); },
                          [](const Home& home) { return play::outcome_code(home.error); },
                          [](const Plan& plan) {
                              if (std::holds_alternative<process::NoDriveMapping>(plan.error))
                                  return std::string_view("layer_no_drive");
                              if (std::holds_alternative<process::ProgramMissing>(plan.error))
                                  return std::string_view("cs2_missing");
                              return std::string_view("exited");
                          },
                          [](const StateFile& file) {
                              // A broken state file comes without an error, so this test has to
                              // precede the dereference below.
                              if (!file.outcome.error)
                                  return std::string_view("exited");
                              return server_link::fs::is_storage_full(*file.outcome.error) ? std::string_view("disk_full")
                                                                                            : std::string_view("write_denied");
                          },
                          [](const Spawn&) { return std::string_view("exited"); },
                      },
        error);
}

// plan_launch appends "game" itself and so needs the folder above the layer. A layer path without
// a parent falls back to the home.
fs::path play::server_root(const fs::path& home)
{
    auto layer = game_dir(home);
    return layer.has_parent_path() ? layer.parent_path() : home;
}

base::Result<local_server::process::LaunchPlan, local_server::process::PlanError> play::launch_plan(
    Layer layer, const fs::path& home, std::string_view map, std::uint16_t port, std::string_view password)
{
    if (layer == Layer::CrossOver)
        return base::unexpected(process::PlanError(process::NoBottle{}));
    auto plan = TRY(process::plan_launch(platform_of(layer), server_root(home), map, port, password));
    // plan_launch leaves the log unset; it is filled in here because only this function knows the
    // home.
    plan.log = home / "server.log";
    return plan;
}

void play::abandon_start(const fs::path& state_file, const state::ServerState& own, bool clean_up)
{
    if (clean_up) {
        // Dumps are rescued before the layer is deleted, since they would go with it.
        rescue_crash_dumps(own.home);
        (void)remove_tree(game_dir(own.home));
        server_link::fs::remove_quietly(state::token_file_path(own));
    }
    // The file is read again because another start may have replaced the record meanwhile. One
    // that cannot be loaded or has another identity stays. This comes last, so the claim stands
    // while the home is being cleaned.
    auto now = state::load_state(state_file);
    if (now && state::StateIdentity::of(*now) == state::StateIdentity::of(own))
        (void)state::remove_state_file(state_file);
}

base::Result<play::StartedServer, play::StartError> play::start_server(Layer layer, process::ServerLauncher& launcher,
    process::PortProbe& ports, process::Processes& processes, const StartOptions& options)
{
    // plan_launch checks the name too, but only after the claim and the layer; failing here leaves
    // nothing to clean up.
    if (!server_link::launch::is_map_name(options.map))
        return fail(Plan{process::InvalidMap{options.map}});
    if (layer == Layer::Linux && !steamclient_present(options.home_variable))
        return fail(SteamclientMissing{});
    auto home = server_link::paths::home_for_channel(options.servers_folder, options.channel);
    // Bottle launches are not made on this system: the Windows build inside CrossOver is a macOS arrangement.
    if (layer == Layer::CrossOver)
        return fail(Plan{process::NoBottle{}});
    if (!feed::whole_current_release(layer, home))
        return fail(NoAddons{});
    auto port = free_port(ports);
    if (!port)
        return fail(PortBusy{});
    auto password = server_link::launch::make_password([](std::span<std::byte> bytes) { return base::random_bytes(bytes); });
    if (!password)
        return fail(Password{std::visit(base::Overloaded{
                                            [](const base::IoError& error) { return error.to_string(); },
                                            [](const server_link::launch::TooFewBytes&) {
                                                return std::string("the random source gave too few usable bytes");
                                            },
                                        },
            password.error())});

    auto own = state::ServerState::make(options.owner, static_cast<std::uint32_t>(::getpid()), state::Layout::home,
        "127.0.0.1", *port, *password, home, base::Timestamp::from_sys_time(std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now())));
    // Process ids are reused, so the start time is recorded beside the id, letting owner_alive
    // tell this owner from a later process. It must be set before the record is written.
    own.owner_started_at = processes.start_time(static_cast<process::Pid>(::getpid()));
    auto state_file = server_link::paths::state_file_for_channel(options.servers_folder, options.channel);
    auto claim = state::write_state_file(state_file, own);
    // The file belongs to someone else, so this start returns without abandon_start and touches
    // nothing in the home.
    if (claim.kind == state::WriteKind::present)
        return fail(StateFileTaken{});
    if (claim.kind != state::WriteKind::written)
        return fail(StateFile{std::move(claim)});

    // Looked at before the layer is rebuilt under a process still running from it. For the same
    // reason the claim is given up without clean-up: the layer and the token file stay.
    if (!process::pids_in_home(processes, home, false).empty()) {
        abandon_start(state_file, own, false);
        return fail(HomeInUse{});
    }
    if (auto built = build_game_layer(layer, options.cs2_folder, home, options.plugin_override); !built) {
        // Clean-up is on from here, as a failed build may have left part of a layer behind.
        abandon_start(state_file, own, true);
        return fail(Home{built.error()});
    }
    auto token_file = state::token_file_path(own);
    if (options.token_file_bytes) {
        if (auto written = server_link::fs::write_atomically(token_file, *options.token_file_bytes); !written) {
            abandon_start(state_file, own, true);
            return fail(Home{write_error(written.error())});
        }
    } else {
        // Without a token, one left by an earlier start must not reach this server.
        server_link::fs::remove_quietly(token_file);
    }
    // Comes after the layer is built because plan_launch looks for the program on disk.
    auto plan = launch_plan(layer, home, options.map, *port, *password);
    if (!plan) {
        abandon_start(state_file, own, true);
        return fail(Plan{plan.error()});
    }
    auto server = process::ServerProcess::start(launcher, *plan, *password, options.map, *port);
    if (!server) {
        abandon_start(state_file, own, true);
        return fail(Spawn{server.error()});
    }
    // The program started is the game's start script; the server it runs is swept from the home as well.
    server->with_watch(home, processes, false);
    auto recorded = state::record_server_pid(state_file, state::StateIdentity::of(own), server->pid());
    // A failed or refused update does not end a running server: the start still succeeds, and the
    // returned state carries the process id even if the file does not.
    switch (recorded.kind) {
    case state::UpdateKind::updated:
    case state::UpdateKind::failed:
    case state::UpdateKind::refused:
        break;
    // Another start's record is in the file, so only the server is ended; the home is left as it
    // is.
    case state::UpdateKind::not_ours:
        server->terminate(true);
        return fail(StateFileTaken{});
    // No record is left at all, so the home is cleaned too, after the server has been told to end,
    // since it runs from the layer being removed.
    case state::UpdateKind::gone:
        server->terminate(true);
        abandon_start(state_file, own, true);
        return fail(StateFileTaken{});
    }
    // The id is read before the server is moved into the result.
    own.server_pid = server->pid();
    return StartedServer{std::move(*server), std::move(own)};
}
