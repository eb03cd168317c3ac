/*
 * Judges a name by its bytes alone, without touching the file system.
 */
#include "web/path_segment.h"

#include <algorithm>

bool web::is_safe_file_segment(std::string_view segment)
{
    // The search refuses ".." inside a longer name too, such as "a..b".
    if (segment.empty() || segment == "." || segment == ".." || segment.find("..") != std::string_view::npos)
        return false;
    return std::none_of(segment.begin(), segment.end(), [](char c) {
        auto byte = static_cast<unsigned char>(c);
        return c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F;
    });
}
