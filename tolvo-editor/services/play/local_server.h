#pragma once
// The editor's link to the game server that runs the server plugin: the jobs the GUI sends, the events the worker
// sends back, the worker thread that alone talks to the server, and the link handle the App keeps. The GUI never
// waits for the network: it queues jobs and drains events once per frame.
#include "tolvo-editor/services/files/link_answers.h"

#include "cs2-server-link/link.h"
#include "cs2-server-link/link_error.h"
#include "cs2-server-link/plugin_info.h"

#include "base/json/value.h"
#include "base/mailbox.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <variant>
#include <vector>

namespace editor::local_server {

// Where the game server is and how the plugin should drive its bots; sent before every job.
struct LinkOptions {
    std::string host;
    std::string password;
    std::string driver; // "teleport" or "input"
    std::uint16_t port = 0;
    bool stand_in = false;
    bool operator==(const LinkOptions&) const = default;
};

// What a recording in game should record, and what the GUI wants back with its status.
struct CaptureRequest {
    std::string kind; // "route", "zeduva" or "variant"
    std::string arena_id;
    std::string rules_revision;
    base::json::Value target; // "new", "routeId", "zeduvaId", "botId", "variant", "weapon", "grenade"
    base::json::Value download;
    bool stand_in = false;
};

namespace job {
struct SetLink { LinkOptions options; };
struct Refresh {};
struct Play { std::optional<std::uint64_t> variant; std::string arena; std::string label; };
struct Check { std::string arena; std::vector<std::string> ids; std::string label; std::uint64_t seed = 0; };
struct CheckZeduvas { std::string arena; std::string label; std::uint64_t count = 0; };
struct Stop {};
struct Retry {};
struct LastClear {};
struct Watch { std::string arena; std::string label; std::string solution; };
struct Record { std::string arena; CaptureRequest request; };
struct CancelCapture { bool applied = false; };
} // namespace job
using ServerJob = std::variant<job::SetLink, job::Refresh, job::Play, job::Check, job::CheckZeduvas, job::Stop,
                               job::Retry, job::LastClear, job::Watch, job::Record, job::CancelCapture>;

// The game server as the Play tab's card shows it.
namespace status {
struct Unknown { bool operator==(const Unknown&) const = default; };
struct Connected { server_link::link::HelloInfo hello; bool operator==(const Connected&) const = default; };
struct NotRunning { std::string text; bool operator==(const NotRunning&) const = default; };
struct Auth { bool operator==(const Auth&) const = default; };
struct PluginMissing { bool operator==(const PluginMissing&) const = default; };
struct OldPlugin { std::uint32_t version = 0; bool operator==(const OldPlugin&) const = default; };
struct NoPassword { bool operator==(const NoPassword&) const = default; };
struct Asleep { server_link::link::HelloInfo hello; bool operator==(const Asleep&) const = default; };
} // namespace status
using ServerStatus = std::variant<status::Unknown, status::Connected, status::NotRunning, status::Auth,
                                  status::PluginMissing, status::OldPlugin, status::NoPassword, status::Asleep>;

namespace event {
struct Link { ServerStatus status; };
struct Notice { std::string text; };
// The server took the arena (or the solution) and plays it now; RunDone follows when the run ends.
struct RunStarted { std::string label; };
struct RunDone { std::string label; RunResult run; };
struct CheckProgress { CheckStatus status; };
struct CheckDone { CheckResult result; };
struct ThrowCheckStarted { std::string id; };
struct ThrowCheckDone { ThrowResult result; };
struct Failed { std::string text; };
struct LastClear { std::variant<base::json::Value, std::string> clear; }; // the clear, or the error's sentence
struct Capture { base::json::Value status; };
struct RetryDone {};
struct ServerInfo { std::optional<server_link::plugin::PluginInfo> info; };
struct MapChange { std::string from; std::string to; };
} // namespace event
using ServerEvent = std::variant<event::Link, event::Notice, event::RunStarted, event::RunDone, event::CheckProgress, event::CheckDone,
                                 event::ThrowCheckStarted, event::ThrowCheckDone, event::Failed, event::LastClear,
                                 event::Capture, event::RetryDone, event::ServerInfo, event::MapChange>;

// An unbounded queue between two threads, on the one mailbox kind; neither side ever blocks on a send. Receiving
// waits at most the time given. Once the receiving side has gone, sends are dropped.
template <typename T> class Channel {
public:
    void send(T value)
    {
        if (!closed_.load())
            box_.send(std::move(value));
    }
    std::optional<T> try_receive()
    {
        take_waiting();
        return take();
    }
    // A value, or nothing after `timeout` or once the sending side has closed and the queue is empty.
    std::optional<T> receive_for(std::chrono::milliseconds timeout)
    {
        if (held_.empty()) {
            box_.wait_for(timeout, [&](const std::vector<std::optional<T>>& waiting) {
                return !waiting.empty() || closed_.load();
            });
            take_waiting();
        }
        return take();
    }
    void close()
    {
        closed_.store(true);
        box_.send(std::nullopt); // wakes a receiver that waits
    }
    bool closed() const { return closed_.load(); }
    // Waits up to `timeout` for the sending side to close, taking nothing; whether it has. A pause between two looks
    // at the server waits here, so that the editor closing never waits it out.
    bool wait_closed_for(std::chrono::milliseconds timeout)
    {
        return box_.wait_for(timeout, [&](const std::vector<std::optional<T>>&) { return closed_.load(); });
    }

private:
    // The receiver's side: what came, in order, without the wake-up of a close.
    void take_waiting()
    {
        for (std::optional<T>& value : box_.drain())
            if (value)
                held_.push_back(std::move(*value));
    }
    std::optional<T> take()
    {
        if (held_.empty())
            return std::nullopt;
        T value = std::move(held_.front());
        held_.pop_front();
        return value;
    }
    base::Mailbox<std::optional<T>> box_;
    std::deque<T> held_; // only the receiving thread touches it
    std::atomic<bool> closed_{false};
};

// Asks the GUI for a frame from any thread; empty does nothing.
using Repaint = std::shared_ptr<const std::function<void()>>;

// The App's end of the link: created with the first job, it starts the worker thread "local-server"; dropping it
// closes the job channel and waits for the worker to end.
class LinkHandle {
public:
    LinkHandle() = default;
    LinkHandle(const LinkHandle&) = delete;
    LinkHandle& operator=(const LinkHandle&) = delete;
    ~LinkHandle();

