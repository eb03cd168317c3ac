#pragma once
// The way to the launcher's update page.
#include "core/web/response.h"

#include <string_view>

namespace routes::update {

// 303 to "/update?next=<path>", the path form-encoded.
web::Response redirect_to_update(std::string_view path);

} // namespace routes::update
