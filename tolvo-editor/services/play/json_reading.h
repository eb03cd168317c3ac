#pragma once
// Small readers of the JSON values the game-server link passes around, beside the arena accessors of ::arena::json:
// a text member as an owned text, any JSON number as a double, and a text without its blanks around it.
#include "arena-format/json/access.h"

#include "base/json/value.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace editor::play {

inline std::string text_member(const base::json::Value& value, std::string_view name)
{
    return std::string(::arena::json::str_field(value, name));
}

// A JSON number of any kind; none for a missing value or another type.
using ::arena::json::number_of;

} // namespace editor::play
