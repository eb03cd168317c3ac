/*
 * Answers the guide and support pages through one shared path that differs only in the HelpSection
 * passed along. A request first loads the page frame and the player's context, then fetches the
 * section's page tree with that context, and then the article, whose slug is the tree's first or
 * the one in the path. The tree becomes the menu through the recursive helpers, and a HelpPage
 * carries everything to the template. A failing step ends the request with its own error answer.
 */
#include "core/support/help/help_page.h"

#include "core/support/templates/help.h"

#include "core/content/page_content.h"
#include "core/error/api_errors.h"
#include "core/page/dashboard_page.h"
#include "core/page/loading.h"
#include "core/page/render.h"
#include "core/state/app_state.h"

#include "content/media.h"
#include "contract/client/content.h"

#include "base/white_space.h"

#include <optional>
#include <variant>

namespace {

// Ties the dashboard's name for a section, used to look up its entry, to the service's value for
// it, used to fetch its tree and articles.
struct HelpSection {
    std::string_view name;
    contract::PageSection content;
};

constexpr HelpSection guide_section{"guide", contract::PageSection::guide};
constexpr HelpSection support_section{"support", contract::PageSection::support};

web::Response html(base::Result<std::string, web::WebError> rendered)
{
    if (!rendered)
        return web::into_response(std::move(rendered.error()));
    return web::page::html_answer(std::move(*rendered));
}

// Takes `loaded` by value because its frame and account data end up in the view; `pages` is only
// read, and must outlive the call.
web::Response render_help_page(const state::AppState& state, web::page::LoadedPage loaded, const HelpSection& section,
                               std::string_view slug, const contract::CutList<contract::PageTreeItem>& pages)
{
    // The client checks the slug's form before any request, like the service's own 404.
    auto page = contract::client::get_page(*state.api, loaded.context.api, section.content, slug);
    if (!page)
        return web::into_response(web::error::from_api_error(page.error()));
    // The article's header shows the title already; content that opens by repeating it would show it twice.
    if (!page->blocks.rows.empty())
        if (const auto* heading = std::get_if<contract::block::Heading>(&page->blocks.rows.front().kind))
            if (base::trim_white_space(heading->text) == base::trim_white_space(page->title))
                page->blocks.rows.erase(page->blocks.rows.begin());
    // Built from the page's own media list and handed to the conversion below, together with the
    // request's cancel handle.
    content::PageMedia media(page->media);
    std::optional<content::PageContent> shown =
        content::page_content(page->blocks, media, *loaded.frame.language.localizer, state.config->app_url, loaded.context.api.cancel);
    if (!shown)
        return web::Response::empty(408);
    // The entry supplies the slug for the menu's base link, so the view can't be filled without
    // it.
    auto entry = web::page::section_by_name(section.name);
    if (!entry)
        return web::into_response(web::Unexpected{});
    help::HelpPage view;
    view.base_href = loaded.frame.language.link_prefix + web::page::dashboard_href(entry->slug);
    // The service may answer with a page in another language than the player's; the view is told
    // so whenever the two codes differ.
    view.fallback_language = page->locale != loaded.frame.language.code;
    view.tree = help::help_nodes(pages, slug);
    view.tree_left_out = help::pages_left_out(pages);
    // The title can be moved out only here, since the check for a repeated heading above compares
    // against it.
    view.title = std::move(page->title);
    view.content_html = std::move(shown->html);
    view.content_too_large = shown->too_large;
    if (page->summary) {
        view.summary = std::move(page->summary->text);
        view.summary_left_out = page->summary->characters_left_out;
    }
    view.section = std::string(section.name);
    view.entry = *entry;
    // The frame is moved after `base_href` and `fallback_language` have read its language; moving
    // it earlier would leave them reading a moved-from frame.
    view.frame = std::move(loaded.frame);
    view.me = std::move(loaded.context.me);
    return web::page::render_answer(::support::templates::render_help, view);
}

web::Response section_index(const state::AppState& state, web::Request& request, const HelpSection& section)
{
    auto loaded = web::page::load_page_with_notices(request, state);
    if (!loaded)
        return web::into_response(std::move(loaded.error()));
    auto tree = contract::client::get_page_tree(*state.api, loaded->context.api, section.content);
    if (!tree)
        return web::into_response(web::error::from_api_error(tree.error()));
    // Without a top-level page there is no first slug to open, and `front()` below needs at least
    // one row.
    if (tree->pages.rows.empty()) {
        auto entry = web::page::section_by_name(section.name);
        if (!entry)
            return web::into_response(web::Unexpected{});
        return html(web::page::render_section_soon(std::move(*loaded), *entry));
    }
    // The first top-level page in the order the service sent stands in for the missing slug.
    std::string first = tree->pages.rows.front().slug;
    return render_help_page(state, std::move(*loaded), section, first, tree->pages);
}

web::Response section_page(const state::AppState& state, web::Request& request, const HelpSection& section)
{
    auto loaded = web::page::load_page_with_notices(request, state);
    if (!loaded)
        return web::into_response(std::move(loaded.error()));
    // A missing parameter becomes an empty slug, which is left to the article request to judge.
    std::string slug(request.param("slug").value_or(""));
    auto tree = contract::client::get_page_tree(*state.api, loaded->context.api, section.content);
    if (!tree)
        return web::into_response(web::error::from_api_error(tree.error()));
    // An empty tree is no special case here: the article is still requested and shown with an
    // empty menu.
    return render_help_page(state, std::move(*loaded), section, slug, tree->pages);
}

} // namespace

