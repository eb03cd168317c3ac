#pragma once
// How messages and the pretty text write a number.
#include <string>

namespace arena::text {

// "NaN", "Infinity", "-Infinity", "0" and "-0" for those values; every other value in the revision's number form
// (arena-format/revision/canonical.h): 25, 0.05, 2.5, 1E+20.
std::string message_number(double value);
// Appends message_number(value) to `out`.
void append_message_number(double value, std::string& out);

} // namespace arena::text
