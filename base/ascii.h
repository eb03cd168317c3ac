#pragma once
// ASCII letter case and ASCII white space, for the words of protocols, file names, keys and commands, whose letters
// are ASCII by definition. Only the letters A to Z and a to z change case or compare without it; every other byte
// (UTF-8 included) stays itself, whatever locale the process runs in, which std::tolower does not promise. Text
// that people type and that is only trimmed uses base::trim_white_space (Unicode white space) in base/white_space.h.
#include <string>
#include <string_view>

namespace base {

// The six bytes that std::isspace takes for white space in the "C" locale.
inline constexpr std::string_view ascii_white_space = " \t\n\v\f\r";
// The white space of HTTP's header grammar (OWS): space and horizontal tab.
inline constexpr std::string_view spaces_and_tabs = " \t";

constexpr char ascii_lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr char ascii_upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// A copy of `text` with A to Z lowered (a to z raised).
std::string ascii_lower(std::string_view text);
std::string ascii_upper(std::string_view text);

// Comparisons in which an ASCII letter equals its other case; no other bytes do.
bool ascii_iequals(std::string_view a, std::string_view b);
bool ascii_istarts_with(std::string_view text, std::string_view prefix);
bool ascii_iends_with(std::string_view text, std::string_view suffix);
// True when `needle` occurs in `text` (an empty needle always does).
bool ascii_icontains(std::string_view text, std::string_view needle);

constexpr bool is_ascii_white_space(char c)
{
    return ascii_white_space.find(c) != std::string_view::npos;
}

// `text` without the bytes of `bytes` at the start, at the end, or at both ends. The default is ASCII white space;
// callers that trim only some of it (a header value's spaces and tabs, a line's spaces) name those bytes.
std::string_view trim_ascii_start(std::string_view text, std::string_view bytes = ascii_white_space);
std::string_view trim_ascii_end(std::string_view text, std::string_view bytes = ascii_white_space);
std::string_view trim_ascii(std::string_view text, std::string_view bytes = ascii_white_space);
// `text` without `start_bytes` at the start and `end_bytes` at the end: a line's spaces and tabs, and at its end
// also what remains of its line break (" \t", " \t\r").
std::string_view trim_ascii(std::string_view text, std::string_view start_bytes, std::string_view end_bytes);

// True when `text` is empty or holds only bytes of `bytes`.
bool is_ascii_blank(std::string_view text, std::string_view bytes = ascii_white_space);

} // namespace base
