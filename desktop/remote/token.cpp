// Keeping a game-server token on the self-hosted server: the thread "tolvo-server-token" fetches one for the
// signed-in session, hands it to the plugin with "tolvo_token set", renews it before it runs out, and takes it back
// with "tolvo_token clear" when the server, the passwords or the session change, or when it ends.
#include "desktop/remote/remote_server.h"
#include "desktop/thread_name.h"

#include "core/error/server_error.h"

#include "cs2-local-server/token.h"

#include <spdlog/spdlog.h>

#include <thread>

namespace {

namespace plugin = server_link::plugin;
namespace token = local_server::token;
using desktop::remote::RemoteServer;
using desktop::remote::RemoteTarget;
using server::ServerFailure;

// What one connection of the token thread hands tokens to: the plugin of one target, over a fresh RCON
// connection per command. It remembers the kind of its last failure for the thread to report.
class RemoteTokenSink final : public token::TokenSink {
public:
    // Holds shared ownership of the service, so the service lives at least as long as this sink.
    RemoteTokenSink(std::shared_ptr<RemoteServer> service, RemoteTarget target, std::uint64_t session)
        : service_(std::move(service)), target_(std::move(target)), session_(session)
    {
    }

    // Checks this sink's own refusal and the service's shared record, so a refusal recorded by
    // another path also counts here.
    bool has_target() const override { return !link_refused_ && !service_->was_refused(target_); }

    // Opens a connection, sets the token and records it. An empty list means the plugin accepted
    // it; a failure gives one entry, labelled host:port.
    std::vector<token::DeliveryFailure> deliver(std::string_view bytes) override
    {
        // Cleared first, so that the token thread reads the failure of this delivery and not one
        // left by an earlier token.
        last_failure_.reset();
        // The text is made before the error is moved into last_failure_, which needs the value
        // whole.
        auto failed = [&](plugin::PluginError error) {
            auto text = plugin::to_string(error);
            last_failure_ = std::move(error);
            return std::vector<token::DeliveryFailure>{{target_.host + ":" + std::to_string(target_.port), text}};
        };
        auto rcon = service_->connect(target_);
        if (!rcon) {
            // A refusal closes this sink for good through has_target(). Any other connection
            // failure is reported as Io, which hand_over_tokens() counts as a transport failure
            // and may retry early.
            if (rcon.error() == ServerFailure::RefusedPassword) {
                link_refused_ = true;
                return failed(plugin::PasswordRefused{});
            }
            return failed(plugin::Io{"the server could not be reached"});
        }
        auto set = plugin::set_token(*rcon, base::ByteView(bytes.data(), bytes.size()));
        if (!set)
            return failed(set.error());
        std::string text(bytes);
        // Recorded only once the plugin has accepted the token; withdraw() uses the number to name
        // this record.
        sequence_ = service_->record_token_sent(target_, text, session_);
        set_ = true;
        return {};
    }

    // Does nothing unless a token was set, and set_ is lowered first, so a second call has no
    // effect. The local record goes before the server is contacted, so it is gone even when the
    // server cannot be reached.
    void withdraw() override
    {
        if (!set_)
            return;
        set_ = false;
        service_->forget_token_sent(sequence_, nullptr);
        // A refused password is not sent even to clear a token. A failed connection or clear
        // command is ignored too.
        if (service_->was_refused(target_))
            return;
        if (auto rcon = service_->connect(target_))
            (void)plugin::clear_token(*rcon);
    }

