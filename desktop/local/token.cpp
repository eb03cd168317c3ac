// Keeping the server's game-server token current: the token file the plugin reads is written for the signed-in
// session, renewed before it runs out, removed when another session signs in, and not asked for again for five
// minutes after the service gave none.
#include "desktop/local/worker.h"

#include <spdlog/spdlog.h>

namespace {

namespace token = local_server::token;

bool delivered(const token::TokenCache& cache)
{
    const auto* failures = std::get_if<std::vector<token::DeliveryFailure>>(&cache.status());
    return std::holds_alternative<std::monostate>(cache.status()) || (failures && failures->empty());
}

} // namespace

void desktop::local::renew_token(Worker& worker, ServerRecord& record, std::uint64_t session)
{
    auto wall = worker.ports.clock->wall();
    auto now = worker.ports.clock->now();
    if (record.tokens && record.token_session == session) {
        if (!record.tokens->renewal_due(wall, now) || worker.generation_changed())
            return;
        record.tokens->mark_renewing();
        auto issued = worker.ports.session->server_token();
        if (!issued) {
            record.tokens->hold_off(std::string(code_of(issued.error())), now);
            spdlog::warn("server.token: the API did not give a token code={}", code_of(issued.error()));
            return;
        }
        if (worker.generation_changed() || issued->session != session) {
            // Another session's token is never written; the renewal is not under way any more, and nothing holds
            // the next one off: the service did give a token.
            record.tokens->end_renewal();
            return;
        }
        record.process.remember_secret(issued->token);
        token::write_token_file(*record.tokens, issued->token, issued->expires_at, now);
        spdlog::info("server.token: the server's token was renewed code={}",
                     delivered(*record.tokens) ? "renewed" : "not_written");
        return;
    }
    if (record.tokens) {
        record.tokens->clear();
        record.tokens.reset();
        spdlog::info("server.token: the other session's token was removed code=cleared");
    }
    if (record.token_hold_off && now < *record.token_hold_off)
        return;
    if (!worker.generation_changed())
        write_session_token(worker, record, session);
}

void desktop::local::write_session_token(Worker& worker, ServerRecord& record, std::uint64_t session)
{
    auto now = worker.ports.clock->now();
    auto issued = worker.ports.session->server_token();
    if (!issued) {
        record.token_hold_off = now + token_wait_after_failure;
        spdlog::warn("server.token: the API did not give a token code={}", code_of(issued.error()));
        return;
    }
    if (worker.generation_changed() || issued->session != session)
        return;
    record.process.remember_secret(issued->token);
    if (!record.tokens) {
        std::vector<std::filesystem::path> targets{server_link::state::token_file_path(record.state)};
        record.tokens.emplace(std::make_unique<token::TokenTargets>(std::move(targets)),
                              token::plugin_api_url(worker.ports.session->api_base()), std::nullopt);
    }
    token::write_token_file(*record.tokens, issued->token, issued->expires_at, now);
    spdlog::info("server.token: the session's token was written code={}",
                 delivered(*record.tokens) ? "written" : "not_written");
    record.token_session = session;
    record.token_hold_off.reset();
}
