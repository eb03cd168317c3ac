/*
 * Turns text into JSON values on the way in and values into answers on the way out, with typed
 * lookups between the two. A lookup finds a member by name and then checks its kind, so a missing
 * member and one of the wrong kind look the same to the caller. The pointers handed back reach
 * into the object passed in and last no longer than it does.
 */
#include "tools/devapi/json_access.h"

#include "base/json/parse.h"
#include "base/json/writer.h"

base::Result<base::json::Value, std::string> devapi::parse_json(std::string_view text)
{
    auto document = base::json::parse(text);
    if (!document)
        return base::unexpected(document.error().to_string());
    // Reading the tree into a value can fail on its own after a successful parse; both failures
    // reach the caller as plain text.
    auto value = base::json::read_json_value(document->root());
    if (!value)
        return base::unexpected(value.error().message);
    return std::move(*value);
}

devapi::Response devapi::json_response(unsigned status, const base::json::Value& value)
{
    // If writing fails, the caller's status is dropped: even a 200 becomes a 500 with a plain-text
    // body.
    auto text = base::json::to_text(value);
    if (!text)
        return text_response(500, "text/plain; charset=utf-8", text.error().to_string());
    return text_response(status, "application/json", std::move(*text));
}

const std::string* devapi::text_member(const base::json::Object& object, std::string_view name)
{
    const auto* value = object.find(name);
    return value ? value->get_if<std::string>() : nullptr;
}

const base::json::Object* devapi::object_member(const base::json::Object& object, std::string_view name)
{
    const auto* value = object.find(name);
    return value ? value->get_if<base::json::Object>() : nullptr;
}

const base::json::Array* devapi::array_member(const base::json::Object& object, std::string_view name)
{
    const auto* value = object.find(name);
    return value ? value->get_if<base::json::Array>() : nullptr;
}

std::optional<bool> devapi::bool_member(const base::json::Object& object, std::string_view name)
{
    const auto* value = object.find(name);
    // Absence stays apart from false: a member holding false gives an engaged optional, so test
    // the optional before its value.
    if (!value || !value->is<bool>())
        return std::nullopt;
    return *value->get_if<bool>();
}

std::optional<std::int64_t> devapi::integer_member(const base::json::Object& object, std::string_view name)
{
    const auto* value = object.find(name);
    if (!value)
        return std::nullopt;
    // The bound keeps the cast from wrapping to a negative number: 9223372036854775807 passes,
    // while 9223372036854775808 falls through both tests and gives none.
    if (const auto* u = value->get_if<std::uint64_t>(); u && *u <= static_cast<std::uint64_t>(INT64_MAX))
        return static_cast<std::int64_t>(*u);
    if (const auto* i = value->get_if<std::int64_t>())
        return *i;
    return std::nullopt;
}

std::vector<std::string> devapi::text_list(const base::json::Object& object, std::string_view name)
{
    std::vector<std::string> texts;
    if (const auto* array = array_member(object, name)) {
        for (const auto& element : *array) {
            if (const auto* text = element.get_if<std::string>())
                texts.push_back(*text);
        }
    }
    return texts;
}

base::json::Array devapi::text_array(const std::vector<std::string>& texts)
{
    base::json::Array array;
    for (const auto& text : texts)
        array.emplace_back(text);
    return array;
}

void devapi::take_down_for_changes(base::json::Object& row)
{
    // Each step works whether or not the member is there, so a second call changes nothing more.
    row.insert_or_assign("visibility", "private");
    row.erase("published_at");
    row.insert_or_assign("changes_required", true);
}
