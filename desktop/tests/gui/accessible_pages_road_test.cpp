// The training pages as a screen reader meets them in the real window: axe-core, run in the window's own engine,
// finds no serious or critical fault on the pages with vote results, the set builder and the zeduvas radar.
#include "desktop/tests/gui/road_launcher.h"

#include "base/file.h"
#include "tools/fake_cs2/install.h"

#include <gtest/gtest.h>

#include <iostream>

namespace {

using namespace std::chrono_literals;
using desktop::testing::RoadLauncher;
using desktop::testing::Session;

class AccessiblePagesRoad : public RoadLauncher {
protected:
    AccessiblePagesRoad() : RoadLauncher("accessible-pages-road-") {}

    void SetUp() override
    {
        auto install = fake_cs2::make_steam_library(home_.root() / "home" / ".steam" / "steam", "/bin/true");
        ASSERT_TRUE(install.has_value()) << install.error().to_string();
        auto axe = base::read_file(AXE_CORE_SCRIPT, 4 * 1024 * 1024);
        ASSERT_TRUE(axe.has_value()) << AXE_CORE_SCRIPT;
        axe_ = std::move(*axe);
        DrivenLauncher::SetUp();
    }

    void visit(Session& session, std::string_view path)
    {
        open(session, path);
        std::string_view bare = path.substr(0, path.find('?'));
        ASSERT_TRUE(wait_for_path(session, bare).has_value()) << diagnostics();
    }

    // The serious and critical axe-core findings of the page (WCAG 2.1 A and AA, and best practice), one line each
    // with the rule, its impact and the first nodes; the other findings' counts go to the test's output.
    std::string axe_faults(Session& session, std::string_view page)
    {
        auto found = session.execute(
            axe_ + "\n;return axe.run(document, {runOnly: {type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a',"
                   " 'wcag21aa', 'best-practice']}, resultTypes: ['violations']}).then((r) => {"
                   "  const count = {critical: 0, serious: 0, moderate: 0, minor: 0};"
                   "  const faults = [];"
                   "  for (const v of r.violations) {"
                   "    count[v.impact] += v.nodes.length;"
                   "    if (v.impact === 'serious' || v.impact === 'critical')"
                   "      faults.push(v.id + ' (' + v.impact + ', ' + v.nodes.length + '): ' +"
                   "        v.nodes.slice(0, 3).map((n) => n.target.join(' ')).join(' | '));"
                   "  }"
                   "  return JSON.stringify(count) + '\\n' + faults.join('\\n');"
                   "});");
        if (!found)
            return "axe did not run: " + found.error().message;
        const auto* text = found->get_if<std::string>();
        if (!text)
            return "axe gave no text";
        auto line = text->find('\n');
        std::cout << "axe " << page << " " << text->substr(0, line) << "\n";
        return text->substr(line + 1);
    }

    std::string axe_;
};

TEST_F(AccessiblePagesRoad, VoteResultsAndRadarInTheRealWindow)
{
    auto session = start_launcher();
    ASSERT_TRUE(session.has_value()) << session.error().message;
    sign_in_with_the_install(*session);
    if (HasFatalFailure())
        return;

    // A set of the player's own, for the builder's find rows with their vote results.
    visit(*session, "/dashboard/my-sets");
    fill(*session, "form[action='/dashboard/my-sets'] input[name=name]", "Mirage warm-up");
    submit(*session, "form[action='/dashboard/my-sets'] button[type=submit]", "/dashboard/my-sets");
    ASSERT_TRUE(wait_for_text(*session, "return String(/^\\/dashboard\\/my-sets\\/[0-9a-f-]{36}$/.test(location.pathname));",
                              "true"))
        << diagnostics();
    const std::string builder = script_text(*session, "return location.pathname;");

    // Pages with set cards, arena cards and the builder's rows (each with its vote result), and the radar with its
    // throw links.
    struct Page {
        std::string path;
        std::string ready; // an element the page shows once it is drawn
    };
    for (const Page& page : {Page{"/dashboard/sets", ".vote-result"}, Page{"/dashboard/arenas", ".vote-result"},
                             Page{builder + "?q=Mirage", "[data-found] .vote-result"},
                             Page{"/dashboard/zeduvas?map=de_mirage", "figure a[data-throw]"},
                             Page{"/dashboard/my-sets", "form .input"}}) {
        SCOPED_TRACE(page.path);
        visit(*session, page.path);
        ASSERT_TRUE(session->wait_for_element(page.ready, 30s).has_value()) << page.ready << "\n" << diagnostics();
        EXPECT_EQ(axe_faults(*session, page.path), "");
    }
    shot(*session, "1-new-set-field");

    ASSERT_TRUE(session->end().has_value());
    EXPECT_TRUE(wait_for_launcher_exit());
}

} // namespace
