/*
 * Turns header fields into checked values. retry_after takes the field's text through header_text
 * and hands it to parse_retry_after, and a failure at either step gives an empty optional.
 */
#include "net/header_values.h"

#include "base/ascii.h"

#include <algorithm>
#include <charconv>

std::optional<std::string> net::header_text(const Response& response, std::string_view name)
{
    const std::string* value = response.header(name);
    if (value == nullptr)
        return std::nullopt;
    bool visible = std::all_of(value->begin(), value->end(), [](char c) {
        auto byte = static_cast<unsigned char>(c);
        return byte == '\t' || (byte >= 0x20 && byte <= 0x7E);
    });
    if (!visible)
        return std::nullopt;
    return *value;
}

std::optional<std::uint64_t> net::parse_retry_after(std::string_view value)
{
    value = base::trim_ascii(value, base::spaces_and_tabs);
    // Drops a single plus, so "+5" gives 5 while "++5" fails the digit check below.
    if (value.starts_with('+'))
        value.remove_prefix(1);
    // from_chars would take a "-" of its own; only digits may follow.
    if (value.empty() || !std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    std::uint64_t seconds = 0;
    auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), seconds);
    // Digits alone can still overflow: 18446744073709551616 passes the check above, but from_chars
    // reports it as out of range.
    if (error != std::errc() || end != value.data() + value.size())
        return std::nullopt;
    return seconds;
}

std::optional<std::uint64_t> net::retry_after(const Response& response)
{
    auto text = header_text(response, "Retry-After");
    if (!text)
        return std::nullopt;
    return parse_retry_after(*text);
}
