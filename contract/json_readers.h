#pragma once
// The member readers that the web API's records share: identifiers, instants and dates in their text forms,
// fixed-width integers, coordinate triples, maps of message lists, and enumerations.
#include "base/date.h"
#include "base/json/enum_reader.h"
#include "base/json/raw_error.h"
#include "base/json/raw_value.h"
#include "base/json/readers.h"
#include "base/json/string_readers.h"
#include "base/result.h"
#include "base/time.h"
#include "base/uuid.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

namespace contract {

using base::json::RawError;
using base::json::RawValue;

using base::json::read_calendar_date;
using base::json::read_timestamp;
using base::json::read_uuid;

base::Result<std::uint16_t, RawError> read_unsigned_16(const RawValue& value);
base::Result<std::int16_t, RawError> read_signed_16(const RawValue& value);
base::Result<std::int64_t, RawError> read_signed_64(const RawValue& value);

// The longest name the service gives an account ("A display name has 2 to 32 characters"), and a Steam name too,
// in characters (Unicode scalar values).
inline constexpr std::size_t most_name_characters = 32;

// A person's name (a display name, a Steam name): text, cut after most_name_characters with a warning that says how
// long it was, since it is shown on every page.
base::Result<std::string, RawError> read_person_name(const RawValue& value);

// An array of exactly three numbers.
base::Result<std::array<double, 3>, RawError> read_float_triple(const RawValue& value);

// An object whose members each hold an array of strings. A name given twice takes the later list; the map
// iterates in byte order of the names.
base::Result<std::map<std::string, std::vector<std::string>>, RawError> read_string_list_map(const RawValue& value);

// A value read by the read_json overload of T's own namespace.
template <typename T>
base::Result<T, RawError> read_as(const RawValue& value)
{
    return read_json(value, std::type_identity<T>{});
}

// An array of T in order; the first element that fails fails the whole list.
template <typename T>
base::Result<std::vector<T>, RawError> read_list_of(const RawValue& value)
{
    return base::json::read_list(value, &read_as<T>);
}

// An enumeration of values without content, listed in the order of E's values. With a catch-all, every unknown
// name gives it; `names` must then list the catch-all's own word too.
template <typename E>
base::Result<E, RawError> read_enumeration(const RawValue& value, std::span<const base::json::EnumVariant> names,
                                           std::optional<E> catch_all = std::nullopt)
{
    return base::json::read_enum<E>(value, names, catch_all);
}

// As read_enumeration, but a non-negative integer also selects the value at that position; beyond the last
// position it gives the catch-all where there is one and fails otherwise.
base::Result<std::size_t, RawError> read_enumeration_index(const RawValue& value,
                                                           std::span<const base::json::EnumVariant> names,
                                                           std::optional<std::size_t> catch_all);

} // namespace contract
