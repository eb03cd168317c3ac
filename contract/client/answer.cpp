#include "contract/client/answer.h"

#include "contract/client/header_values.h"
#include "contract/problem.h"

contract::ApiError contract::client::read_api_error(const Response& response)
{
    auto retry_after = client::retry_after(response);
    auto problem = decode_body<Problem>(response.body);
    if (!problem)
        return ApiError::UnexpectedStatus{response.status};
    return ApiError::Api{response.status, problem.release_value(), retry_after};
}

base::Result<void, contract::ApiError> contract::client::send_empty(const Request& request)
{
    auto response = TRY(send(request, BodyUse::skip_on_success));
    if (response.status < 200 || response.status > 299)
        return base::unexpected(read_api_error(response));
    return {};
}
