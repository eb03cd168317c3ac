#pragma once
// Whether an address is a page of the launcher's own local server, the test that decides which navigations the
// main window allows and which links go to the system browser.
#include <string_view>

namespace web {

// True when both texts parse as URLs, `address` is "http" on host 127.0.0.1 with the port of `base_url` (both
// absent counts as equal) and carries neither a user name nor a password; false otherwise.
bool is_local_url(std::string_view address, std::string_view base_url);

} // namespace web
