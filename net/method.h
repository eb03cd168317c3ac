#pragma once
// The request methods the clients send.
#include <string_view>

namespace net {

enum class Method { get, post, put, patch, delete_ };

// "GET", "POST", "PUT", "PATCH", "DELETE".
std::string_view method_name(Method method);

} // namespace net
