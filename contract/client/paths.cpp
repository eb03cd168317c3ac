/*
 * Checks caller text byte by byte against small ASCII sets and joins the creator connection paths.
 */
#include "contract/client/paths.h"

#include "base/white_space.h"

#include <algorithm>

base::Result<void, contract::ApiError> contract::client::require_slug(std::string_view segment,
                                                                      std::string_view not_found_code)
{
    // all_of is true for an empty range, so emptiness needs its own test. "team-1" passes; "Team",
    // "a/b" and "" fail.
    bool valid = !segment.empty() && std::all_of(segment.begin(), segment.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
    });
    if (!valid)
        return base::unexpected(not_found_error(not_found_code));
    return {};
}

bool contract::client::is_invite_code(std::string_view code)
{
    // Does not trim: a valid code with a trailing space has 17 bytes and fails, so
    // trim_invite_code goes first.
    return code.size() == 16 && std::all_of(code.begin(), code.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    });
}

std::string_view contract::client::trim_invite_code(std::string_view code)
{
    return base::trim_white_space(code);
}

std::string contract::client::creator_connection_path(CreatorPlatform platform, std::string_view suffix)
{
    return "v1/me/creator/connections/" + std::string(to_text(platform)) + std::string(suffix);
}
