#pragma once
// The error of a JSON text that does not read: one message, and where the text went wrong as line and column.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace base::json {

// Line and column of a byte offset: both count from 1 and count bytes, not characters.
struct TextPosition {
    std::size_t line = 1;
    std::size_t column = 1;
    bool operator==(const TextPosition&) const = default;
};

// The position of `offset` in `text` (an offset past the end is clipped to the end): line is one more than the line
// feeds before it; column is offset + 1 on the first line, else the distance from the last line feed before it.
// A carriage return is an ordinary byte.
TextPosition text_position(std::string_view text, std::size_t offset);

struct ParseError {
    std::string message;
    // None only where the whole text is at fault (an empty text).
    std::optional<TextPosition> position;

    // "<message> at line <L> column <C>", or the message alone without a position.
    std::string to_string() const;
};

} // namespace base::json
