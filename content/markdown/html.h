#pragma once
// Markdown of content texts to HTML: CommonMark with the GitHub table and strikethrough extensions and nothing
// else, where raw HTML shows as text, headings as bold paragraphs, images as their description, and a link keeps
// its address only when the link check passes it.
#include <string>
#include <string_view>

namespace content::markdown {

// The HTML of `text`. Never fails: any text is markdown. Raw HTML blocks and inline tags are written as escaped
// text, never as markup; a link whose address fails is_safe_url points at "#" instead. Bytes that are not
// well-formed UTF-8 are written as U+FFFD.
std::string to_html(std::string_view text);

} // namespace content::markdown
