#pragma once
// How often a piece of markup or text stands in a rendered page, for the page tests that count rows, notes and marks.
#include <cstddef>
#include <string>
#include <string_view>

namespace test {

// Occurrences of `part` in `text` that do not overlap.
inline std::size_t count(const std::string& text, std::string_view part)
{
    std::size_t found = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++found;
    return found;
}

} // namespace test
