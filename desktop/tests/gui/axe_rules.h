#pragma once
// axe-core run in the window's page by the accessibility roads, with one rule set so that the sweep over every page
// and the road over the training pages judge alike: its WCAG 2.1 A and AA rules and its best practice, only the
// violations reported.
#include "desktop/tests/gui/webdriver.h"

#include <optional>
#include <string>
#include <vector>

namespace desktop::testing {

// What axe found in a page: the nodes of each impact, and one line for each violated rule, "<impact> <rule>
// (<nodes>): <the first three nodes>".
struct AxeFindings {
    int critical = 0;
    int serious = 0;
    int moderate = 0;
    int minor = 0;
    std::vector<std::string> faults;
};

// A count a page's script gave, which the JSON reader holds as a whole number when it is one; none for no number.
std::optional<long> page_count(const base::json::Value& value);

// Runs `axe_script` (axe-core's own) and then axe over the whole document; the reason when it could not run.
WebDriverResult<AxeFindings> run_axe(Session& session, const std::string& axe_script);

} // namespace desktop::testing
