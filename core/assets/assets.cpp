/*
 * Finds files embedded in the program and answers requests for them straight from memory. The
 * request handler strips leading slashes, looks the path up by its exact name and only then works
 * out the type from the extension.
 */
#include "core/assets/assets.h"

#include "web/headers.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

std::optional<std::string_view> assets::get_asset(std::string_view path)
{
    std::string wanted(path);
    std::replace(wanted.begin(), wanted.end(), '\\', '/');
    return base::find_embedded_file(embedded_assets(), wanted);
}

std::string_view assets::content_type_of(std::string_view path)
{
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 6> types = {{
        {"css", "text/css"},
        {"js", "text/javascript"},
        {"svg", "image/svg+xml"},
        {"woff2", "font/woff2"},
        {"txt", "text/plain"},
        {"md", "text/markdown"},
    }};
    // Without a slash the search gives npos, and adding 1 wraps it to 0, so the whole path is the
    // name.
    std::string_view name = path.substr(path.find_last_of('/') + 1);
    auto dot = name.rfind('.');
    // A leading dot starts a name, not an extension, so .css alone gets the general type.
    if (dot == std::string_view::npos || dot == 0)
        return "application/octet-stream";
    std::string_view extension = name.substr(dot + 1);
    for (const auto& [ext, type] : types) {
        if (web::header_name_equals(ext, extension))
            return type;
    }
    return "application/octet-stream";
}

web::Response assets::serve_asset(web::Request& request)
{
    std::string_view path = request.param("path").value_or("");
    while (!path.empty() && path.front() == '/')
        path.remove_prefix(1);
    auto bytes = get_asset(path);
    if (!bytes)
        return web::Response::empty(404);
    web::Response response;
    std::string_view type = content_type_of(path);
    response.headers.set("content-type", web::is_header_text(type) ? std::string(type) : "application/octet-stream");
    // Browsers may keep the file for a year without asking again, so changed content needs a new
    // address.
    response.headers.set("cache-control", "public, max-age=31536000, immutable");
    response.body = web::Body::borrowed(*bytes);
    return response;
}
