#include "desktop/local/local_server.h"

#include "desktop/local/feed_addons.h"
#include "desktop/local/worker.h"
#include "desktop/thread_name.h"

#include "cs2-local-server/feed/http_fetcher.h"
#include "cs2-local-server/feed/install.h"
#include "cs2-local-server/process/processes.h"
#include "cs2-local-server/state_cleanup.h"

#include "cs2-server-link/paths.h"
#include "cs2-server-link/plugin.h"
#include "cs2-server-link/rcon.h"

#include <spdlog/spdlog.h>

#include <system_error>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
namespace state = server_link::state;

} // namespace

desktop::local::CommandSender::CommandSender(std::shared_ptr<CommandChannel> channel) : channel_(std::move(channel))
{
    channel_->add_sender();
}

desktop::local::CommandSender::CommandSender(const CommandSender& other) : channel_(other.channel_)
{
    channel_->add_sender();
}

desktop::local::CommandSender::~CommandSender()
{
    channel_->drop_sender();
}

base::Result<std::unique_ptr<desktop::local::LocalServer>, std::string>
desktop::local::LocalServer::create(Settings settings, Ports ports)
{
    if (!settings.addons_channel)
        return base::unexpected(std::string("no add-ons channel"));
    if (!settings.key_text)
        return base::unexpected(std::string("no add-ons key"));
    auto key = local_server::feed::parse_public_key(*settings.key_text);
    if (!key)
        return base::unexpected(std::string("the add-ons key cannot be read"));
    if (!settings.release_base)
        return base::unexpected(std::string("no release address"));
    auto base = local_server::feed::feed_base(*settings.release_base, *settings.addons_channel);
    if (!base)
        return base::unexpected("the release address is not usable: " + base.error());
    if (!settings.data_folder)
        return base::unexpected(std::string("no data folder"));

    auto handle = std::unique_ptr<LocalServer>(new LocalServer());
    Locations locations{*settings.data_folder,
                        server_link::paths::state_file_for_channel(*settings.data_folder, settings.channel),
                        server_link::paths::home_for_channel(*settings.data_folder, settings.channel)};
    auto pid = static_cast<std::uint32_t>(::getpid());
    Identity identity{pid, ports.processes->start_time(pid)};
    auto shared = std::make_shared<LocalShared>(locations, identity, ports.clock, ports.game);
    if (!ports.addons) {
        auto addons = FeedAddons::create(*base, *key, *settings.addons_channel, locations.home, shared);
        if (!addons)
            return base::unexpected("the feed's HTTP client could not be built: " + addons.error());
        ports.addons = std::move(*addons);
    }
    handle->shared_ = shared;
    handle->processes_ = ports.processes;

    auto channel = std::make_shared<CommandChannel>();
    handle->sender_.emplace(channel);
    try {
        // The worker holds no sender of its own: the channel closes once the handle and the play threads are gone.
        handle->worker_ = std::thread([channel, shared, settings = std::move(settings),
                                       ports = std::move(ports)]() mutable {
            desktop::name_thread("tolvo-local-server");
            {
                Worker worker(shared, std::move(settings), std::move(ports));
                run_worker(worker, *channel);
            }
            channel->close_receiver();
        });
    } catch (const std::system_error& error) {
        spdlog::error("a thread of the local server did not start error={}", error.what());
        channel->close_receiver();
    }
    return handle;
}

desktop::local::LocalServer::~LocalServer()
{
    {
        std::lock_guard lock(sender_mutex_);
        sender_.reset();
    }
    if (worker_.joinable())
        worker_.join();
}

desktop::local::Command desktop::local::LocalServer::stamped(CommandKind kind)
{
    Command command;
    command.generation = shared_->generation.load();
    command.kind = kind;
    return command;
}

bool desktop::local::LocalServer::send(CommandKind kind)
{
    std::lock_guard lock(sender_mutex_);
    if (!sender_)
        return false;
    return sender_->send(stamped(kind));
}

void desktop::local::LocalServer::stop()
{
    shared_->reset_play();
    OneShot<std::monostate> answer;
    bool sent = false;
    {
        std::lock_guard lock(sender_mutex_);
        Command command = stamped(CommandKind::Stop);
        command.signal.emplace(answer.sender());
        sent = sender_ && sender_->send(std::move(command));
    }
    if (sent)
        answer.wait(2s);
}

void desktop::local::LocalServer::begin()
{
    OneShot<std::monostate> answer;
    bool sent = false;
    {
        std::lock_guard lock(sender_mutex_);
        Command command = stamped(CommandKind::Begin);
        command.signal.emplace(answer.sender());
        sent = sender_ && sender_->send(std::move(command));
    }
    if (sent)
        answer.wait(2s);
}

