/*
 * Cuts the value at its first slash and the part before it at its first dash, giving none as soon
 * as a piece does not fit.
 */
#include "core/matches/download/content_range.h"

#include "base/decimal.h"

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
        auto complete = base::parse_decimal(complete_text);
        if (!complete)
            return std::nullopt;
        result.complete = *complete;
    }
    auto dash = range.find('-');
    if (dash == std::string_view::npos)
        return std::nullopt;
    auto first = base::parse_decimal(range.substr(0, dash));
    if (!first)
        return std::nullopt;
    result.first = *first;
    return result;
}
