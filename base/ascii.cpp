/*
 * Case-insensitive comparison and trimming built on the header's per-character functions. The
 * comparisons share one letter test and copy nothing; the trimming functions return views into the
 * caller's text, which must outlive them.
 */
#include "base/ascii.h"

#include <algorithm>

std::string base::ascii_lower(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = ascii_lower(c);
    return out;
}

std::string base::ascii_upper(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = ascii_upper(c);
    return out;
}

namespace {

bool same_letter(char a, char b)
{
    return base::ascii_lower(a) == base::ascii_lower(b);
}

} // namespace

bool base::ascii_iequals(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b, same_letter);
}

bool base::ascii_istarts_with(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && ascii_iequals(text.substr(0, prefix.size()), prefix);
}

bool base::ascii_iends_with(std::string_view text, std::string_view suffix)
{
    // The size test must come first: for a longer suffix the subtraction would wrap around and
    // substr would throw.
    return text.size() >= suffix.size() && ascii_iequals(text.substr(text.size() - suffix.size()), suffix);
}

bool base::ascii_icontains(std::string_view text, std::string_view needle)
{
    // An empty needle is found at the beginning, which in an empty text is also the end, hence the
    // separate test.
    return std::ranges::search(text, needle, same_letter).begin() != text.end() || needle.empty();
}

std::string_view base::trim_ascii_start(std::string_view text, std::string_view bytes)
{
    auto first = text.find_first_not_of(bytes);
    // When everything is trimmed, the result is an empty view at the end of `text`, still pointing
    // into it.
    return first == std::string_view::npos ? text.substr(text.size()) : text.substr(first);
}

std::string_view base::trim_ascii_end(std::string_view text, std::string_view bytes)
{
    auto last = text.find_last_not_of(bytes);
    // For "ab  " the last kept index is 1, so two bytes remain.
    return last == std::string_view::npos ? text.substr(0, 0) : text.substr(0, last + 1);
}

std::string_view base::trim_ascii(std::string_view text, std::string_view bytes)
{
    return trim_ascii_end(trim_ascii_start(text, bytes), bytes);
}

std::string_view base::trim_ascii(std::string_view text, std::string_view start_bytes, std::string_view end_bytes)
{
    return trim_ascii_end(trim_ascii_start(text, start_bytes), end_bytes);
}

bool base::is_ascii_blank(std::string_view text, std::string_view bytes)
{
    return text.find_first_not_of(bytes) == std::string_view::npos;
}
