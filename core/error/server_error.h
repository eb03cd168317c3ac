#pragma once
// Codes and message ids of server failures: log events carry the bare code, pages the message id.
#include "core/server/server_failure.h"

#include <optional>
#include <string>
#include <string_view>

namespace web::error {

// The stable code of the kind, such as "write_denied"; "offline" for a value outside the enumeration.
std::string_view server_error_code(server::ServerFailure failure);

// The kind whose stable code is `code`; nothing for a text that is no code.
std::optional<server::ServerFailure> server_failure_of_code(std::string_view code);

// "server-error-" followed by the code with every underscore turned into a dash.
std::string server_error_id(server::ServerFailure failure);

} // namespace web::error
