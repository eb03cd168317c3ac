#pragma once
// Markdown of content texts to HTML: CommonMark with the GitHub table and strikethrough extensions and nothing
// else, where raw HTML shows as text, headings as bold paragraphs, images as their description, and a link keeps
// its address only when the link check passes it.
#include <cstdint>
#include <string>
#include <string_view>

namespace content::markdown {

// The HTML of `text`. Never fails: any text is markdown. Raw HTML blocks and inline tags are written as escaped
// text, never as markup; a link whose address fails is_safe_url points at "#" instead. Bytes that are not
// well-formed UTF-8 are written as U+FFFD.
std::string to_html(std::string_view text);

// The heap to_html takes: the parser's tree, a node of some 200 bytes for each block or inline it finds (a list
// item, an emphasis, a table cell, each of a byte or two of text), each with the text it holds, then the HTML
// written from it, at most some ten times the text where every byte is escaped or made an element.
inline constexpr std::uint64_t to_html_heap_ratio = 512;
inline constexpr std::uint64_t to_html_heap_floor = std::uint64_t{1} << 20;

} // namespace content::markdown
