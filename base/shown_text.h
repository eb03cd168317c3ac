#pragma once
// The characters of a text from outside that a page leaves out: those it cannot show as letters, and those that
// change how the letters around them read.
#include <cstddef>
#include <string>
#include <string_view>

namespace base {

// The bytes of the character at byte `at` of `text` when a page leaves it out, else 0: a control character (C0 but
// tab, line feed and carriage return; DEL; C1, U+0080 to U+009F) or a mark of direction (the embeddings and
// overrides U+202A to U+202E, the isolates U+2066 to U+2069), which would turn what follows it around so that a
// name reads as another. A carriage return is for the caller, which keeps the line it ends.
std::size_t unshown_length(std::string_view text, std::size_t at);

// Whether `text` holds a character that unshown_length leaves out.
bool has_unshown(std::string_view text);
// `text` without the characters that unshown_length leaves out.
std::string without_unshown(std::string_view text);

} // namespace base