    const std::optional<plugin::PluginError>& last_failure() const { return last_failure_; }

private:
    std::shared_ptr<RemoteServer> service_;
    RemoteTarget target_;
    std::uint64_t session_;
    bool set_ = false;
    std::uint64_t sequence_ = 0;
    bool link_refused_ = false;
    std::optional<plugin::PluginError> last_failure_;
};

// What the token thread keeps for one pair of target and session; a change of either drops the
// whole of it.
struct Connection {
    RemoteTarget target;
    std::uint64_t session = 0;
    // Replaced together with the cache, since new_cache() writes the new sink's address here.
    RemoteTokenSink* sink = nullptr; // owned by the cache
    std::unique_ptr<token::TokenCache> cache;
    // How many times the cache was replaced before a first token got through, 6 at most.
    int tries = 0;
    // Once true, a later failure no longer replaces the cache.
    bool got_through = false;
};

std::unique_ptr<token::TokenCache> new_cache(const std::shared_ptr<RemoteServer>& service, const RemoteTarget& target,
                                             std::uint64_t session, const std::string& api_url,
                                             RemoteTokenSink*& sink)
{
    auto made = std::make_unique<RemoteTokenSink>(service, target, session);
    // Taken before the move below, which leaves `made` empty.
    sink = made.get();
    return std::make_unique<token::TokenCache>(std::move(made), token::plugin_api_url(api_url), std::nullopt);
}

void drop(std::optional<Connection>& connection)
{
    // Callers need not check for a connection first. The cache is cleared while it and its sink
    // still exist, because reset() destroys both.
    if (!connection)
        return;
    connection->cache->clear();
    connection.reset();
    spdlog::info("server.token: the token was cleared code=cleared");
}

// Gives a short word for the log. The views returned point at string literals, so they outlive the
// error.
std::string_view plugin_code(const plugin::PluginError& error)
{
    if (std::holds_alternative<plugin::CommandTooLong>(error))
        return "line_too_long";
    if (const auto* refused = std::get_if<plugin::PluginRefused>(&error)) {
        // The word must stand alone or be followed by a space: "expired 30" gives "expired", while
        // "expiredx" gives "unknown". Other text from the server is thus not passed on.
        for (std::string_view known : {"expired", "write_failed", "bad_text", "bad_file"})
            if (refused->text == known || refused->text.starts_with(std::string(known) + " "))
                return known;
        return "unknown";
    }
    return "-";
}

} // namespace

void desktop::remote::RemoteServer::start_token_thread()
{
    // The slot stays locked from the check to the start, so two callers cannot both start a
    // thread.
    auto slot = token_thread_.lock_taking_over();
    if (*slot) {
        // A thread marks itself finished before it empties the slot, so a control found here may
        // belong to a thread that is already done; it is then replaced.
        std::lock_guard finished((*slot)->finished_mutex);
        if (!(*slot)->finished)
            return;
    }
    auto control = std::make_shared<TokenThreadControl>();
    *slot = control;
    try {
        // The thread is detached and holds the service by shared pointer, which keeps the service
        // alive until the thread's work is over.
        std::thread([self = shared_from_this(), control] {
            desktop::name_thread("tolvo-server-token");
            self->hand_over_tokens(control);
            auto held = self->token_thread_.lock_taking_over();
            // A new thread may have taken the slot since this one was marked finished; its control
            // must stay.
            if (*held == control)
                held->reset();
        }).detach();
    } catch (const std::system_error& error) {
        spdlog::error("a thread of the game server did not start error={}", error.what());
    }
}

bool desktop::remote::RemoteServer::stop_token_thread(std::chrono::milliseconds limit)
{
    // The control is copied out and the slot unlocked before the wait, so other users of the slot
    // are not held up.
    std::shared_ptr<TokenThreadControl> control = *token_thread_.lock_taking_over();
    if (!control)
        return true;
    {
        // Set under the mutex the thread waits with, so the request cannot fall between its check
        // and its sleep.
        std::lock_guard stop(control->stop_mutex);
        control->stop = true;
    }
    control->wake.notify_all();
    std::unique_lock finished(control->finished_mutex);
    // The condition also covers a thread that finished before this wait began.
    return control->ended.wait_for(finished, limit, [&] { return control->finished; });
}

