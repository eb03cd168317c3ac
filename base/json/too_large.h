#pragma once
// Where a text holds numbers too large for a double (1e400). The general JSON value holds such a number as null, as
// every reader of free JSON does; a reader that tells the player what the text holds keeps their places beside the
// value, so that it does not call them null.
#include "base/json/raw_value.h"

#include <cstddef>
#include <string>
#include <vector>

namespace base::json {

// At most this many places are kept, the first in document order; a text with more of them holds thousands of
// numbers no double holds, and the places past these are not told apart from nulls.
inline constexpr std::size_t most_too_large_numbers = 256;
// Nor is a place whose path is longer than this: the members a reader knows have short names, and a long name's
// path would otherwise be kept whole however many bytes it holds.
inline constexpr std::size_t longest_too_large_path = 256;

// The paths, in the form RawError::to_string writes them ("Bots[2].Pos.X"), of the numbers in `value` (in elements
// and member values, `value` itself an empty path) that read as a double beyond its range, in document order.
std::vector<std::string> too_large_numbers(const RawValue& value);

} // namespace base::json
