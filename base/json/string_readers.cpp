/*
 * Turns a raw JSON value into a timestamp, UUID or date by the same steps: refuse a value that is
 * not a string, give the text to the type's parser, and place a parser's failure at the value's
 * offset.
 */
#include "base/json/string_readers.h"

base::Result<base::Timestamp, base::json::RawError> base::json::read_timestamp(const RawValue& value)
{
    if (!value.is_string())
        return base::unexpected(RawError::invalid_type(value, "an RFC 3339 formatted date and time string"));
    auto time = parse_rfc3339(value.string());
    if (!time)
        return base::unexpected(RawError::custom(time.error().to_string()).at(value.offset()));
    return *time;
}

base::Result<base::Uuid, base::json::RawError> base::json::read_uuid(const RawValue& value)
{
    if (!value.is_string())
        return base::unexpected(RawError::invalid_type(value, "a UUID string"));
    auto uuid = Uuid::parse(value.string());
    if (!uuid)
        return base::unexpected(RawError::custom(uuid.error().to_string()).at(value.offset()));
    return *uuid;
}

base::Result<base::Date, base::json::RawError> base::json::read_calendar_date(const RawValue& value)
{
    constexpr std::string_view expected = "a formatted date string";
    if (!value.is_string())
        return base::unexpected(RawError::invalid_type(value, expected));
    auto date = Date::parse(value.string(), DateDigits::OneOrTwo);
    // The parser's own error is dropped: the message shows the text found beside the same
    // expectation that a value of the wrong kind gets.
    if (!date)
        return base::unexpected(RawError::invalid_value(found_string(value.string()), expected).at(value.offset()));
    return *date;
}
