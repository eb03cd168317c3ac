#pragma once
// A text in double quotes with backslash escapes, so that a message, a log line or a state text shows it as one
// value that no quote or line break inside can end early.
#include <string>
#include <string_view>

namespace base {

// What becomes of the control characters (bytes below 0x20 and 0x7F); '"' and '\\' always get a backslash before
// them, and every other byte, UTF-8 included, stays as it is.
enum class QuotedControls {
    // Kept as they are.
    kept,
    // \n, \r and \t; the other control characters kept as they are.
    common_escapes,
    // \n, \r and \t; the others as \u{hex} in lower case, without leading zeros ("\u{1b}").
    common_escapes_and_braced_hex,
    // Each of them as \xHH in upper case ("\x0A").
    hex,
};

std::string quoted(std::string_view text, QuotedControls controls);

} // namespace base
