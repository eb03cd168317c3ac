#pragma once
// HTTP request methods as the router tells them apart; methods it has no name for are kept as Other.
#include <cstdint>
#include <string_view>

namespace web {

enum class Method : std::uint8_t { Get, Head, Post, Put, Delete, Patch, Options, Connect, Trace, Other };

// The method's token ("GET", "POST", ...); "OTHER" for Other.
std::string_view method_name(Method method);

// The method for an exact, case-sensitive token; Other for anything else.
Method method_from_name(std::string_view name);

} // namespace web
