#pragma once
// Markdown tables of any size, for the tests of what a render makes of them.
#include <cstddef>
#include <string>
#include <string_view>

namespace content_test {

// A header of `columns` cells, its delimiter row, then `rows` rows of `columns` cells, each cell `cell`.
inline std::string table(std::size_t rows, std::size_t columns, std::string_view cell)
{
    std::string row;
    for (std::size_t c = 0; c < columns; ++c) {
        row += '|';
        row += cell;
    }
    row += "|\n";
    std::string text = row;
    for (std::size_t c = 0; c < columns; ++c)
        text += "|-";
    text += "|\n";
    text.reserve(text.size() + rows * row.size());
    for (std::size_t r = 0; r < rows; ++r)
        text += row;
    return text;
}

// A header of `columns` cells, then `rows` rows of one letter each: every row is given a cell for every column,
// so two bytes a row make `columns` cells.
inline std::string table_of_short_rows(std::size_t rows, std::size_t columns)
{
    std::string text = table(0, columns, "h");
    text.reserve(text.size() + rows * 2);
    for (std::size_t r = 0; r < rows; ++r)
        text += "a\n";
    return text;
}

inline std::size_t count(std::string_view text, std::string_view part)
{
    std::size_t found = 0;
    for (auto at = text.find(part); at != std::string_view::npos; at = text.find(part, at + part.size()))
        ++found;
    return found;
}

} // namespace content_test
