#pragma once
// Readers of values that JSON carries as strings: RFC 3339 date-times, UUIDs and calendar dates.
#include "base/date.h"
#include "base/json/raw_error.h"
#include "base/json/raw_value.h"
#include "base/result.h"
#include "base/time.h"
#include "base/uuid.h"

namespace base::json {

// A string holding an RFC 3339 date and time with "Z" or an offset below 24 hours, as the same instant in UTC. Text
// that does not parse fails with the date and time parser's own text; a value that is not a string with "invalid
// type: ..., expected an RFC 3339 formatted date and time string".
Result<Timestamp, RawError> read_timestamp(const RawValue& value);

// A string holding a UUID in any of its text forms (32 digits, 8-4-4-4-12, that in braces or behind "urn:uuid:"),
// digits in either case. Text that is no UUID fails with the UUID parser's text; a value that is not a string with
// "invalid type: ..., expected a UUID string".
Result<Uuid, RawError> read_uuid(const RawValue& value);

// A string holding a calendar date year-month-day (month and day of one or two digits). Another value, other text
// and a date that does not exist fail with the expectation "a formatted date string".
Result<Date, RawError> read_calendar_date(const RawValue& value);

} // namespace base::json
