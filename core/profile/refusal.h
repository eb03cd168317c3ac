#pragma once
// Picking out the refusals of the web service that an account page answers itself (with a flash or its form
// again) from the failures that become the error page.
#include "contract/api_error.h"

#include <cstdint>
#include <initializer_list>

namespace routes::account {

// The service's answer when the call failed with one of the statuses, else null (other statuses, transport
// failures, unreadable answers).
const contract::ApiError::Api* refusal(const contract::ApiError& error, std::initializer_list<std::uint16_t> statuses);

} // namespace routes::account
