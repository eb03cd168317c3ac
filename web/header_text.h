#pragma once
// Header values read as text: only values of visible ASCII and tabs are trusted, anything else counts as absent.
#include "web/headers.h"

#include <optional>
#include <ranges>
#include <string>
#include <string_view>

namespace web {

// A copy of the first value of the header when it is text (bytes 0x20-0x7E and tab; an empty value gives the
// empty text); nothing when it is missing or holds any other byte.
std::optional<std::string> header_text(const Headers& headers, std::string_view name);

// The same for the header fields of an answer the launcher fetched from another host (the replay host's ETag,
// Last-Modified and Content-Range), given as any list of fields with a `name` and a `value`, whose names are compared
// without regard to letter case.
template <std::ranges::input_range Fields>
    requires requires(const std::ranges::range_value_t<Fields>& field) {
        { field.name } -> std::convertible_to<std::string_view>;
        { field.value } -> std::convertible_to<std::string_view>;
    }
std::optional<std::string> header_text(const Fields& fields, std::string_view name)
{
    for (const auto& field : fields) {
        if (header_name_equals(field.name, name))
            return is_header_text(field.value) ? std::optional<std::string>(field.value) : std::nullopt;
    }
    return std::nullopt;
}

// The request's "x-request-id" by the same rule.
std::optional<std::string> request_id(const Headers& headers);

} // namespace web
