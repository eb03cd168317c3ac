#pragma once
// How the web API's records are read from JSON: each record type T has an overload
// read_json(const base::json::RawValue&, std::type_identity<T>) in its own namespace, giving the record or the
// reading error of the first member that does not read.
#include "base/json/raw_error.h"
#include "base/json/raw_value.h"
#include "base/result.h"

#include <type_traits>

namespace contract {

template <typename T>
using ReadResult = base::Result<T, base::json::RawError>;

using JsonValue = base::json::RawValue;

} // namespace contract
