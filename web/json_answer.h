#pragma once
// The answer of a route that writes JSON for a page script: the JSON text as "application/json", or, when the
// writing failed, 500 with the writer's error as plain text.
#include "web/response.h"

#include "base/json/writer.h"
#include "base/result.h"

#include <string>

namespace web {

Response json_answer(base::Result<std::string, base::json::WriteError> json, unsigned status = 200);

} // namespace web
