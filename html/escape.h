#pragma once
// The text encoding a page needs: HTML escaping of values (text content and quoted attribute values alike).
#include <string>
#include <string_view>

namespace html {

// Appends `text` with exactly the five characters " & ' < > replaced by the decimal references &#34; &#38; &#39;
// &#60; &#62;, and without the characters a page leaves out (base::unshown_length): every value a page writes
// passes here, so a text from outside never reaches the window with a control character or a mark that turns its
// direction. A carriage return ends its line as a line feed. Every other byte is copied as it is.
void append_escaped(std::string& out, std::string_view text);

// Appends `text` with only the five characters replaced, as append_escaped does, and every other byte copied as it
// is: for a value that is not shown but sent back by the page's form (a hidden field, a choice), where a character
// left out would name another thing.
void append_escaped_exact(std::string& out, std::string_view text);

// Appends `text` as append_escaped does, but for page text where markup may stand: each first strong isolate
// (U+2068) becomes the start of a <bdi> and the pop that closes it (U+2069) its end, so a part that a message
// isolated (an outside name inside a sentence of ours) takes its own direction. A pop with no isolate open is left
// out and an isolate still open at the end is closed there, so the markup written is always balanced.
void append_escaped_isolating(std::string& out, std::string_view text);

} // namespace html
