#pragma once
// The titles the editor shows for map names.
#include <string>
#include <string_view>

namespace editor {

// "Mirage", "Dust II", ... for the nine official maps; any other name gives the part after its first "_" (the whole
// name without one) with its first character upper-cased.
std::string map_display_name(std::string_view map);

} // namespace editor
