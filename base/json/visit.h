#pragma once
// Offering a value to a typed reader in the one form that fits its kind: unit (null), boolean, unsigned integer,
// signed integer or double (numbers by the number rule), text, sequence or map. A reader has an expected text and an
// operation for each form it accepts; every other form is refused with "invalid type: <found>, expected <expected>".
//
//     struct TrueOrText {
//         using result_type = Result<Choice, RawError>;
//         std::string_view expected() const { return "true or a string"; }
//         Result<Choice, RawError> boolean(bool value, const RawValue& raw) const { ... }
//         Result<Choice, RawError> text(std::string_view text, const RawValue& raw) const { ... }
//     };
//     auto choice = base::json::visit_value(value, TrueOrText{});
//
// Operations (each also gets the raw value, for errors placed at it): unit, boolean(bool), unsigned_integer
// (std::uint64_t), signed_integer(std::int64_t), floating(double), text(std::string_view) and sequence(ElementWalk&).
// After a sequence operation succeeds, elements it left untaken fail with "invalid length <count>, expected fewer
// elements". An object is refused as "map".
#include "base/json/number.h"
#include "base/json/raw_error.h"
#include "base/json/raw_value.h"
#include "base/json/walk.h"
#include "base/result.h"

#include <cstdint>
#include <string_view>
#include <variant>

namespace base::json {

namespace detail {

// A successful read that left elements of its walk untaken fails.
template <typename Walk, typename Result> Result all_taken(const Walk& walk, Result read)
{
    if (!read)
        return read;
    if (auto finished = walk.finish(); !finished)
        return base::unexpected(finished.release_error());
    return read;
}

} // namespace detail

// The reader's result for `value` (of the reader's result_type, a Result<T, RawError>).
template <typename Reader> typename Reader::result_type visit_value(const RawValue& value, const Reader& reader)
{
    switch (value.kind()) {
    case RawKind::null:
        if constexpr (requires { reader.unit(value); })
            return reader.unit(value);
        break;
    case RawKind::boolean:
        if constexpr (requires { reader.boolean(true, value); })
            return reader.boolean(value.boolean(), value);
        break;
    case RawKind::number: {
        NumberValue number = classify_number(value.number_text());
        if (const auto* u = std::get_if<std::uint64_t>(&number)) {
            if constexpr (requires { reader.unsigned_integer(*u, value); })
                return reader.unsigned_integer(*u, value);
        } else if (const auto* i = std::get_if<std::int64_t>(&number)) {
            if constexpr (requires { reader.signed_integer(*i, value); })
                return reader.signed_integer(*i, value);
        } else if constexpr (requires { reader.floating(0.0, value); }) {
            return reader.floating(std::get<double>(number), value);
        }
        break;
    }
    case RawKind::string:
        if constexpr (requires { reader.text(std::string_view(), value); })
            return reader.text(value.string(), value);
        break;
    case RawKind::array:
        if constexpr (requires(ElementWalk & walk) { reader.sequence(walk, value); }) {
            ElementWalk walk(value);
            return detail::all_taken(walk, reader.sequence(walk, value));
        }
        break;
    case RawKind::object:
        break;
    }
    return base::unexpected(RawError::invalid_type(value, reader.expected()));
}

} // namespace base::json
