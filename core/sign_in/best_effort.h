#pragma once
// Web service calls whose failure never stops the route that makes them (saving the account language, ending the
// session at the service): the local effect happens whatever the service answers.
#include "contract/api_error.h"

#include <string_view>

namespace routes {

// Logs a failed best-effort call as a warning, `event` followed by the error's text; a refusal with 401 is dropped
// without a log line, since the next page that asks the service meets the expired session itself.
void report_best_effort_failure(const contract::ApiError& error, std::string_view event);

} // namespace routes
