#include "core/matches/download/content_range.h"

namespace {

std::optional<std::uint64_t> read_number(std::string_view text)
{
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        auto digit = static_cast<std::uint64_t>(c - '0');
        if (value > (UINT64_MAX - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

} // namespace

std::optional<matches::download::ContentRange> matches::download::parse_content_range(std::string_view value)
{
    constexpr std::string_view unit = "bytes ";
    if (!value.starts_with(unit))
        return std::nullopt;
    value.remove_prefix(unit.size());
    auto slash = value.find('/');
    if (slash == std::string_view::npos)
        return std::nullopt;
    std::string_view range = value.substr(0, slash);
    std::string_view complete_text = value.substr(slash + 1);
    ContentRange result;
    if (complete_text != "*") {
        auto complete = read_number(complete_text);
        if (!complete)
            return std::nullopt;
        result.complete = *complete;
    }
    auto dash = range.find('-');
    if (dash == std::string_view::npos)
        return std::nullopt;
    auto first = read_number(range.substr(0, dash));
    if (!first)
        return std::nullopt;
    result.first = *first;
    return result;
}
