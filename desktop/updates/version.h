#pragma once
// Release versions as the update manifest and the launcher write them ("0.2.0-staging.127"): three numbers, an
// optional pre-release part after "-" and optional build data after "+", ordered by semantic-versioning rules.
#include <compare>
#include <optional>
#include <string_view>

namespace desktop::updates {

// The order of two versions (build data ignored), or nothing when either does not read as a version.
std::optional<std::strong_ordering> compare_versions(std::string_view a, std::string_view b);

// True only when `candidate` reads as a version and is newer than `running`.
bool is_newer(std::string_view candidate, std::string_view running);

} // namespace desktop::updates
