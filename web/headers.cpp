/*
 * Keeps fields in the order they were added and finds them by linear scan. Lookup and replacement
 * both match names through header_name_equals, so they agree on what is the same name. Adding and
 * setting store values unchecked; the two value tests are separate calls.
 */
#include "web/headers.h"

#include "base/ascii.h"

#include <algorithm>

bool web::header_name_equals(std::string_view a, std::string_view b)
{
    return base::ascii_iequals(a, b);
}

bool web::is_header_text(std::string_view value)
{
    return std::all_of(value.begin(), value.end(), [](char c) {
        auto byte = static_cast<unsigned char>(c);
        return byte == '\t' || (byte >= 0x20 && byte <= 0x7E);
    });
}

bool web::is_safe_header_value(std::string_view value)
{
    // Bytes of 0x80 and above are allowed (UTF-8 in a header is the peer's problem, not a splitting risk); every
    // control character but the tab is not.
    return std::none_of(value.begin(), value.end(), [](char c) {
        // A signed char of 0x80 or above would be negative and count as a control character
        // without this cast.
        auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && byte != '\t') || byte == 0x7F;
    });
}

void web::Headers::add(std::string name, std::string value)
{
    fields_.emplace_back(std::move(name), std::move(value));
}

void web::Headers::set(std::string_view name, std::string value)
{
    auto first = std::find_if(fields_.begin(), fields_.end(),
                              [&](const Field& f) { return header_name_equals(f.first, name); });
    if (first == fields_.end()) {
        fields_.emplace_back(std::string(name), std::move(value));
        return;
    }
    first->second = std::move(value);
    // Only later matches go: setting x to 9 in X=1, Y=2, x=3 leaves X=9, Y=2, with the first
    // spelling kept.
    auto rest = std::remove_if(std::next(first), fields_.end(),
                               [&](const Field& f) { return header_name_equals(f.first, name); });
    fields_.erase(rest, fields_.end());
}

// The view points into the stored field, so a later add or set can leave it dangling.
std::optional<std::string_view> web::Headers::get(std::string_view name) const
{
    for (const auto& [n, v] : fields_) {
        if (header_name_equals(n, name))
            return std::string_view(v);
    }
    return std::nullopt;
}

std::vector<std::string_view> web::Headers::get_all(std::string_view name) const
{
    std::vector<std::string_view> values;
    for (const auto& [n, v] : fields_) {
        if (header_name_equals(n, name))
            values.emplace_back(v);
    }
    return values;
}
