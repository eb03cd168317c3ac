#include "contract/api_error.h"

#include "base/overloaded.h"

#include <fmt/format.h>

contract::ApiError::ApiError(const net::TransportError& error)
{
    using Kind = Transport::Kind;
    Kind kind = std::visit(base::Overloaded {
                               [](const net::ConnectFailed&) { return Kind::connect; },
                               [](const net::TimedOut&) { return Kind::timeout; },
                               [](const net::Cancelled&) { return Kind::cancelled; },
                               [](const net::HeaderRefused&) { return Kind::refused_header; },
                               [](const net::ReceiveFailed&) { return Kind::receive; },
                               [](const net::AnswerMalformed&) { return Kind::malformed; },
                               [](const net::AnswerRefused& refused) {
                                   return refused.why == net::AnswerRefused::Why::too_long ? Kind::too_long
                                                                                           : Kind::no_room;
                               },
                               [](const net::OtherFailure&) { return Kind::other; },
                           },
                           error);
    value = Transport{kind, net::to_string(error)};
}

contract::ApiError::ApiError(const net::ClientSetupError& error)
{
    value = std::visit(base::Overloaded {
                           [](const net::InvalidUserAgent& e) -> Variant { return InvalidBaseUrl{e.text}; },
                           [](const net::ClientUnavailable& e) -> Variant {
                               return Transport{Transport::Kind::other, e.to_string()};
                           },
                       },
                       error);
}

std::string contract::ApiError::to_string() const
{
    return std::visit(
        base::Overloaded {
            [](const InvalidBaseUrl& e) { return fmt::format("invalid API URL `{}`", e.text); },
            [](const Transport& e) { return "request to the API failed: " + e.message; },
            [](const Api& e) { return fmt::format("API returned {}: {}", e.status, e.problem.code); },
            [](const UnexpectedStatus& e) { return fmt::format("API returned unexpected status {}", e.status); },
        },
        value);
}

contract::ApiError contract::not_found_error(std::string_view code)
{
    return ApiError::Api{404, client::api_problem(404, code, "Not Found"), std::nullopt};
}
