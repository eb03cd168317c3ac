#pragma once
// The decimal digits of a double's magnitude in scientific form, which the number texts of messages and of the
// revision lay out in their own ways.
#include <optional>
#include <string>

namespace arena::text {

struct DecimalDigits {
    // The significant digits d1 d2 ..., without a point.
    std::string digits;
    // The value is d1.d2... times 10 to this power.
    int exponent = 0;
};

// The digits of |value| (finite, not zero): the shortest that read back as the same double, or, with `significant`,
// that many digits correctly rounded from the double's exact value.
DecimalDigits decimal_digits(double value, std::optional<int> significant = std::nullopt);

} // namespace arena::text
