#pragma once
// Whether a request declares a JSON body, as the endpoints that read one check before they read it.
#include "web/headers.h"

namespace web {

// True when the first Content-Type is "application/json" (letter case aside), parameters after ";" and white
// space around the type ignored. A missing value, one with a byte outside tab and visible ASCII, and any other type
// ("application/problem+json" too) give false.
bool is_json_request(const Headers& headers);

} // namespace web
