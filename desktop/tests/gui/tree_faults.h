#pragma once
// What a screen reader misses or misreads on a page of the launcher, found in the window's accessibility tree as
// the window gives it (test-support/atspi): the checks that every page of the sweep takes.
#include "test-support/atspi/accessibility_tree.h"

#include <string>
#include <vector>

namespace desktop::testing {

// The document of the web view in the tree of a window: the "document web" object that holds the page, or none.
const test_support::atspi::Node* page_document(const test_support::atspi::Node& window);

// The faults of a page's tree against `shown`, the texts the page draws (page_sweep.js `shown_texts`), one line
// each: a control with no name, a control whose role says nothing of what it is ("unknown"), a control named by
// the one sign it shows (an arrow, a minus) instead of what it does, a form that stands as a landmark with no name, and a drawn text that no name,
// description or text of the tree holds (compared without case, as a style may draw it in capitals).
std::vector<std::string> tree_faults(const test_support::atspi::Node& document, const std::vector<std::string>& shown);

// The tree one object a line, indented by depth, with what the checks read of each: role, name, description, the
// states of a control, its actions and its text.
std::string tree_outline(const test_support::atspi::Node& node, int depth = 0);

} // namespace desktop::testing
