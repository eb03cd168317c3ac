#pragma once
// The number text with at most a given number of decimals that problem and warning texts use.
#include <cstddef>
#include <string>

namespace arena::net {

// `value` rounded half up on its 15 significant digits to `decimals` decimals, trailing zeros dropped: (2.5, 0)
// gives "3", (9.96, 1) "10", (0.0006, 3) "0.001", (-0.04, 1) "-0". "NaN", "Infinity" and "-Infinity" for values
// that are not finite; "0" or "-0" for zeros.
std::string decimal_text(double value, std::size_t decimals);

} // namespace arena::net
