#pragma once
// Which link addresses content may carry: web and mail addresses, in-page anchors and paths on the web site.
// Everything else (javascript:, data:, protocol-relative and bare relative addresses) is refused.
#include <string_view>

namespace content::markdown {

// True when `address`, trimmed of white space and read without ASCII letter case, starts with "https://",
// "http://" or "mailto:", with "#", or with one "/" that is not followed by "/" or "\". An empty address and one
// holding white space, a control character (U+0000 to U+001F, U+007F to U+009F) or "\" fail.
bool is_safe_url(std::string_view address);

} // namespace content::markdown
