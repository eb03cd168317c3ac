#pragma once
// The check every path passes before the launcher redirects to it later (form fields `next` and `back`, the
// offline page's way back, the page to show after a sign-in).
#include <optional>
#include <string>
#include <string_view>

namespace web {

// The text itself when it is a path of this server: not empty, starting with "/", without "//", without a
// backslash and without a control character (U+0000-U+001F, U+007F-U+009F). Nothing is decoded, so percent
// escapes, spaces and a query pass. Control characters are refused because browsers drop tabs and line breaks
// from addresses: "/\t/x" would become "//x", another host. Anything else gives nothing.
std::optional<std::string> safe_back_path(std::string_view text);

} // namespace web
