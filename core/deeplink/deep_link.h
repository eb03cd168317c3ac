#pragma once
// The links of the launcher's own URL schemes ("tolvo" and the earlier brand's "quarro") through which the web
// service and the system browser hand results back: the end of a Steam sign-in, the return of a creator-platform
// connection, and a team invitation.
#include "contract/creator_platform.h"

#include "base/url.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace deeplink {

// "tolvo://auth?code=<one-time code>": finishes a Steam sign-in started on the sign-in page.
struct SteamSignIn {
    std::string code; // never empty
    bool operator==(const SteamSignIn&) const = default;
};

// "tolvo://creator/<platform>/callback?code=..&state=..&error=..": each member absent when missing or empty.
struct CreatorCallback {
    std::optional<std::string> code;
    std::optional<std::string> state;
    std::optional<std::string> error;
    contract::CreatorPlatform platform;
    bool operator==(const CreatorCallback&) const = default;
};

// "tolvo://team/join/<16-character invite code>".
struct TeamJoin {
    std::string code;
    bool operator==(const TeamJoin&) const = default;
};

using DeepLink = std::variant<SteamSignIn, CreatorCallback, TeamJoin>;

// The link a URL text stands for, or nothing when it is no link of the program (not an absolute URL, another
// scheme, an unknown host or path, a sign-in without a code). Pure: no state, no logging.
std::optional<DeepLink> parse(std::string_view text);

// The decoded value of the first query member named `name` (the query read as form-urlencoded); nothing when
// there is no such member, when that first member's value is empty, or when the URL has no query.
std::optional<std::string> query_value(const base::Url& url, std::string_view name);

} // namespace deeplink
