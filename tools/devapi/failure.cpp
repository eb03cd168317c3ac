/*
 * Turns a JSON description of a failure into a FailureRule, and a rule into the bad answer a
 * client then receives. read_failure_rule is strict: it stops at the first unknown or ill-typed
 * member and returns a message instead of a rule. failure_response builds a complete answer for
 * the kinds that replace the real one. The kinds for a delay, a slow answer and a malformed body
 * have none of their own, and break_body instead spoils an answer that was already made. One table
 * of words serves both the reading and the naming of kinds.
 */
#include "tools/devapi/failure.h"

#include "tools/devapi/json_access.h"
#include "tools/devapi/problem.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

using devapi::FailureKind;

// A new kind needs a row here and a larger array size. Without the row read_failure_rule refuses
// its word and failure_kind_word answers "unknown".
constexpr std::array<std::pair<FailureKind, std::string_view>, 11> kind_words { {
    { FailureKind::unauthorized, "unauthorized" },
    { FailureKind::upgrade_required, "upgrade_required" },
    { FailureKind::rate_limited, "rate_limited" },
    { FailureKind::not_found, "not_found" },
    { FailureKind::bad_gateway, "bad_gateway" },
    { FailureKind::malformed_body, "malformed_body" },
    { FailureKind::delay, "delay" },
    { FailureKind::slow, "slow" },
    { FailureKind::refused, "refused" },
    { FailureKind::html_answer, "html_answer" },
    { FailureKind::redirect, "redirect" },
} };

// Only statuses that stand for a single kind are listed. Others are asked for by kind: a 403, for
// example, is `refused` with a `refused_status` of 403.
std::optional<FailureKind> kind_of_status(std::uint64_t status)
{
    switch (status) {
    case 401: return FailureKind::unauthorized;
    case 426: return FailureKind::upgrade_required;
    case 429: return FailureKind::rate_limited;
    case 404: return FailureKind::not_found;
    case 502: return FailureKind::bad_gateway;
    default: return std::nullopt;
    }
}

} // namespace

std::string_view devapi::failure_kind_word(FailureKind kind)
{
    for (const auto& [k, word] : kind_words) {
        if (k == kind)
            return word;
    }
    return "unknown";
}

base::Result<devapi::FailureRule, std::string> devapi::read_failure_rule(std::string_view json)
{
    auto value = parse_json(json);
    if (!value)
        return base::unexpected("the failure is not JSON: " + value.error());
    const auto* object = value->get_if<base::json::Object>();
    if (!object)
        return base::unexpected(std::string("the failure is a JSON object"));

    FailureRule rule;
    // `rule.kind` holds some value from the start, so this flag alone tells whether the
    // description named one.
    bool has_kind = false;
    for (const auto& [name, member] : *object) {
        const auto* text = member.get_if<std::string>();
        // A number that is not held as std::uint64_t leaves `number` null and is refused like a
        // text would be.
        const auto* number = member.get_if<std::uint64_t>();
        if (name == "kind") {
            if (!text)
                return base::unexpected(std::string("`kind` is a text"));
            auto found = std::find_if(
                kind_words.begin(), kind_words.end(), [&](const auto& pair) { return pair.second == *text; });
            if (found == kind_words.end())
                return base::unexpected("unknown failure kind `" + *text + "`");
            rule.kind = found->first;
            has_kind = true;
        } else if (name == "status") {
            auto kind = number ? kind_of_status(*number) : std::nullopt;
            if (!kind)
                return base::unexpected(std::string("`status` is one of 401, 404, 426, 429 and 502"));
            // After a `kind`, the status may repeat it but not contradict it: `not_found` with 404
            // passes, with 401 it fails.
            if (has_kind && rule.kind != *kind)
                return base::unexpected(std::string("`status` and `kind` disagree"));
            if (!has_kind)
                rule.kind = *kind;
            has_kind = true;
        } else if (name == "body") {
            // An empty text is allowed here, unlike for `location`, because an empty body is
            // itself a way to break an answer.
            if (!text)
                return base::unexpected(std::string("`body` is a text"));
            rule.body = *text;
        } else if (name == "location") {
            if (!text || text->empty())
                return base::unexpected(std::string("`location` is a text"));
            rule.location = *text;
        } else if (name == "method" || name == "path" || name == "min_version" || name == "code") {
            if (!text || text->empty())
                return base::unexpected("`" + name + "` is a text");
            // One leading slash is dropped from the path, so "/arenas" and "arenas" give the same
            // rule.
            if (name == "method")
                rule.method = *text;
            else if (name == "path")
                rule.path = text->starts_with('/') ? text->substr(1) : *text;
            else if (name == "min_version")
                rule.min_version = *text;
            else
                rule.code = *text;
        } else if (name == "refused_status") {
            // The range also keeps the narrowing to 16 bits below free of loss.
            if (!number || *number < 400 || *number > 599)
                return base::unexpected(std::string("`refused_status` is from 400 to 599"));
            rule.refused_status = static_cast<std::uint16_t>(*number);
        } else if (name == "meta") {
            const auto* meta = member.get_if<base::json::Object>();
            if (!meta)
                return base::unexpected(std::string("`meta` is a JSON object"));
            rule.meta = *meta;
        } else if (name == "errors") {
            const auto* errors = member.get_if<base::json::Object>();
            if (!errors)
                return base::unexpected(std::string("`errors` is a JSON object of field names"));
            for (const auto& [field, messages] : *errors) {
                // The field is entered before its messages are read, so an empty list still leaves
                // the field in the rule, with no messages.
                auto& listed = rule.errors[field];
                // A single text is short for a list of one: "code.taken" and ["code.taken"] give
                // the same rule.
                if (const auto* one = messages.get_if<std::string>()) {
                    listed.push_back(*one);
                    continue;
                }
                const auto* many = messages.get_if<base::json::Array>();
                if (!many)
                    return base::unexpected("the messages of `" + field + "` are a text or a list of texts");
                for (const auto& message : *many) {
                    const auto* text = message.get_if<std::string>();
                    if (!text)
                        return base::unexpected("the messages of `" + field + "` are a text or a list of texts");
                    listed.push_back(*text);
                }
            }
        } else if (name == "retry_after" || name == "delay_ms" || name == "times") {
            if (!number)
                return base::unexpected("`" + name + "` is a whole number");
            // The limits differ by member. A delay is cut to one hour, so 5,000,000 becomes
            // 3,600,000, and cutting before the cast keeps the signed conversion in range. `times`
            // is refused, not cut, when it is 0 or too large for 32 bits.
            if (name == "retry_after")
                rule.retry_after = *number;
            else if (name == "delay_ms")
                rule.delay = std::chrono::milliseconds(static_cast<std::int64_t>(std::min<std::uint64_t>(*number, 3'600'000)));
            else if (*number == 0 || *number > UINT32_MAX)
                return base::unexpected(std::string("`times` is at least 1"));
            else
                rule.times = static_cast<std::uint32_t>(*number);
        } else {
            return base::unexpected("unknown member `" + name + "`");
        }
    }
    // Asked only after the loop, since either member may stand anywhere in the object.
    if (!has_kind)
        return base::unexpected(std::string("the failure needs `kind` or `status`"));
    if (rule.path && rule.path->find('?') != std::string::npos)
        return base::unexpected(std::string("`path` is matched without a query"));
    return rule;
}

