#pragma once
// Reading the console text that comes back for a command: its trimmed lines, white-space separated words,
// unsigned numbers as the plugin writes them, and shortened copies for error texts. Private to this library.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace server_link::detail {

// The text split at every LF, one CR dropped at each line's end, each line trimmed of Unicode white space.
std::vector<std::string_view> answer_lines(std::string_view text);

// Runs of white space separate; leading and trailing white space is ignored.
std::vector<std::string_view> split_words(std::string_view text);

// Decimal digits with an optional leading "+", at most `max`; nothing for an empty text, a lone sign, any other
// character or a larger value.
std::optional<std::uint64_t> parse_unsigned(std::string_view text, std::uint64_t max);

// The first `count` Unicode scalar values of the text.
std::string first_chars(std::string_view text, std::size_t count);

// The first `count` Unicode scalar values with control characters written as escapes ("\n", "\u{1b}"), so that
// a server's text quoted in an error cannot break a log line or a page apart.
std::string shortened(std::string_view text, std::size_t count);

// The trimmed text is empty or holds "Unknown command": the server does not know the command.
bool is_unknown_command(std::string_view text);

// The text after the first "=" of a word, with its key before it; nothing for a word without "=".
struct KeyValue {
    std::string_view key;
    std::string_view value;
};
std::optional<KeyValue> key_value(std::string_view word);

} // namespace server_link::detail
