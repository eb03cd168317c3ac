#include "content/markdown/html.h"

#include "content/markdown/link_check.h"

#include "base/shown_text.h"

#include "platform/free_memory.h"

#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

namespace {

// The heap of one text's parse and HTML, counted by the allocator the parser is given. cmark-gfm's allocator takes
// no context, so the count in use is the calling thread's; every call into the library is made inside to_html,
// which sets it for its own duration.
struct HeapCount {
    std::uint64_t held = 0;
    std::uint64_t peak = 0;
};
thread_local HeapCount* heap_count = nullptr;

void count_taken(std::size_t bytes)
{
    if (heap_count == nullptr)
        return;
    heap_count->held += bytes;
    if (heap_count->held > heap_count->peak)
        heap_count->peak = heap_count->held;
}

void count_given_back(std::size_t bytes)
{
    if (heap_count != nullptr)
        heap_count->held -= std::min<std::uint64_t>(bytes, heap_count->held);
}

// Each block carries its size in front of what the library sees, since the library frees without saying the size.
constexpr std::size_t block_header = alignof(std::max_align_t);

[[noreturn]] void out_of_memory()
{
    // As the library's own allocator: none of its callers checks for a null block.
    std::fputs("[cmark] the allocator returned a null pointer, aborting\n", stderr);
    std::abort();
}

void* with_header(void* block, std::size_t bytes)
{
    if (block == nullptr)
        out_of_memory();
    *static_cast<std::size_t*>(block) = bytes;
    count_taken(block_header + bytes);
    return static_cast<char*>(block) + block_header;
}

std::size_t& size_of(void* user)
{
    return *reinterpret_cast<std::size_t*>(static_cast<char*>(user) - block_header);
}

void* counted_calloc(std::size_t count, std::size_t size)
{
    if (size != 0 && count > (SIZE_MAX - block_header) / size)
        out_of_memory();
    std::size_t bytes = count * size;
    return with_header(std::calloc(1, block_header + bytes), bytes);
}

void* counted_realloc(void* user, std::size_t bytes)
{
    if (bytes > SIZE_MAX - block_header)
        out_of_memory();
    if (user == nullptr)
        return with_header(std::malloc(block_header + bytes), bytes);
    std::size_t old = size_of(user);
    void* block = std::realloc(static_cast<char*>(user) - block_header, block_header + bytes);
    if (block == nullptr)
        out_of_memory();
    count_given_back(block_header + old);
    return with_header(block, bytes);
}

void counted_free(void* user)
{
    if (user == nullptr)
        return;
    count_given_back(block_header + size_of(user));
    std::free(static_cast<char*>(user) - block_header);
}

cmark_mem counted_mem = { counted_calloc, counted_realloc, counted_free };

// Sets the count of the calling thread for as long as it lives.
class CountedHeap {
public:
    explicit CountedHeap(HeapCount& count) { heap_count = &count; }
    ~CountedHeap() { heap_count = nullptr; }
    CountedHeap(const CountedHeap&) = delete;
    CountedHeap& operator=(const CountedHeap&) = delete;
};

// A parse whose heap came to this much has left the allocator's arenas with that much free but kept (the tree is
// some hundred thousand small blocks, which the allocator keeps for reuse); past it the render hands them back to
// the system. A real page's text of tens of KB takes one or two MiB and does not pay for the walk.
constexpr std::uint64_t give_back_after_bytes = 4 * 1024 * 1024;

struct ParserFree {
    void operator()(cmark_parser* parser) const { cmark_parser_free(parser); }
};
struct NodeFree {
    void operator()(cmark_node* node) const { cmark_node_free(node); }
};
struct HtmlFree {
    void operator()(char* html) const { counted_mem.free(html); }
};
using Parser = std::unique_ptr<cmark_parser, ParserFree>;
using Node = std::unique_ptr<cmark_node, NodeFree>;
using WrittenHtml = std::unique_ptr<char, HtmlFree>;

// Invalid UTF-8 becomes U+FFFD. Safe mode stays on (no CMARK_OPT_UNSAFE): raw HTML has been rewritten before the
// writer sees it, so the writer's own refusal is only a second line.
constexpr int parse_options = CMARK_OPT_VALIDATE_UTF8;
constexpr int render_options = CMARK_OPT_DEFAULT;

// cmark-gfm keeps the table of special inline characters in one process-wide array that every parse with the
// strikethrough extension changes and changes back, and its extension registration is not guarded either; two
// parses at once would see each other's table. Everything that touches the library goes through this lock.
std::mutex cmark_mutex;

cmark_syntax_extension* extension(const char* name)
{
    static std::once_flag registered;
    std::call_once(registered, [] { cmark_gfm_core_extensions_ensure_registered(); });
    return cmark_find_syntax_extension(name);
}

Parser new_parser()
{
    Parser parser(cmark_parser_new_with_mem(parse_options, &counted_mem));
    // Tables and strikethrough only: autolinks of bare addresses, task lists, the tag filter and footnotes stay off.
    for (const char* name : { "table", "strikethrough" })
        cmark_parser_attach_syntax_extension(parser.get(), extension(name));
    return parser;
}

// Moves every child of `from` to the end of `to`.
void move_children(cmark_node* from, cmark_node* to)
{
    while (cmark_node* child = cmark_node_first_child(from)) {
        cmark_node_unlink(child);
        cmark_node_append_child(to, child);
    }
}

// The nodes that the rules take out of the tree. They are freed only after the HTML is written: the texts that
// the parser made inside a block still point into that block's own buffer, so a heading must outlive the text it
// handed to its paragraph.
using Removed = std::vector<Node>;

// Raw HTML is shown as the text it is. An HTML block cannot become a text node where it stands (a text node needs
// an inline parent), so it becomes a wrapper that adds no markup of its own around one.
void html_to_text(cmark_node* node, Removed& removed)
{
    Node text(cmark_node_new_with_mem(CMARK_NODE_TEXT, &counted_mem));
    cmark_node_set_literal(text.get(), cmark_node_get_literal(node));
    if (cmark_node_get_type(node) == CMARK_NODE_HTML_INLINE) {
        cmark_node_replace(node, text.release());
    } else {
        Node wrapper(cmark_node_new_with_mem(CMARK_NODE_CUSTOM_BLOCK, &counted_mem));
        cmark_node_append_child(wrapper.get(), text.release());
        cmark_node_replace(node, wrapper.release());
    }
    removed.emplace_back(node);
}

// A heading shows as a bold paragraph, with no id or class of its own.
void heading_to_bold_paragraph(cmark_node* heading, Removed& removed)
{
    Node paragraph(cmark_node_new_with_mem(CMARK_NODE_PARAGRAPH, &counted_mem));
    cmark_node* strong = cmark_node_new_with_mem(CMARK_NODE_STRONG, &counted_mem);
    cmark_node_append_child(paragraph.get(), strong);
    move_children(heading, strong);
    cmark_node_replace(heading, paragraph.release());
    removed.emplace_back(heading);
}

// An image leaves its description text in its place.
void image_to_description(cmark_node* image, Removed& removed)
{
    while (cmark_node* child = cmark_node_first_child(image)) {
        cmark_node_unlink(child);
        cmark_node_insert_before(image, child);
    }
    cmark_node_unlink(image);
    removed.emplace_back(image);
}

void check_link(cmark_node* link)
{
    const char* url = cmark_node_get_url(link);
    if (!content::markdown::is_safe_url(url == nullptr ? "" : url))
        cmark_node_set_url(link, "#");
}

// Nodes walked between two looks at the stop: a few hundred microseconds of work.
constexpr std::size_t nodes_between_stop_checks = 4096;

// Rewrites the tree by the content rules; false when a stop was requested first, the tree then half rewritten.
bool apply_content_rules(cmark_node* root, Removed& removed, const std::stop_token& stop)
{
    // The nodes are collected first: rewriting them while the iterator walks would leave it on freed nodes.
    std::vector<cmark_node*> nodes;
    cmark_iter* iter = cmark_iter_new(root);
    bool stopped = false;
    for (cmark_event_type event; (event = cmark_iter_next(iter)) != CMARK_EVENT_DONE;) {
        if (event != CMARK_EVENT_ENTER)
            continue;
        nodes.push_back(cmark_iter_get_node(iter));
        if (nodes.size() % nodes_between_stop_checks == 0 && stop.stop_requested()) {
            stopped = true;
            break;
        }
    }
    cmark_iter_free(iter);
    if (stopped)
        return false;
    // Rewriting moves children and frees nothing, so every collected pointer stays valid; an image inside an image
    // is handled after its outer image has moved it out.
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (i % nodes_between_stop_checks == 0 && stop.stop_requested())
            return false;
        cmark_node* node = nodes[i];
        switch (cmark_node_get_type(node)) {
        case CMARK_NODE_HTML_BLOCK:
        case CMARK_NODE_HTML_INLINE:
            html_to_text(node, removed);
            break;
        case CMARK_NODE_HEADING:
            heading_to_bold_paragraph(node, removed);
            break;
        case CMARK_NODE_IMAGE:
            image_to_description(node, removed);
            break;
        case CMARK_NODE_LINK:
            check_link(node);
            break;
        default:
            break;
        }
    }
    return true;
}