// Each pass reads the setup and session afresh, drops a connection that no longer matches, builds
// one if needed, renews the token when due and then pauses. A stop request or a missing session
// ends the loop.
void desktop::remote::RemoteServer::hand_over_tokens(std::shared_ptr<TokenThreadControl> control)
{
    std::optional<Connection> connection;
    auto stopped = [&] {
        std::lock_guard stop(control->stop_mutex);
        return control->stop;
    };
    for (;;) {
        if (stopped())
            break;
        in_.setup->reload_setup();
        auto session = in_.session->signed_in();
        if (!session)
            break;
        auto target = saved_target();
        if (!target || (connection && connection->session != *session) ||
            (connection && connection->target != *target))
            drop(connection);
        if (target && !connection) {
            if (was_refused(*target))
                spdlog::info("server.start: the server's password was refused before; not tried "
                             "code=refused_password");
            else
                (void)ask(*target, true); // recorded as the server's status
            // Made for a refused target as well: without a connection, the next pass would log the
            // refusal again.
            connection.emplace();
            connection->target = *target;
            connection->session = *session;
            connection->cache = new_cache(shared_from_this(), *target, *session, in_.session->api_base(),
                                          connection->sink);
        }
        if (connection) {
            std::optional<std::string> hold_code;
            bool transport = false;
            bool accepted = false;
            if (connection->cache->renewal_due(in_.clock->wall(), in_.clock->now())) {
                connection->cache->mark_renewing();
                auto issued = in_.session->server_token();
                if (!issued) {
                    std::string code(web::error::server_error_code(issued.error()));
                    connection->cache->hold_off(code, in_.clock->now());
                    record_outcome(connection->target, server::RemoteProblem{issued.error()});
                    spdlog::warn("server.token: the API did not give a token code={}", code);
                    hold_code = code;
                } else if (issued->session != connection->session) {
                    // A token of another sign-in is never handed over; the next pass rebuilds the connection.
                    connection->cache->hold_off("dropped", in_.clock->now());
                } else {
                    token::write_token_file(*connection->cache, issued->token, issued->expires_at, in_.clock->now());
                    // The sink tells how the delivery went, and its failure is empty after an
                    // accepted token.
                    if (const auto& failure = connection->sink->last_failure()) {
                        auto code = token_code(*failure);
                        // Only Io leads to an early retry; a refused password or a plugin's
                        // refusal does not.
                        transport = std::holds_alternative<server_link::plugin::Io>(*failure);
                        record_outcome(connection->target, server::RemoteProblem{code});
                        spdlog::warn("server.token: the server did not take the token code={} plugin_code={}",
                                     web::error::server_error_code(code), plugin_code(*failure));
                    } else {
                        accepted = true;
                        spdlog::info("server.token: the token was sent code=ok");
                        // A good outcome already on record needs no new probe; an earlier problem
                        // is replaced by asking again now that the server has answered.
                        auto outcome = recorded(connection->target);
                        if (!outcome || !std::holds_alternative<server::RemoteOk>(*outcome))
                            (void)ask(connection->target, true);
                    }
                }
            }
            if (accepted) {
                // Until a first token gets through, a fresh cache without the failed one's
                // hold-off is used for the next pass. Six replacements allow seven such attempts;
                // the seventh failure leaves its cache in place.
                connection->got_through = true;
            } else if (!connection->got_through && connection->tries < 6 &&
                       (transport || (hold_code && *hold_code == "api_unreachable"))) {
                connection->tries += 1;
                connection->cache = new_cache(shared_from_this(), connection->target, connection->session,
                                              in_.session->api_base(), connection->sink);
                spdlog::info("server.token: the first token did not get through; it is tried again shortly "
                             "code=retry tries={}",
                             connection->tries);
            }
        }
        std::unique_lock stop(control->stop_mutex);
        // Waiting on the condition instead of sleeping lets a stop request end the pause at once.
        control->wake.wait_for(stop, in_.period, [&] { return control->stop; });
        if (control->stop)
            break;
    }
    // Comes before `finished` is set, so when stop_token_thread() sees the thread end, the
    // connection has already been dropped.
    drop(connection);
    {
        std::lock_guard finished(control->finished_mutex);
        control->finished = true;
    }
    control->ended.notify_all();
}
