/*
 * Decides whether a request declares a JSON body, from the media type in its content-type header
 * alone; a request without that header counts as not JSON.
 */
#include "core/web/json_request.h"

#include "core/web/header_text.h"

#include <algorithm>
#include <cctype>

namespace {

std::string_view trim(std::string_view text)
{
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace

bool web::is_json_request(const Headers& headers)
{
    auto value = header_text(headers, "content-type");
    if (!value)
        return false;
    // Without a semicolon, find gives npos and substr keeps the whole value.
    std::string_view type = trim(std::string_view(*value).substr(0, value->find(';')));
    constexpr std::string_view json = "application/json";
    return std::equal(type.begin(), type.end(), json.begin(), json.end(), [](char a, char b) {
        // Only the header's side is lowered, so the literal must stay in lower case.
        return std::tolower(static_cast<unsigned char>(a)) == b;
    });
}
