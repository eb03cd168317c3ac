#pragma once
// Reading and writing the stand-in's JSON: fixture files and request bodies into values, members picked out of
// objects by name and kind, and values written back as answer bodies.
#include "tools/devapi/message.h"

#include "base/json/value.h"
#include "base/result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace devapi {

// The value of a whole JSON text (duplicate member names refused), or the parser's message with its position.
base::Result<base::json::Value, std::string> parse_json(std::string_view text);

// Compact JSON text. Values here come from parsed text or from the stand-in's own ASCII, so the writer has
// nothing to refuse; should it refuse anyway, the answer is a 500 with its message.
Response json_response(unsigned status, const base::json::Value& value);

// Members by name and kind; null when the member is missing or of another kind.
const std::string* text_member(const base::json::Object& object, std::string_view name);
const base::json::Object* object_member(const base::json::Object& object, std::string_view name);
const base::json::Array* array_member(const base::json::Object& object, std::string_view name);
std::optional<bool> bool_member(const base::json::Object& object, std::string_view name);
// A published row (an arena's or a set's summary) as staff leave it when they take it down and ask for changes:
// private, without its publication time, and refused publication until a new revision comes.
void take_down_for_changes(base::json::Object& row);
// An integer member (held unsigned or negative); none for other kinds and for doubles.
std::optional<std::int64_t> integer_member(const base::json::Object& object, std::string_view name);

// The strings of an array member, in order, other elements skipped; empty when there is no such array.
std::vector<std::string> text_list(const base::json::Object& object, std::string_view name);

// A JSON array of strings.
base::json::Array text_array(const std::vector<std::string>& texts);

} // namespace devapi
