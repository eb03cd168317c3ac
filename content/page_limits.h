#pragma once
// What one page's render may make of the web service's text. The service's answer may be 64 MiB, and markdown of a
// few bytes makes a table cell, a node of a few hundred bytes; so the render counts what it makes against these and
// ends the page early with a note instead of writing all of it. A real guide page is tens of KB of text.
#include <cstddef>
#include <cstdint>

namespace content {

// How a render ended.
enum class Ending {
    whole, // everything was written
    too_large, // what fits was written, the rest would pass a limit of the page
    cancelled, // the request was abandoned (its time limit passed); what was written is to be dropped
};

// The markdown a page hands to the parser, all its texts together. The parse tree takes up to some 300 bytes for a
// byte of text (block quotes nested in a line, tables of empty cells), so this is what keeps the parse of a whole
// page within tens of MiB where the answer's own limit would allow GiB.
inline constexpr std::size_t max_page_markdown_bytes = 256 * 1024;

// The heap of one text's parse and its HTML, counted as the parser takes it. A table's rows get a cell for every
// column of its header whether they write it or not, so a few bytes a row can ask for many MiB; the count, checked
// after every line, stops that where the markdown's size would not.
inline constexpr std::uint64_t max_markdown_heap_bytes = 64 * 1024 * 1024;

// The '|' of one line of markdown, each of which may begin a table cell. The table extension reads a row's cells at
// a cost that grows with their square: a line of 40,000 took 3 s, one of all 256 KiB would take minutes, under the
// parser's lock and between two looks at the stop. 512 of them cost at most a few hundred ms over a whole page.
inline constexpr std::size_t max_line_cells = 512;

// The HTML of a page's content.
inline constexpr std::size_t max_page_bytes = 4 * 1024 * 1024;

// Blocks written on a page, each step and question counting as one: each costs a parse even when empty.
inline constexpr std::size_t max_page_blocks = 4096;

struct PageLimits {
    std::size_t markdown_bytes = max_page_markdown_bytes;
    std::uint64_t markdown_heap_bytes = max_markdown_heap_bytes;
    std::size_t page_bytes = max_page_bytes;
    std::size_t blocks = max_page_blocks;
};

} // namespace content
