/*
 * Builds the ApiError of a failed answer, keeping the service's own problem when the body can be
 * read as one.
 */
#include "contract/client/answer.h"

#include "net/header_values.h"
#include "contract/problem.h"

contract::ApiError contract::client::read_api_error(const Response& response)
{
    auto retry_after = net::retry_after(response);
    auto problem = decode_body<Problem>(response.body);
    // A body such as a proxy's HTML page ends here: only the status is kept, not the Retry-After
    // seconds.
    if (!problem)
        return ApiError::UnexpectedStatus{response.status};
    return ApiError::Api{response.status, problem.release_value(), retry_after};
}
