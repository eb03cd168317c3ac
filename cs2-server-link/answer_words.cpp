/*
 * Cuts console text into lines, words and key/value pairs, and makes short copies of it for error
 * messages. The line, word and pair readers return views into the caller's text, so that text must
 * outlive their results; first_chars and shortened build new strings instead.
 */
#include "cs2-server-link/answer_words.h"

#include "base/decimal.h"
#include "base/white_space.h"

#include <fmt/format.h>

std::vector<std::string_view> server_link::detail::answer_lines(std::string_view text)
{
    std::vector<std::string_view> lines;
    for (;;) {
        auto end = text.find('\n');
        auto line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(base::trim_white_space(line));
        // The rest after the last LF counts as a line even when empty: "a\n" gives "a" and "", and
        // an empty text gives one empty line.
        if (end == std::string_view::npos)
            return lines;
        text.remove_prefix(end + 1);
    }
}

std::vector<std::string_view> server_link::detail::split_words(std::string_view text)
{
    std::vector<std::string_view> words;
    std::size_t start = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        // Used as a length in bytes, so a white-space character of several bytes is skipped whole;
        // 0 means that none starts here.
        auto space = base::white_space_at_start(text.substr(at));
        if (space == 0) {
            ++at;
            continue;
        }
        if (at > start)
            words.push_back(text.substr(start, at - start));
        at += space;
        start = at;
    }
    if (at > start)
        words.push_back(text.substr(start, at - start));
    return words;
}

std::optional<std::uint64_t> server_link::detail::parse_unsigned(std::string_view text, std::uint64_t max)
{
    return base::parse_decimal(text, max);
}

std::string server_link::detail::first_chars(std::string_view text, std::size_t count)
{
    std::size_t at = 0;
    for (std::size_t n = 0; n < count && at < text.size(); ++n) {
        ++at;
        // Continuation bytes belong to the character before them.
        while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xc0) == 0x80)
            ++at;
    }
    return std::string(text.substr(0, at));
}

std::string server_link::detail::shortened(std::string_view text, std::size_t count)
{
    std::string out;
    for (char c : first_chars(text, count)) {
        // A plain char may be signed: without the cast, bytes from 0x80 up would compare below
        // 0x20 and be escaped one by one.
        auto byte = static_cast<unsigned char>(c);
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else if (byte < 0x20 || byte == 0x7f)
            out += fmt::format("\\u{{{:x}}}", byte);
        else
            out += c;
    }
    return out;
}

bool server_link::detail::is_unknown_command(std::string_view text)
{
    auto trimmed = base::trim_white_space(text);
    return trimmed.empty() || trimmed.find("Unknown command") != std::string_view::npos;
}

std::optional<server_link::detail::KeyValue> server_link::detail::key_value(std::string_view word)
{
    auto equals = word.find('=');
    if (equals == std::string_view::npos)
        return std::nullopt;
    // Only the first "=" splits: "a=b=c" gives "a" and "b=c", and "a=" gives an empty value, not
    // nothing.
    return KeyValue { word.substr(0, equals), word.substr(equals + 1) };
}
