/*
 * One table serves the lookups in both directions, each a scan from its first row.
 */
#include "web/method.h"

#include <array>
#include <utility>

namespace {

constexpr std::array<std::pair<web::Method, std::string_view>, 9> names = {{
    {web::Method::Get, "GET"},
    {web::Method::Head, "HEAD"},
    {web::Method::Post, "POST"},
    {web::Method::Put, "PUT"},
    {web::Method::Delete, "DELETE"},
    {web::Method::Patch, "PATCH"},
    {web::Method::Options, "OPTIONS"},
    {web::Method::Connect, "CONNECT"},
    {web::Method::Trace, "TRACE"},
}};

} // namespace

std::string_view web::method_name(Method method)
{
    for (const auto& [m, name] : names) {
        if (m == method)
            return name;
    }
    // Other has no row and so ends here. The token "OTHER" matches no row either, so
    // method_from_name turns it back into Other.
    return "OTHER";
}

web::Method web::method_from_name(std::string_view name)
{
    for (const auto& [m, text] : names) {
        if (text == name)
            return m;
    }
    return Method::Other;
}
