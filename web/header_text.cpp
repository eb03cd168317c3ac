/*
 * Copies a header's first value out of the list only when it is text, so the result outlives the
 * list.
 */
#include "web/header_text.h"

std::optional<std::string> web::header_text(const Headers& headers, std::string_view name)
{
    auto value = headers.get(name);
    if (!value || !is_header_text(*value))
        return std::nullopt;
    return std::string(*value);
}

std::optional<std::string> web::request_id(const Headers& headers)
{
    return header_text(headers, "x-request-id");
}
