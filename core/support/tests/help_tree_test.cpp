// The help menu's order: the page tree walked in pre-order with each page's depth, appended after what the list
// already holds.
#include "core/support/help/help_page.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using help::HelpNode;

// The title stays empty because the order tests compare only slugs and depths.
HelpNode node(std::string slug, std::vector<HelpNode> children = {})
{
    return {std::move(slug), "", std::move(children), false};
}

// The slugs and depths of the entries, in list order.
std::vector<std::pair<std::string, std::size_t>> lines(const std::vector<routes::help::TreeEntry>& list)
{
    std::vector<std::pair<std::string, std::size_t>> out;
    // An entry pairs a pointer to a node with its depth, so the tree has to outlive the list.
    for (const auto& [entry, depth] : list)
        out.emplace_back(entry->slug, depth);
    return out;
}

// Builds from the deepest node outwards, each step wrapping what was made so far: chain(3) makes
// n2, then n1 holding n2, then n0 holding both. A length of 0 gives an empty tree.
std::vector<HelpNode> chain(int length)
{
    std::vector<HelpNode> top;
    for (int i = length - 1; i >= 0; --i)
        top = {node("n" + std::to_string(i), std::move(top))};
    return top;
}

TEST(HelpTreeOrder, PreOrderWithDepths)
{
    struct Case {
        std::string name;
        std::vector<HelpNode> tree;
        std::vector<std::pair<std::string, std::size_t>> expected;
    };
    // In a single chain each node lies one level deeper than the last, so n7 is expected at depth
    // 7, with no cap.
    std::vector<std::pair<std::string, std::size_t>> ten;
    for (std::size_t i = 0; i < 10; ++i)
        ten.emplace_back("n" + std::to_string(i), i);
    const std::vector<Case> cases = {
        {"empty", {}, {}},
        {"one leaf", {node("a")}, {{"a", 0}}},
        {"subtree before the next sibling",
         {node("A", {node("B", {node("C")}), node("D")}), node("E")},
         {{"A", 0}, {"B", 1}, {"C", 2}, {"D", 1}, {"E", 0}}},
        {"a chain of ten", chain(10), ten},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<routes::help::TreeEntry> list;
        routes::help::push_tree_entries(c.tree, 0, list);
        EXPECT_EQ(lines(list), c.expected);
        // The entries point into the tree itself, not at copies.
        if (!c.tree.empty()) {
            EXPECT_EQ(list.front().first, &c.tree.front());
        }
        // Flattening the whole tree must equal pushing it at depth 0 into an empty list.
        EXPECT_EQ(lines(help::flatten_tree(c.tree)), c.expected);
    }
}

TEST(HelpTreeOrder, AppendsAfterWhatTheListHoldsAtTheGivenDepth)
{
    std::vector<HelpNode> first{node("x")};
    std::vector<HelpNode> second{node("a", {node("b")}), node("c")};
    std::vector<routes::help::TreeEntry> list;
    routes::help::push_tree_entries(first, 0, list);
    // Starting at 2 shifts the whole subtree: a and c get depth 2 and b, below a, gets 3. The
    // entry for x stays first and unchanged.
    routes::help::push_tree_entries(second, 2, list);
    EXPECT_EQ(lines(list), (std::vector<std::pair<std::string, std::size_t>>{{"x", 0}, {"a", 2}, {"b", 3}, {"c", 2}}));
}

} // namespace
