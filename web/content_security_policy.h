#pragma once
// The content security policy of every page, built once from the service's addresses.
#include <optional>
#include <string>
#include <string_view>

namespace web {

// The origin of an http or https URL with a host ("https://host[:port]", the port only when not the scheme's
// default); nothing for any other text.
std::optional<std::string> url_origin(std::string_view text);

// The policy: only this server's own scripts, styles, forms and connections; pictures also from Steam's image
// hosts and data URLs; pictures and media also from the origins of the API and the site (each listed once).
std::string content_security_policy(std::string_view api_url, std::string_view site_url);

} // namespace web