// Feeds `text` to the parser a line at a time, so that the heap and the stop are looked at after each: a line is
// the most the parser takes at once (a table row of empty cells for every column of its header, block quotes
// nested in one line), where a whole text could take GiB before the count were looked at again.
content::Ending feed_lines(cmark_parser* parser, std::string_view text, const HeapCount& heap, std::uint64_t heap_limit,
    const std::stop_token& stop)
{
    std::size_t at = 0;
    while (at < text.size()) {
        // A line ends at "\n", "\r" or "\r\n"; the parser joins a "\r\n" split across two feeds.
        std::size_t end = text.find_first_of("\r\n", at);
        end = end == std::string_view::npos ? text.size() : end + 1;
        cmark_parser_feed(parser, text.data() + at, end - at);
        at = end;
        if (stop.stop_requested())
            return content::Ending::cancelled;
        if (heap.held > heap_limit)
            return content::Ending::too_large;
    }
    return content::Ending::whole;
}

// The HTML of `text` under the library's lock; the tree and the parser are freed before it returns.
content::markdown::Html write_html(
    std::string_view text, const content::markdown::TextLimits& limits, const std::stop_token& stop, HeapCount& heap)
{
    using content::Ending;
    std::lock_guard lock(cmark_mutex);
    CountedHeap counted(heap);
    Parser parser = new_parser();
    if (Ending fed = feed_lines(parser.get(), text, heap, limits.heap_bytes, stop); fed != Ending::whole)
        return { {}, fed };
    // The inlines of every block are parsed here at once, within what the text's own size allows.
    Node root(cmark_parser_finish(parser.get()));
    if (stop.stop_requested())
        return { {}, Ending::cancelled };
    if (heap.held > limits.heap_bytes)
        return { {}, Ending::too_large };
    Removed removed;
    if (!apply_content_rules(root.get(), removed, stop))
        return { {}, Ending::cancelled };
    WrittenHtml html(cmark_render_html_with_mem(
        root.get(), render_options, cmark_parser_get_syntax_extensions(parser.get()), &counted_mem));
    std::string_view written(html.get());
    if (stop.stop_requested())
        return { {}, Ending::cancelled };
    if (heap.held > limits.heap_bytes || written.size() > limits.html_bytes)
        return { {}, Ending::too_large };
    return { std::string(written), Ending::whole };
}

// Whether a line of `text` holds more '|' than max_line_cells, each of which may begin a table cell.
bool has_a_line_of_too_many_cells(std::string_view text)
{
    std::size_t cells = 0;
    for (char c : text) {
        if (c == '\n' || c == '\r')
            cells = 0;
        else if (c == '|' && ++cells > content::max_line_cells)
            return true;
    }
    return false;
}

} // namespace

content::markdown::Html content::markdown::to_html(
    std::string_view text, const TextLimits& limits, std::stop_token stop)
{
    if (text.size() > limits.text_bytes || has_a_line_of_too_many_cells(text))
        return { {}, Ending::too_large };
    // What no page shows goes before the parse, so that a control or a mark of direction in a text of the
    // service's reaches no element and no address.
    std::string shown;
    if (base::has_unshown(text)) {
        shown = base::without_unshown(text);
        text = shown;
    }
    HeapCount heap;
    Html html = write_html(text, limits, stop, heap);
    // Outside the library's lock: other pages need not wait for it.
    if (heap.peak >= give_back_after_bytes)
        platform::give_back_free_memory();
    return html;
}
