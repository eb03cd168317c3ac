#pragma once
// Failures a test or a developer injects so that the launcher meets what the real service does when it refuses
// or breaks: a lost session, a too old launcher, a rate limit, a missing item, a broken gateway, a body that is
// not JSON, an answer that comes too late, and what stands in the service's place on the way to it: a network's
// sign-in page answering its own HTML, a proxy or portal redirecting elsewhere; and a service slow to take a request
// up, which does no work for a client that gave up waiting.
#include "tools/devapi/message.h"

#include "base/json/value.h"
#include "base/result.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace devapi {

enum class FailureKind {
    unauthorized, // 401 problem "auth.unauthenticated"
    upgrade_required, // 426 problem "client.upgrade_required" with `min_version`
    rate_limited, // 429 problem "rate_limited" with Retry-After
    not_found, // 404 problem with `code`
    bad_gateway, // 502 with an HTML page
    malformed_body, // the ordinary answer (the work done) whose JSON body breaks off, or the rule's `body`: JSON in
                    // form that cannot be read as the answer (a number past any double, half a surrogate pair, a
                    // member written twice)
    delay, // the ordinary answer, held back for `delay`
    slow, // a service slow to take the request up: the work starts after `delay`, and is not done at all when the
          // client has given up meanwhile (closed its connection), as a service drops the work of a dropped request
    refused, // a problem with `code` and the status `refused_status` (a conflict, a validation or a server error),
             // with the `meta` and the field `errors` of the rule when it has them
    html_answer, // 200 with a network's sign-in page in HTML, the work not done
    redirect, // 302 to `location` (another host, a file, the request's own address), the work not done
};

struct FailureRule {
    FailureKind kind = FailureKind::not_found;
    // Only requests of this method; any method when absent.
    std::optional<std::string> method {};
    // Only requests whose path fits this pattern ("v1/sets/{set}"); every "v1/" path when absent.
    std::optional<std::string> path {};
    std::uint64_t retry_after = 30;
    std::string min_version = "99.0.0";
    std::string code = "not_found";
    std::uint16_t refused_status = 409; // for `refused`: any status from 400 to 599
    // For `refused`: the problem's "meta" object (such as {"ids": [...]}) and its messages by field.
    std::optional<base::json::Object> meta {};
    std::map<std::string, std::vector<std::string>> errors {};
    // For `malformed_body`: the body sent in place of the one that breaks off.
    std::optional<std::string> body {};
    // For `redirect`: where the answer sends the client; the request's own address when absent.
    std::optional<std::string> location {};
    // Past the launcher's 10-second time-out by default.
    std::chrono::milliseconds delay { 15000 };
    // How many requests the rule hits before it lapses; every request until cleared when absent.
    std::optional<std::uint32_t> times {};
};

// The word of a kind in control requests ("rate_limited").
std::string_view failure_kind_word(FailureKind kind);

// Reads a control request's JSON: {"kind": "rate_limited", "method": "GET", "path": "v1/me", "retry_after": 3,
// "min_version": "2.0.0", "code": "set.not_found", "delay_ms": 12000, "times": 1, "refused_status": 409,
// "meta": {"ids": ["a"]}, "errors": {"Name": ["is taken"]}, "body": "{\"id\":1e309}", "location": "file:///etc"}; only
// "kind" is required, and
// "status" (401, 426, 429, 404, 502) may name the kind instead. Fails with a sentence on anything else.
base::Result<FailureRule, std::string> read_failure_rule(std::string_view json);

// The failed answer of a rule; for `delay` the caller makes the ordinary answer and holds it back, for `slow` it
// waits and then makes it, for `malformed_body` it makes it and breaks its body with `break_body`.
// `target` is the request's own address (its path and query), where a redirect without `location` leads.
Response failure_response(const FailureRule& rule, std::string_view request_id, std::string_view target = "/");

// The answer with its body replaced by the rule's broken one; its status and other headers stay.
void break_body(Response& answer, const FailureRule& rule);

} // namespace devapi
