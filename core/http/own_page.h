#pragma once
// Whether an address that a launcher window is about to show is a page of the launcher's own local server.
#include <string_view>

namespace web {

// True when both parse as URLs and the address is "http" on host "127.0.0.1", with the base's explicit port (or
// neither with one), and without a user name or password.
bool is_own_page(std::string_view address, std::string_view base);

} // namespace web
