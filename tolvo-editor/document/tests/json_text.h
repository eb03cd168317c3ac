#pragma once
// Small helpers of the document tests: a JSON text to a value and back to compact text.
#include "base/json/parse.h"
#include "base/json/value.h"
#include "base/json/writer.h"

#include <string>
#include <string_view>

namespace editor::test {

inline base::json::Value parse_value(std::string_view text)
{
    auto raw = base::json::parse(text).value();
    return base::json::read_json_value(raw.root()).value();
}

inline std::string text_of(const base::json::Value& value)
{
    return base::json::to_text(value).value();
}

} // namespace editor::test
