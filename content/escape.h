#pragma once
// Escaping of the plain values that content markup carries (ids, titles, captions, addresses).
#include <string>
#include <string_view>

namespace content {

// `text` with the five characters that can end an element or an attribute written as entities: " as "&quot;",
// & as "&amp;", ' as "&#39;", < as "&lt;" and > as "&gt;"; the characters a page leaves out (base::unshown_length)
// left out, a carriage return ending its line as a line feed. Every other byte is copied as it is.
std::string escape_html(std::string_view text);

} // namespace content
