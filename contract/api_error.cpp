#include "contract/api_error.h"

#include "base/overloaded.h"
#include "base/quoted.h"

#include <fmt/format.h>

namespace {

// Quotes a text for the diagnostic form: backslash and double quote escaped, control bytes as \xNN.
std::string quoted(std::string_view text)
{
    return base::quoted(text, base::QuotedControls::hex);
}

template <typename T, typename F>
std::string optional_text(const std::optional<T>& value, F&& write)
{
    return value ? "Some(" + write(*value) + ")" : std::string("None");
}

std::string list_text(const std::vector<std::string>& items)
{
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); ++i)
        out += (i ? ", " : "") + quoted(items[i]);
    return out + "]";
}

std::string meta_text(const contract::ProblemMeta& meta)
{
    auto number = [](auto value) { return fmt::format("{}", value); };
    return fmt::format("ProblemMeta {{ current: {}, expected: {}, max: {}, messages: {}, ids: {} }}",
                       optional_text(meta.current, number), optional_text(meta.expected, quoted),
                       optional_text(meta.max, number), list_text(meta.messages), list_text(meta.ids));
}

std::string problem_text(const contract::Problem& problem)
{
    std::string errors = "{";
    bool first = true;
    for (const auto& [field, messages] : problem.errors) {
        errors += (first ? "" : ", ") + quoted(field) + ": " + list_text(messages);
        first = false;
    }
    errors += "}";
    return fmt::format("Problem {{ kind: {}, title: {}, status: {}, code: {}, detail: {}, errors: {}, request_id: {}, "
                       "min_version: {}, meta: {} }}",
                       quoted(problem.kind), quoted(problem.title), problem.status, quoted(problem.code),
                       optional_text(problem.detail, quoted), errors, optional_text(problem.request_id, quoted),
                       optional_text(problem.min_version, quoted), optional_text(problem.meta, meta_text));
}

std::string_view kind_name(contract::ApiError::Transport::Kind kind)
{
    using Kind = contract::ApiError::Transport::Kind;
    switch (kind) {
    case Kind::connect:
        return "Connect";
    case Kind::timeout:
        return "Timeout";
    case Kind::cancelled:
        return "Cancelled";
    case Kind::refused_header:
        return "RefusedHeader";
    case Kind::receive:
        return "Receive";
    case Kind::decode:
        return "Decode";
    case Kind::other:
        return "Other";
    }
    return "Other";
}

} // namespace

contract::ApiError::ApiError(const net::TransportError& error)
{
    using Kind = Transport::Kind;
    Kind kind = std::visit(base::Overloaded {
                               [](const net::ConnectFailed&) { return Kind::connect; },
                               [](const net::TimedOut&) { return Kind::timeout; },
                               [](const net::Cancelled&) { return Kind::cancelled; },
                               [](const net::HeaderRefused&) { return Kind::refused_header; },
                               [](const net::ReceiveFailed&) { return Kind::receive; },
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

std::string contract::ApiError::debug_string() const
{
    return std::visit(
        base::Overloaded {
            [](const InvalidBaseUrl& e) { return "InvalidBaseUrl(" + quoted(e.text) + ")"; },
            [](const Transport& e) {
                return fmt::format("Transport({}, {})", kind_name(e.kind), quoted(e.message));
            },
            [](const Api& e) {
                auto seconds = [](std::uint64_t value) { return std::to_string(value); };
                return fmt::format("Api {{ status: {}, problem: {}, retry_after: {} }}", e.status,
                                   problem_text(e.problem), optional_text(e.retry_after, seconds));
            },
            [](const UnexpectedStatus& e) { return fmt::format("UnexpectedStatus({})", e.status); },
        },
        value);
}

contract::ApiError contract::not_found_error(std::string_view code)
{
    return ApiError::Api{404, client::api_problem(404, code, "Not Found"), std::nullopt};
}
