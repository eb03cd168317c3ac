#pragma once
// Turning an answer into the caller's record or an ApiError: a 2xx body is read whole as the expected record, any
// other status as the service's problem body with its Retry-After seconds.
#include "contract/client/transport.h"
#include "contract/api_error.h"
#include "contract/json_readers.h"
#include "base/json/from_text.h"
#include "base/json/readers.h"
#include "base/json/value.h"
#include "base/result.h"

#include <string_view>
#include <type_traits>
#include <vector>

namespace contract::client {

namespace detail {

// The reader of an answer record: read_json of the record's own namespace, found by argument-dependent lookup (an
// answer that is a list has a reader there too, with the list's limit); a free JSON value takes anything.
template <typename T>
base::Result<T, base::json::RawError> read_answer_value(const base::json::RawValue& value)
{
    if constexpr (std::is_same_v<T, base::json::Value>) {
        return base::json::read_json_value(value);
    } else {
        return read_json(value, std::type_identity<T>{});
    }
}

// Answers nest at most 127 arrays and objects deep; names given twice go to the record readers, which refuse the
// ones they know.
inline constexpr base::json::ParseOptions answer_options{.max_depth = 127,
                                                         .duplicates = base::json::DuplicateNames::allow};

} // namespace detail

// The whole body read as one T with only white space around it; a failure is Transport with the reading error and
// where it stopped.
template <typename T>
base::Result<T, ApiError> decode_body(std::string_view body)
{
    auto value = base::json::from_text(body, detail::answer_options, &detail::read_answer_value<T>);
    contract::detail::end_text_runs();
    if (!value)
        return base::unexpected(decode_error(value.error().to_string()));
    return value.release_value();
}

// The ApiError of an answer outside 200-299: Api with the answer's status, its problem body and the Retry-After
// seconds, or UnexpectedStatus when the body is not a problem. Never fails.
ApiError read_api_error(const Response& response);

// A 2xx answer's body as a T (its Content-Type is not looked at; an empty body fails like any other text that is
// not a T), anything else read_api_error.
template <typename T>
base::Result<T, ApiError> decode_json(const Response& response)
{
    if (response.status < 200 || response.status > 299)
        return base::unexpected(read_api_error(response));
    return decode_body<T>(response.body);
}

// Sends once and decodes the answer as a T.
template <typename T>
base::Result<T, ApiError> send_json(const Request& request)
{
    auto response = TRY(send(request));
    auto turn = TRY(wait_for_reading(request, response));
    return decode_json<T>(response);
}

// Sends once; any 2xx answer is success and its body is not kept.
base::Result<void, ApiError> send_empty(const Request& request);

} // namespace contract::client