    // SetLink with the options, then the job; the worker is started first when there is none.
    void send(const Repaint& repaint, const LinkOptions& options, ServerJob job);
    // The next event waiting, without blocking; nothing before the first job.
    std::optional<ServerEvent> try_event();
    bool started() const { return jobs_ != nullptr; }

    // How long a map change may take (two minutes; tests shorten it before the first job).
    std::chrono::milliseconds map_wait { 120'000 };

private:
    std::shared_ptr<Channel<ServerJob>> jobs_;
    std::shared_ptr<Channel<ServerEvent>> events_;
    std::thread worker_;
};

// The worker thread's body: runs jobs in order and polls what it started, until the job channel closes.
void run_worker(std::shared_ptr<Channel<ServerJob>> jobs, std::shared_ptr<Channel<ServerEvent>> events,
                Repaint repaint, std::chrono::milliseconds map_wait);

// The card's status for a link error; nothing for the plugin's own errors and answers of another form.
std::optional<ServerStatus> status_of_error(const server_link::LinkError& error);
// The user's sentence for a link error.
std::string describe_link_error(const server_link::LinkError& error);
// "rb_f2 hello" on an open connection.
base::Result<server_link::link::HelloInfo, server_link::LinkError> hello_info(server_link::rcon::Rcon& rcon);

struct CardText {
    std::string headline;
    std::optional<std::string> advice;
};
// The game-server card's headline and advice for the status.
// The plugin's status in one line for the Play tab: "Plugin <version>[ · ready] · session: … · target: …".
std::string plugin_status_line(const server_link::plugin::PluginInfo& info);

CardText card_text(const std::optional<ServerStatus>& status, std::uint16_t port, std::string_view driver_setting,
                   bool host_is_local);

// 1 to 32 bytes, each an ASCII letter, digit, '-' or '_'.
bool is_plugin_id(std::string_view id);

// The check selection for the plugin: base64url of the ids joined with ",", "-" for none; or the refusal text.
base::Result<std::string, std::string> encode_ids(const std::vector<std::string>& ids);

// How long the worker lets a check run: 60 s, plus the plan length and 40 s for every selected variant with a plan,
// at most 10800 s and at least 900 s.
std::chrono::seconds check_deadline(std::string_view arena_json, const std::vector<std::string>& ids);

// The words of the capture command after the upload, or the refusal text.
base::Result<std::string, std::string> capture_spec(const CaptureRequest& request);

// The play report at the start of an answer and the text after it, trimmed.
base::Result<std::pair<PlayReport, std::string>, server_link::LinkError> parse_play_report(std::string_view text);

// The take number and answer key of one element of a capture status's "takes".
std::optional<std::pair<std::int64_t, std::string>> take_key(const base::json::Value& take);

// One stretch of a checked path where the bot left its plan.
struct Deviation {
    float from = 0;
    float to = 0;
    float max_off = 0;
    float at = 0;
    std::array<float, 2> where {};
    float z = 0;
    float max_dz = 0;
    bool operator==(const Deviation&) const = default;
};
// The stretches where the real position is more than `limit` units beside the plan, or more than 16 units above or
// below it.
std::vector<Deviation> deviations(const RealPath& path, float limit);
// How far beside its plan a bot may really walk before the check marks the path (units).
inline constexpr int check_limit_units = 8;

} // namespace editor::local_server
