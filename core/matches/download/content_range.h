#pragma once
// Reading the Content-Range of a resumed answer ("bytes <first>-<last>/<complete>").
#include <cstdint>
#include <optional>
#include <string_view>

namespace matches::download {

struct ContentRange {
    std::uint64_t first = 0;
    std::optional<std::uint64_t> complete; // none for "*"
    bool operator==(const ContentRange&) const = default;
};

// The first byte position and the complete length; none for a value without the exact lower-case "bytes " start,
// without a "/" or a "-", or with a first position or length that is not an optional "+" and decimal digits
// fitting in 64 bits. The last position is not read.
std::optional<ContentRange> parse_content_range(std::string_view value);

} // namespace matches::download
