#pragma once
// The replay page's data: the match file's header and one round at a time as JSON, read through the library's
// cache of opened match files.
#include <cstdint>
#include <optional>
#include <string_view>

namespace routes::matches {

// The round number a round's file name names: decimal digits (one leading "+" allowed) followed by ".json", the
// value fitting in 64 bits. None for any other name.
std::optional<std::uint64_t> round_file_number(std::string_view file);

// The unsigned 32-bit number of a path segment: one leading "+" allowed, then one or more digits. None otherwise.
std::optional<std::uint32_t> read_u32_segment(std::string_view text);

} // namespace routes::matches
