#include "tolvo-editor/imports/map_names.h"

#include "arena-format/text/code_points.h"
#include "arena-format/text/upper_case.h"

namespace editor {

std::string map_display_name(std::string_view name)
{
    for (const auto& [map, title] : official_maps)
        if (map == name)
            return std::string(title);
    const auto underscore = name.find('_');
    const std::string_view part = underscore == std::string_view::npos ? name : name.substr(underscore + 1);
    if (part.empty())
        return std::string(name);
    // The first character by its full upper-case form, which can be several ("ß" gives "SS"). A name is a file's
    // name and need not be UTF-8: a byte that starts no character (read as U+FFFD, which has no case) stays.
    const ::arena::text::CodePoint first = ::arena::text::code_point_at(part, 0);
    std::string title;
    if (first.value == U'\uFFFD')
        title = part.substr(0, first.length);
    else
        ::arena::text::append_upper_case(first.value, title);
    title += part.substr(first.length);
    return title;
}

} // namespace editor
