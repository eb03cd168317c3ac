#pragma once
// The values a Fluent message is formatted with: numbers and strings, and the named argument set of one call.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace i18n::fluent {

struct FluentNumber {
    double value = 0;
    // Fraction digits to show at least, padding with zeros; set by number literals such as 1.50.
    std::optional<std::uint32_t> minimum_fraction_digits;
};

using FluentValue = std::variant<std::string, FluentNumber>;

// Named values of one formatting call. Setting a name again replaces its value.
class FluentArgs {
public:
    void set(std::string_view name, FluentValue value);
    // nullptr when the name was not set.
    const FluentValue* get(std::string_view name) const;
    bool empty() const { return values_.empty(); }

private:
    // A handful of arguments per call: a flat list beats a hash map.
    std::vector<std::pair<std::string, FluentValue>> values_;
};

} // namespace i18n::fluent

namespace i18n::fluent {

// The shortest decimal text that reads back as the same double, never in exponent form ("2.5", "1234", "0.1",
// "-0"); nullopt for infinities and NaN.
std::optional<std::string> shortest_decimal(double value);

// The runtime's own display of a number, used when no number hook is set or the hook declines: the shortest text
// padded with zeros to the minimum fraction digits (at most 32,767 of them); "NaN", "∞" or "-∞" when not finite.
std::string display_number(const FluentNumber& number);

} // namespace i18n::fluent
