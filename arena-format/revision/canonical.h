#pragma once
// The canonical text of a JSON value, from which an arena's revision is taken, and its parts that other texts
// reuse: the string escaping, the number form and the order of names by UTF-16 code units.
#include "arena-format/writer_value.h"
#include "base/json/value.h"

#include <compare>
#include <functional>
#include <string>
#include <string_view>

namespace arena::revision {

// Appends the canonical text of `value`: no white space; every number as a double in number_text's form (one that
// is not finite as null, as it reads back from the writer's compact text); strings by write_string; object members
// other than "Name", "Color" and "Colour", sorted by utf16_order of their names, absent members left out.
void write_canonical(const WriterValue& value, std::string& out);
// The same, handing the text written so far to `spill` now and then (which takes what it wants of it and leaves
// `out` empty or as long as it likes), so that a large value's text need not be held whole to be digested.
using CanonicalSpill = std::function<void(std::string& out)>;
void write_canonical(const WriterValue& value, std::string& out, const CanonicalSpill& spill);
// The same for a general JSON value.
void write_canonical(const base::json::Value& value, std::string& out);

// Appends the text between quotation marks, escaped: \b \t \n \f \r and \\ as two characters; the quotation mark,
// '&', '\'', '+', '<', '>' and '`' as \u and four upper-case hexadecimal digits; other printable ASCII as it is;
// everything else as the \u escapes of its UTF-16 code units.
void write_string(std::string_view text, std::string& out);
// Whether write_string writes the character as it is: printable ASCII other than the quotation mark, the backslash
// and the characters it escapes.
constexpr bool is_plain(char c)
{
    return c >= 0x20 && c <= 0x7E && c != '"' && c != '&' && c != '\'' && c != '+' && c != '<' && c != '>' && c != '`'
        && c != '\\';
}
// Whether write_string writes every character of `text` as it is, between its quotes. Known at compile time for the
// member names of the record tables.
constexpr bool is_plain_text(std::string_view text)
{
    // A plain loop: through std::all_of each character was a call of is_plain by its address, and this runs for every
    // member name and string of the pretty text.
    for (char c : text) {
        if (!is_plain(c))
            return false;
    }
    return true;
}

// The number form of a finite double: "0" for either zero; else the shortest round-trip digits, written plain for
// decimal exponents -4 to 16 ("0.0001", "123.45", "1500") and otherwise as d.ddd, "E", sign and at least two
// exponent digits ("1E+17", "1.5E-07"); "-" in front of negative values. A value that is not finite gives "NaN",
// "Infinity" or "-Infinity".
std::string number_text(double value);
// Appends number_text(value) to `out`.
void append_number_text(double value, std::string& out);

// Compares two texts by their UTF-16 code units as unsigned numbers; a prefix comes first.
std::strong_ordering utf16_order(std::string_view a, std::string_view b);

} // namespace arena::revision
