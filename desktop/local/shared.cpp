/*
 * Holds the cells through which the worker, the play threads and the handle see each other's
 * state, each read and written under its mutex and handed out as a copy. Status and play changes
 * wake the threads waiting on `changed`. When the server ends or a new play begins, the cells
 * about the connect and the join are cleared together, so that nothing from an earlier run is
 * taken for the present one.
 */
#include "desktop/local/shared.h"

std::string_view desktop::local::answer_word(PlayAnswer answer)
{
    switch (answer) {
    case PlayAnswer::ok:
        return "ok";
    case PlayAnswer::connect_command:
        return "connect_command";
    case PlayAnswer::on_server:
        return "on_server";
    case PlayAnswer::handed:
        return "handed";
    case PlayAnswer::not_ready:
        return "not_ready";
    case PlayAnswer::dropped:
        return "dropped";
    }
    return "dropped";
}

server::ServerStatus desktop::local::LocalShared::status()
{
    std::lock_guard lock(status_mutex);
    return status_value;
}

void desktop::local::LocalShared::set_status(server::ServerStatus status)
{
    // Worked out before the status is moved from. The cells below are then cleared one lock at a
    // time, never nested, which keeps clear of the lock order in `reset_play`.
    bool ended = std::holds_alternative<server::Stopped>(status) || std::holds_alternative<server::Failed>(status);
    {
        std::lock_guard lock(status_mutex);
        status_value = std::move(status);
    }
    changed.notify_all();
    if (!ended)
        return;
    set_connect_time(std::nullopt);
    {
        std::lock_guard lock(join_mutex);
        join = {};
    }
    set_last_play(std::nullopt);
}

void desktop::local::LocalShared::remember_refusing(const server_link::state::ServerState& state)
{
    std::lock_guard lock(refusing_mutex_);
    // Only the latest refusing server is remembered.
    refusing_ = RefusalIdentity::of(state);
}

bool desktop::local::LocalShared::is_refusing(const server_link::state::ServerState& state)
{
    std::lock_guard lock(refusing_mutex_);
    return refusing_ && *refusing_ == RefusalIdentity::of(state);
}

void desktop::local::LocalShared::forget_refusing(const server_link::state::ServerState& state)
{
    std::lock_guard lock(refusing_mutex_);
    if (refusing_ && *refusing_ == RefusalIdentity::of(state))
        refusing_.reset();
}

bool desktop::local::LocalShared::connect_recent()
{
    auto now = clock->now();
    std::lock_guard lock(connect_mutex_);
    if (!connect_time_)
        return false;
    // At 179 s the connect still counts as recent; at 180 s it does not, and the time is cleared.
    if (now - *connect_time_ >= std::chrono::seconds(180)) {
        connect_time_.reset();
        return false;
    }
    return true;
}

void desktop::local::LocalShared::set_connect_time(std::optional<std::chrono::steady_clock::time_point> time)
{
    std::lock_guard lock(connect_mutex_);
    connect_time_ = time;
}

void desktop::local::LocalShared::reset_play()
{
    // Lock order: connect time, then the play status; the other cells one after the other while both are held.
    std::lock_guard connect(connect_mutex_);
    {
        std::lock_guard lock(status_mutex);
        play.phase = PlayPhase::idle;
        // Makes `record` ignore the outcome of a request still running under the old number.
        play.request += 1;
        answer_slot.reset();
        // Written directly, as `set_connect_time` would lock the mutex already held here.
        connect_time_.reset();
        std::lock_guard watch(join_mutex);
        join = {};
    }
    changed.notify_all();
}

desktop::local::PlayStatus desktop::local::LocalShared::play_status()
{
    std::lock_guard lock(status_mutex);
    return play;
}

std::optional<server_link::plugin::PluginInfo> desktop::local::LocalShared::last_play()
{
    std::lock_guard lock(record_mutex_);
    return play_record_;
}

void desktop::local::LocalShared::set_last_play(std::optional<server_link::plugin::PluginInfo> info)
{
    std::lock_guard lock(record_mutex_);
    play_record_ = std::move(info);
}

bool desktop::local::player_on(const server_link::plugin::PluginInfo& info)
{
    // The plugin's own word on the player wins: `player` false with two humans gives false. Only
    // when it says nothing does one human or more count as the player.
    return info.player ? *info.player : info.humans > 0;
}
