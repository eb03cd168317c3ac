/*
 * Compares the media type in a request's first Content-Type with one fixed lower-case name.
 */
#include "web/json_request.h"

#include "web/header_text.h"

#include "base/white_space.h"

#include <algorithm>
#include <cctype>

bool web::is_json_request(const Headers& headers)
{
    auto value = header_text(headers, "content-type");
    if (!value)
        return false;
    // Without a ";" the count is npos and the whole value stays; "Application/JSON ;
    // charset=utf-8" is cut to "Application/JSON".
    std::string_view type = base::trim_white_space(std::string_view(*value).substr(0, value->find(';')));
    constexpr std::string_view json = "application/json";
    return std::equal(type.begin(), type.end(), json.begin(), json.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == b;
    });
}
