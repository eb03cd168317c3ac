#pragma once
// The checks and encodings that keep caller-supplied path segments from changing which resource a request names.
#include "contract/api_error.h"
#include "contract/creator_platform.h"
#include "base/result.h"

#include <string>
#include <string_view>

namespace contract::client {

// Passes a slug that is not empty and holds only "a" to "z", "0" to "9" and "-"; anything else fails with the
// local not-found error carrying `not_found_code`, so the slug is used in a path unchanged.
base::Result<void, ApiError> require_slug(std::string_view segment, std::string_view not_found_code);

// A team invite code after trimming: exactly 16 bytes of "A" to "Z", "a" to "z", "0" to "9", "-" and "_".
bool is_invite_code(std::string_view code);

// `code` without leading and trailing Unicode white space.
std::string_view trim_invite_code(std::string_view code);

// "v1/me/creator/connections/" + the platform's word + `suffix`.
std::string creator_connection_path(CreatorPlatform platform, std::string_view suffix);

} // namespace contract::client
