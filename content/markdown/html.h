#pragma once
// Markdown of content texts to HTML: CommonMark with the GitHub table and strikethrough extensions and nothing
// else, where raw HTML shows as text, headings as bold paragraphs, images as their description, and a link keeps
// its address only when the link check passes it.
#include "content/page_limits.h"

#include <cstddef>
#include <cstdint>
#include <stop_token>
#include <string>
#include <string_view>

namespace content::markdown {

// What one text may take.
struct TextLimits {
    std::size_t text_bytes = max_page_markdown_bytes; // the markdown handed to the parser
    std::uint64_t heap_bytes = max_markdown_heap_bytes; // the parse tree and the HTML written from it
    std::size_t html_bytes = max_page_bytes; // the HTML
};

struct Html {
    std::string html; // empty unless `ending` is whole
    Ending ending = Ending::whole;
};

// The HTML of `text`. Any text is markdown. Raw HTML blocks and inline tags are written as escaped text, never as
// markup; a link whose address fails is_safe_url points at "#" instead. Bytes that are not well-formed UTF-8 are
// written as U+FFFD. A text over `limits` gives no HTML and ends too_large: the text before parsing, as a line of
// more than max_line_cells '|', the heap as the parse takes it (checked after each line, so it passes by at most a
// line's worth), the HTML once written.
// A stop requested through `stop` ends it cancelled, checked after each line and between the steps after the parse,
// and the heap is given back before it returns.
Html to_html(std::string_view text, const TextLimits& limits = {}, std::stop_token stop = {});

// The heap to_html takes: the parser's tree, a node of some 200 bytes for each block or inline it finds (a list
// item, an emphasis, a table cell, each of a byte or two of text), each with the text it holds, then the HTML
// written from it, at most some ten times the text where every byte is escaped or made an element. The limits
// above hold it under their own ceiling whatever the ratio would allow.
inline constexpr std::uint64_t to_html_heap_ratio = 512;
inline constexpr std::uint64_t to_html_heap_floor = std::uint64_t { 1 } << 20;

} // namespace content::markdown