void desktop::local::LocalServer::start_play_thread(PlayRequest request)
{
    std::uint64_t id = 0;
    {
        std::lock_guard lock(shared_->status_mutex);
        shared_->play.phase = PlayPhase::working;
        shared_->play.starting = request.starting;
        shared_->play.request += 1;
        id = shared_->play.request;
        shared_->answer_slot.reset();
    }
    shared_->changed.notify_all();
    std::optional<CommandSender> clone;
    {
        std::lock_guard lock(sender_mutex_);
        if (sender_)
            clone.emplace(*sender_);
    }
    if (!clone)
        return;
    try {
        std::thread([shared = shared_, id, generation = shared_->generation.load(), request = std::move(request),
                     sender = std::move(*clone)]() mutable {
            desktop::name_thread("tolvo-play-local");
            run_play(shared, id, generation, std::move(request), std::move(sender));
        }).detach();
    } catch (const std::system_error& error) {
        spdlog::error("a thread of the local server did not start error={}", error.what());
    }
}

std::optional<desktop::local::PlayResult> desktop::local::LocalServer::take_play_result()
{
    std::lock_guard lock(shared_->status_mutex);
    std::optional<PlayResult> taken = std::move(shared_->answer_slot);
    shared_->answer_slot.reset();
    if (shared_->play.phase == PlayPhase::connect)
        shared_->play.phase = PlayPhase::idle;
    return taken;
}

bool desktop::local::LocalServer::player_seen()
{
    if (!std::holds_alternative<server::Ready>(shared_->status()))
        return false;
    auto info = shared_->last_play();
    return info && player_on(*info);
}

desktop::local::OnServer desktop::local::LocalServer::player_on_server()
{
    {
        std::lock_guard lock(shared_->status_mutex);
        if (shared_->play.phase == PlayPhase::working && shared_->play.starting)
            return OnServer::starting_play;
    }
    auto nobody = [this] { return shared_->connect_recent() ? OnServer::connect_recent : OnServer::nobody; };
    if (!std::holds_alternative<server::Ready>(shared_->status()))
        return nobody();
    auto record = state::load_state(shared_->locations.state_file);
    if (!record || shared_->is_refusing(*record))
        return nobody();
    auto rcon = server_link::rcon::connect(record->host, record->port, record->rcon_password, local_rcon_budget);
    if (!rcon) {
        if (std::holds_alternative<server_link::RefusedPassword>(rcon.error())) {
            shared_->remember_refusing(*record);
            send(CommandKind::Tick);
            return nobody();
        }
        // A ready server that does not answer may have ended since the worker last looked: nobody waits to join
        // it, and the worker is asked to look now.
        send(CommandKind::Tick);
        return OnServer::nobody;
    }
    auto info = server_link::plugin::info_command(*rcon);
    if (info && info->humans > 0) {
        shared_->set_connect_time(std::nullopt);
        return OnServer::player_on;
    }
    return nobody();
}

void desktop::local::LocalServer::stop_server()
{
    shared_->reset_play();
    OneShot<bool> answer;
    bool sent = false;
    {
        std::lock_guard lock(sender_mutex_);
        Command command;
        command.generation = shared_->generation.fetch_add(1) + 1;
        command.kind = CommandKind::Shutdown;
        command.shutdown.emplace(answer.sender());
        sent = sender_ && sender_->send(std::move(command));
    }
    auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(shutdown_budget - shutdown_budget / 6);
    std::string_view outcome = "timeout";
    if (sent) {
        auto answered = answer.wait(wait);
        if (answered)
            outcome = *answered ? "ok" : "not_stopped";
    }
    const auto& where = shared_->locations;
    auto record = state::load_state(where.state_file);
    if (record && record->owner == state::Owner::launcher && record->owner_pid == shared_->identity.pid &&
        record->owner_started_at == shared_->identity.started_at && record->layout == state::Layout::home &&
        record->home == where.home) {
        auto pids = local_server::process::pids_in_home(*processes_, where.home, false);
        auto ended = local_server::process::kill_in_home(*processes_, where.home, false, pids);
        local_server::clear_own_state(where.state_file, *record, *processes_);
        spdlog::warn("server.stop: the local task did not answer the shutdown; its server was ended code=timeout "
                     "ended={}",
                     ended);
    }
    if (outcome == "timeout")
        shared_->set_status(server::Stopped{});
    spdlog::info("server.stop: the local server's shutdown ended code={}", outcome);
}
