#include "tolvo-editor/imports/map_names.h"

#include <algorithm>

namespace editor {

namespace {

// The upper case of the UTF-8 character at the start of `text` and its length in bytes. ASCII by the plain rule,
// "ß" as "SS", the Latin-1 letters à to þ (but ÷) by their capitals; any other character stays as it is.
std::pair<std::string, std::size_t> upper_first(std::string_view text)
{
    const auto b0 = static_cast<unsigned char>(text[0]);
    if (b0 < 0x80) {
        const char c = static_cast<char>(b0 >= 'a' && b0 <= 'z' ? b0 - 'a' + 'A' : b0);
        return {std::string(1, c), 1};
    }
    std::size_t length = b0 >= 0xf0 ? 4 : b0 >= 0xe0 ? 3 : b0 >= 0xc0 ? 2 : 1;
    length = std::min(length, text.size());
    if (b0 == 0xc3 && length == 2) {
        const auto b1 = static_cast<unsigned char>(text[1]);
        if (b1 == 0x9f)
            return {"SS", 2};
        if (b1 >= 0xa0 && b1 <= 0xbe && b1 != 0xb7)
            return {std::string{static_cast<char>(0xc3), static_cast<char>(b1 - 0x20)}, 2};
    }
    return {std::string(text.substr(0, length)), length};
}

} // namespace

std::string map_display_name(std::string_view name)
{
    for (const auto& [map, title] : official_maps)
        if (map == name)
            return std::string(title);
    const auto underscore = name.find('_');
    const std::string_view part = underscore == std::string_view::npos ? name : name.substr(underscore + 1);
    if (part.empty())
        return std::string(name);
    auto [first, length] = upper_first(part);
    return first + std::string(part.substr(length));
}

} // namespace editor
