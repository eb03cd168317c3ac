/*
 * Keeps named arguments in a flat list searched from the front, and turns doubles into decimal
 * text that does not depend on a locale, with display_number adding zero padding and the
 * non-finite names to what shortest_decimal yields.
 */
#include "i18n/fluent/value.h"

#include <algorithm>
#include <charconv>
#include <cmath>

void i18n::fluent::FluentArgs::set(std::string_view name, FluentValue value)
{
    for (auto& [existing, held] : values_) {
        if (existing == name) {
            held = std::move(value);
            return;
        }
    }
    values_.emplace_back(std::string(name), std::move(value));
}

// The pointer leads into the vector's storage, so setting a further name may reallocate the list
// and leave it dangling.
const i18n::fluent::FluentValue* i18n::fluent::FluentArgs::get(std::string_view name) const
{
    for (const auto& [existing, held] : values_) {
        if (existing == name)
            return &held;
    }
    return nullptr;
}

std::optional<std::string> i18n::fluent::shortest_decimal(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    // Fixed notation of the shortest round trip: at most 309 integer digits plus sign, or 17 significant digits
    // after up to 323 zeros.
    char buffer[400];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (ec != std::errc())
        return std::nullopt;
    return std::string(buffer, end);
}

std::string i18n::fluent::display_number(const FluentNumber& number)
{
    auto text = shortest_decimal(number.value);
    if (!text) {
        if (std::isnan(number.value))
            return "NaN";
        return number.value < 0 ? "-\u221E" : "\u221E";
    }
    std::uint32_t wanted = std::min<std::uint32_t>(number.minimum_fraction_digits.value_or(0), 32767);
    auto point = text->find('.');
    // "1.5" has its point at index 1 and size 3, so one fraction digit is present; a minimum of 2
    // then appends one zero and gives "1.50".
    std::size_t have = point == std::string::npos ? 0 : text->size() - point - 1;
    if (wanted > have) {
        if (point == std::string::npos)
            *text += '.';
        text->append(wanted - have, '0');
    }
    return *text;
}
