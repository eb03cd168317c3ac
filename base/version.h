#pragma once
// Semantic versions (2.0.0-rc.1+build.5) in their canonical text, as release feeds and manifests write them.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace base {

// Ordered by precedence; two versions that differ only in build metadata are different and ordered by that
// metadata's text.
struct Version {
    std::uint64_t major = 0;
    std::uint64_t minor = 0;
    std::uint64_t patch = 0;
    std::vector<std::string> pre_release;
    std::string build; // without the "+"

    std::string to_string() const;
    friend bool operator==(const Version&, const Version&) = default;
};

std::strong_ordering operator<=>(const Version& a, const Version& b);

// Semantic-versioning precedence: build metadata ignored, a pre-release before its release.
std::strong_ordering precedence(const Version& a, const Version& b);

// Only canonical texts parse: no leading zeros, no "v", nothing empty, so writing a parsed version back gives the
// same text.
std::optional<Version> parse_version(std::string_view text);

} // namespace base
