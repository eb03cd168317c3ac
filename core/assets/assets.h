#pragma once
// The static files of the pages (stylesheet, scripts, fonts, pictures), compiled into the program as one table
// sorted by path and served from memory under "/assets/".
#include "web/request.h"
#include "web/response.h"

#include "base/embedded_file.h"

#include <optional>
#include <span>
#include <string_view>

namespace assets {

// Every embedded file, sorted by path in byte order. Generated at build time from core/assets/files.
std::span<const base::EmbeddedFile> embedded_assets();

// The bytes of the file at `path` (backslashes read as slashes; case-sensitive), or nothing.
std::optional<std::string_view> get_asset(std::string_view path);

// The type of a file by its extension: css, js, svg, woff2, txt, md; "application/octet-stream" otherwise.
std::string_view content_type_of(std::string_view path);

// GET /assets/{*path}: 200 with the file, its type and a year of caching, or 404 with an empty body.
web::Response serve_asset(web::Request& request);

} // namespace assets
