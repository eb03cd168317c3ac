#pragma once
// How messages and the pretty text write a number.
#include <cstddef>
#include <string>
#include <string_view>

namespace arena::text {

// "NaN", "Infinity", "-Infinity", "0" and "-0" for those values; every other value in the revision's number form
// (arena-format/revision/canonical.h): 25, 0.05, 2.5, 1E+20.
std::string message_number(double value);
// Appends message_number(value) to `out`.
void append_message_number(double value, std::string& out);
// The length of the start of `text` that is message_number(value), told without writing it for the texts most
// documents hold: plain decimals of at most 15 significant digits, from 0.0001 up, without leading zeros, the zeros
// that end a fraction (and then its point) left off ("300.0", "1.50", "-0.0": "300", "1.5", "-0"). 0 for every other
// text, even one that is the value's form.
std::size_t message_number_prefix(std::string_view text, double value);

} // namespace arena::text