devapi::Response devapi::failure_response(const FailureRule& rule, std::string_view request_id, std::string_view target)
{
    // There is no default case, so a compiler that warns about unhandled enum values can point out
    // a kind added later.
    switch (rule.kind) {
    case FailureKind::unauthorized:
        return problem(401, "auth.unauthenticated", request_id);
    case FailureKind::upgrade_required:
        return problem(426, "client.upgrade_required", request_id, { .min_version = rule.min_version });
    case FailureKind::rate_limited: {
        auto response = problem(429, "rate_limited", request_id);
        response.set_header("retry-after", std::to_string(rule.retry_after));
        return response;
    }
    case FailureKind::not_found:
        return problem(404, rule.code, request_id);
    case FailureKind::bad_gateway:
        return text_response(502, "text/html; charset=utf-8",
            "<!DOCTYPE html>\n<html><head><title>502 Bad Gateway</title></head>"
            "<body><h1>502 Bad Gateway</h1><p>The upstream server did not answer.</p></body></html>\n");
    case FailureKind::refused: {
        auto response = problem(rule.refused_status, rule.code, request_id, { .errors = rule.errors, .meta = rule.meta });
        // A refusal with status 429 carries the same waiting time as the `rate_limited` kind;
        // other refusals leave the header out.
        if (rule.refused_status == 429)
            response.set_header("retry-after", std::to_string(rule.retry_after));
        return response;
    }
    // The status says success while the body is a web page, so a client that checks only the
    // status will fail when it reads JSON.
    case FailureKind::html_answer:
        return text_response(200, "text/html; charset=utf-8",
            "<!DOCTYPE html>\n<html><head><title>Sign in to the network</title></head>"
            "<body><h1>Welcome</h1><p>Accept the terms of use to go on to the internet.</p></body></html>\n");
    case FailureKind::redirect: {
        auto response = text_response(302, "text/html; charset=utf-8", "<p>Found</p>\n");
        // A rule without a `location` redirects to `target` as the caller passed it.
        response.set_header("location", rule.location.value_or(std::string(target)));
        return response;
    }
    // These kinds act on another answer, so reaching this function with one of them ends in the
    // plain 500 below.
    case FailureKind::malformed_body:
    case FailureKind::delay:
    case FailureKind::slow:
        break;
    }
    return text_response(500, "text/plain; charset=utf-8", "a delay or a broken body has no answer of its own");
}

void devapi::break_body(Response& answer, const FailureRule& rule)
{
    // A 204 or 304 carries no body to break; the broken one comes as a 200.
    if (answer.status == 204 || answer.status == 304)
        answer.status = 200;
    // The body is still announced as JSON, so the failure shows up only in parsing. The default
    // text breaks off inside a string, which no JSON parser can accept. A rule's own body replaces
    // it even when empty, because `value_or` steps in only for an absent one.
    answer.set_header("content-type", "application/json");
    answer.body = rule.body.value_or(R"({"items":[{"id":"c0ffee00-)");
}
