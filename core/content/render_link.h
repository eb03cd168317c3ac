#pragma once
// Site-relative links in rich text from the web service, pointed at the site and opened outside the launcher.
#include <string>
#include <string_view>

namespace content {

// Rewrites every double-quoted href value that starts with a single "/" to the site URL (without its trailing
// slashes, HTML-escaped) followed by the value, and adds target="_blank" and rel="noopener noreferrer".
// Links to the dashboard's pages ("/dashboard" and below), which the launcher serves itself, protocol-relative and
// absolute links, single-quoted values, src attributes and an unclosed value stay as they are.
std::string render_link(std::string_view html, std::string_view site_url);

} // namespace content
