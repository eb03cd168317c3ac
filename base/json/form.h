#pragma once
// Form bodies and query strings are lists of text pairs. Seen as an object of string members in pair order
// (repetitions kept), they are read with the same record tables as JSON; the readers here take the text of a
// member the way form fields are written. Errors render in the path form: "revision: invalid digit found in string".
#include "base/json/raw_error.h"
#include "base/json/raw_value.h"
#include "base/result.h"

#include <concepts>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <utility>

namespace base::json {

// An object whose members are the pairs in order, each value a string.
RawDocument string_object(std::span<const std::pair<std::string, std::string>> pairs);

namespace detail {

Result<std::uint64_t, RawError> read_form_unsigned(const RawValue& value, std::uint64_t max);

} // namespace detail

// A string of decimal digits with one optional leading '+' within T's range. Failures: "cannot parse integer from
// empty string"; "invalid digit found in string" (also a sign alone, or a '-'); "number too large to fit in target
// type". The first fault met from the left decides. A value that is not a string is refused with "a string".
template <std::unsigned_integral T>
requires(!std::same_as<T, bool>) Result<T, RawError> read_form_integer(const RawValue& value)
{
    auto read = detail::read_form_unsigned(value, std::numeric_limits<T>::max());
    if (!read)
        return base::unexpected(read.release_error());
    return static_cast<T>(*read);
}

// Exactly "true" or "false"; any other text fails with "provided string was not `true` or `false`".
Result<bool, RawError> read_form_bool(const RawValue& value);

} // namespace base::json
