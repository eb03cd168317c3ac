#pragma once
// The two text encodings a page needs: HTML escaping of values (text content and quoted attribute values alike)
// and JSON text made safe to sit inside a <script type="application/json"> element.
#include <string>
#include <string_view>

namespace html {

// Appends `text` with exactly the five characters " & ' < > replaced by the decimal references &#34; &#38; &#39;
// &#60; &#62;; every other byte is copied as it is.
void append_escaped(std::string& out, std::string_view text);

// `text` escaped as append_escaped does.
std::string escape(std::string_view text);

// Appends the JSON text `json` with every '<' written as \u003c. A '<' can only stand inside a JSON string, where the
// escape reads back as the same character, so the data is unchanged while "</script" and "<!--" can no longer end
// or disturb the script element. The text is not checked for being JSON.
void append_json_in_script(std::string& out, std::string_view json);

} // namespace html