std::vector<std::pair<const help::HelpNode*, std::size_t>> help::flatten_tree(const std::vector<HelpNode>& tree)
{
    std::vector<routes::help::TreeEntry> out;
    routes::help::push_tree_entries(tree, 0, out);
    return out;
}

// For a tree where A holds B, B holds C, and D follows A, the list becomes A 0, B 1, C 2, D 0.
void routes::help::push_tree_entries(std::span<const ::help::HelpNode> nodes, std::size_t depth,
                                     std::vector<TreeEntry>& list)
{
    for (const auto& node : nodes) {
        list.emplace_back(&node, depth);
        push_tree_entries(node.children, depth + 1, list);
    }
}

// Builds the children before their parent's node, passing `current` down unchanged, so a nested
// page is marked as well; the ancestors of the current page are not.
std::vector<help::HelpNode> help::help_nodes(const contract::CutList<contract::PageTreeItem>& items,
                                             std::string_view current)
{
    std::vector<HelpNode> nodes;
    nodes.reserve(items.rows.size());
    for (const auto& item : items.rows)
        nodes.push_back({item.slug, item.title, help_nodes(item.children, current), item.slug == current});
    return nodes;
}

// With 2 pages left out at the top, 3 under one child and none elsewhere, the sum is 5.
std::uint64_t help::pages_left_out(const contract::CutList<contract::PageTreeItem>& items)
{
    std::uint64_t left_out = items.left_out;
    for (const auto& item : items.rows)
        left_out += pages_left_out(item.children);
    return left_out;
}

std::string help::depth_class(std::size_t depth)
{
    // Depth 2 gives "help-depth-2", depth 7 gives "help-depth-3".
    return "help-depth-" + std::to_string(depth > 3 ? 3 : depth);
}

web::Response routes::help::guide_index(const state::AppState& state, web::Request& request)
{
    return section_index(state, request, guide_section);
}

web::Response routes::help::support_index(const state::AppState& state, web::Request& request)
{
    return section_index(state, request, support_section);
}

web::Response routes::help::guide_page(const state::AppState& state, web::Request& request)
{
    return section_page(state, request, guide_section);
}

web::Response routes::help::support_page(const state::AppState& state, web::Request& request)
{
    return section_page(state, request, support_section);
}
