/*
 * Converts between revision numbers and entity tags. Writing gives one strong form; reading is
 * lenient and peels off weak marks and quotes before it parses the number.
 */
#include "contract/client/conditional.h"

#include <algorithm>
#include <charconv>

std::string contract::client::quoted_revision(std::int32_t revision)
{
    return "\"" + std::to_string(revision) + "\"";
}

std::optional<std::int32_t> contract::client::revision_from_etag(std::string_view tag)
{
    while (tag.starts_with("W/"))
        tag.remove_prefix(2);
    while (tag.starts_with('"'))
        tag.remove_prefix(1);
    while (tag.ends_with('"'))
        tag.remove_suffix(1);
    bool negative = false;
    if (!tag.empty() && (tag.front() == '+' || tag.front() == '-')) {
        negative = tag.front() == '-';
        tag.remove_prefix(1);
    }
    // With one sign already removed, a second one as in "+-5" is refused here, and so is a lone
    // sign, which leaves the tag empty.
    if (tag.empty() || !std::all_of(tag.begin(), tag.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    // Read with the sign so that -2147483648 fits.
    std::string digits = (negative ? "-" : "") + std::string(tag);
    std::int32_t revision = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), revision);
    // A number beyond 32 bits, such as 2147483648, gives an out-of-range error here.
    if (error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return revision;
}
