#pragma once
// Private to the variant edits: the member of a node to change in place (none when the node is no object or lacks
// it), and a JSON number read as a double with 0 for anything else.
#include "tolvo-editor/services/play/json_reading.h"

#include "base/json/value.h"

#include <string_view>

namespace editor::variants::detail {

inline base::json::Value* member(base::json::Value& object, std::string_view name)
{
    auto* members = object.get_if<base::json::Object>();
    return members ? members->find(name) : nullptr;
}

inline double number_or_zero(const base::json::Value* value) { return play::number_of(value).value_or(0); }

} // namespace editor::variants::detail
