#include "tolvo-editor/imports/map_names.h"

#include "i18n/case_mapping.h"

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
    // name and need not be UTF-8: one that starts with no character stays as it is.
    return i18n::upper_first_character(part);
}

} // namespace editor
