#pragma once
// The dashboard's two help sections, the guide and support: the web service's content pages of the section with
// the section's page tree as their menu.
#include "core/page/page_frame.h"
#include "core/page/sections.h"

#include "contract/account.h"
#include "contract/content.h"
#include "web/request.h"
#include "web/response.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace state {
struct AppState;
}

namespace help {

struct HelpNode {
    std::string slug;
    std::string title;
    std::vector<HelpNode> children;
    bool current = false; // the shown page's slug, at whatever depth it occurs
};

struct HelpPage {
    web::page::PageFrame frame;
    contract::Me me;
    std::string section; // "guide" or "support"
    web::page::DashboardSection entry;
    std::string base_href;
    std::vector<HelpNode> tree;
    std::uint64_t tree_left_out = 0; // the pages of the tree, at every depth, that the answer held past the menu
    std::string title;
    std::string content_html; // trusted: made from the content blocks here
    bool content_too_large = false; // the blocks were cut short where the page would pass its limits
    std::optional<std::string> summary;
    std::uint64_t summary_left_out = 0; // the summary's characters past those shown, said below it
    bool fallback_language = false;
};

// The menu in pre-order, each node with its depth (0 for the top level).
std::vector<std::pair<const HelpNode*, std::size_t>> flatten_tree(const std::vector<HelpNode>& tree);

// The tree's items as menu nodes, every node whose slug is `current` marked.
std::vector<HelpNode> help_nodes(const contract::CutList<contract::PageTreeItem>& items, std::string_view current);

// The pages the answer held past the menu's: those left out of `items` and of every list below them.
std::uint64_t pages_left_out(const contract::CutList<contract::PageTreeItem>& items);

// The menu item's depth class: "help-depth-0" to "help-depth-3", deeper nodes as 3.
std::string depth_class(std::size_t depth);

} // namespace help

namespace routes::help {

// One menu line: a node of the tree and its depth. It points into the tree, so it is valid only while that tree
// lives unchanged.
using TreeEntry = std::pair<const ::help::HelpNode*, std::size_t>;

// Appends `nodes` and all their descendants to `list` in pre-order: a node before its children, children in their
// stored order, a subtree finished before the next sibling; `nodes` at `depth`, each child one deeper than its
// parent. Entries already in `list` stay ahead. Cannot fail.
void push_tree_entries(std::span<const ::help::HelpNode> nodes, std::size_t depth, std::vector<TreeEntry>& list);

// GET /dashboard/guide and /dashboard/support: the section's first page, or its section-soon page without pages.
web::Response guide_index(const state::AppState& state, web::Request& request);
web::Response support_index(const state::AppState& state, web::Request& request);
// GET /dashboard/guide/{slug} and /dashboard/support/{slug}.
web::Response guide_page(const state::AppState& state, web::Request& request);
web::Response support_page(const state::AppState& state, web::Request& request);

} // namespace routes::help
