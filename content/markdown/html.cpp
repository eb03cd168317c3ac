#include "content/markdown/html.h"

#include "content/markdown/link_check.h"

#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm.h>

#include <memory>
#include <mutex>
#include <vector>

namespace {

struct ParserFree {
    void operator()(cmark_parser* parser) const { cmark_parser_free(parser); }
};
struct NodeFree {
    void operator()(cmark_node* node) const { cmark_node_free(node); }
};
struct HtmlFree {
    void operator()(char* html) const { cmark_get_default_mem_allocator()->free(html); }
};
using Parser = std::unique_ptr<cmark_parser, ParserFree>;
using Node = std::unique_ptr<cmark_node, NodeFree>;
using Html = std::unique_ptr<char, HtmlFree>;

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
    Parser parser(cmark_parser_new(parse_options));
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
    Node text(cmark_node_new(CMARK_NODE_TEXT));
    cmark_node_set_literal(text.get(), cmark_node_get_literal(node));
    if (cmark_node_get_type(node) == CMARK_NODE_HTML_INLINE) {
        cmark_node_replace(node, text.release());
    } else {
        Node wrapper(cmark_node_new(CMARK_NODE_CUSTOM_BLOCK));
        cmark_node_append_child(wrapper.get(), text.release());
        cmark_node_replace(node, wrapper.release());
    }
    removed.emplace_back(node);
}

// A heading shows as a bold paragraph, with no id or class of its own.
void heading_to_bold_paragraph(cmark_node* heading, Removed& removed)
{
    Node paragraph(cmark_node_new(CMARK_NODE_PARAGRAPH));
    cmark_node* strong = cmark_node_new(CMARK_NODE_STRONG);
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

Removed apply_content_rules(cmark_node* root)
{
    // The nodes are collected first: rewriting them while the iterator walks would leave it on freed nodes.
    std::vector<cmark_node*> nodes;
    cmark_iter* iter = cmark_iter_new(root);
    for (cmark_event_type event; (event = cmark_iter_next(iter)) != CMARK_EVENT_DONE;) {
        if (event == CMARK_EVENT_ENTER)
            nodes.push_back(cmark_iter_get_node(iter));
    }
    cmark_iter_free(iter);
    // Rewriting moves children and frees nothing, so every collected pointer stays valid; an image inside an image
    // is handled after its outer image has moved it out.
    Removed removed;
    for (cmark_node* node : nodes) {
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
    return removed;
}

} // namespace

std::string content::markdown::to_html(std::string_view text)
{
    std::string out;
    out.reserve(text.size() * 3 / 2);
    std::lock_guard lock(cmark_mutex);
    Parser parser = new_parser();
    cmark_parser_feed(parser.get(), text.data(), text.size());
    Node root(cmark_parser_finish(parser.get()));
    Removed removed = apply_content_rules(root.get());
    Html html(cmark_render_html(root.get(), render_options, cmark_parser_get_syntax_extensions(parser.get())));
    out += html.get();
    return out;
}
