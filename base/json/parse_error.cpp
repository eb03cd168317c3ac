/*
 * Turns a byte offset into a line and column and renders a parse error with that place.
 */
#include "base/json/parse_error.h"

#include <algorithm>
#include <fmt/format.h>

base::json::TextPosition base::json::text_position(std::string_view text, std::size_t offset)
{
    std::string_view before = text.substr(0, std::min(offset, text.size()));
    auto line_feeds = static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
    std::size_t last = before.rfind('\n');
    // For "ab\ncd" and offset 4 the last line feed is at 2, so the column is 4 - 2 = 2.
    std::size_t column = last == std::string_view::npos ? before.size() + 1 : before.size() - last;
    return { .line = line_feeds + 1, .column = column };
}

std::string base::json::ParseError::to_string() const
{
    if (!position)
        return message;
    return fmt::format("{} at line {} column {}", message, position->line, position->column);
}
