/*
 * Checks markup_faults against a table of small markup fragments, each either sound or holding one
 * fault. One loop passes each fragment to the checker and compares the result with its row. Rows
 * can't affect each other, because the checker starts each call with no open elements and no
 * heading before.
 */
#include "html/tests/markup_rules.h"

#include <gtest/gtest.h>

namespace {

// Both views point at string literals, so they stay valid while the test runs.
struct Case {
    std::string_view markup;
    std::string_view fault; // the start of the one fault found, empty for none
};

TEST(MarkupRules, EachFaultOfTheClassesThePagesHadAndNoneInSoundMarkup)
{
    // A faulty row must break one rule only, since the loop expects exactly one fault. For
    // example, a link inside a span takes over the span's phrasing limit, so a div in that link is
    // reported, while the same link inside a div passes.
    const Case cases[] = {
        // Roles an element may not take.
        {R"(<form method="post" role="group" aria-label="Vote"><button>Up</button></form>)",
         "a form takes no role \"group\""},
        {R"(<form role="search"><input name="q"></form>)", ""},
        {R"(<form><button type="submit" role="switch" aria-checked="true">On</button></form>)",
         "a submit button takes no role \"switch\""},
        {R"(<button role="switch" aria-checked="false">Off</button>)", "a submit button takes no role \"switch\""},
        {R"(<input type="submit" role="checkbox" value="Go">)", "a submit button takes no role \"checkbox\""},
        {R"(<button type="button" role="switch" aria-checked="false">Off</button>)", ""},
        {R"(<button type="submit" aria-pressed="true">On</button>)", ""},
        // Names where the role forbids one.
        {R"(<div class="match-dash" aria-label="Unknown">-</div>)", "an element of role generic takes no name"},
        {R"(<span aria-labelledby="x">a</span>)", "an element of role generic takes no name"},
        {R"(<p aria-label="x">a</p>)", "an element of role paragraph takes no name"},
        {R"(<div role="group" aria-label="Score">1</div>)", ""},
        {R"(<span role="img" aria-label="Score">1</span>)", ""},
        {R"(<section aria-label="Delete">x</section>)", ""},
        // Block content where only phrasing content may stand, also through a link.
        {R"(<span class="contents"><a href="/s"><div class="map-tile"><span>x</span></div></a></span>)",
         "a div where only phrasing content may stand"},
        {R"(<p>one<div>two</div></p>)", "a div where only phrasing content may stand"},
        {R"(<div><a href="/s"><div class="map-tile">x</div></a></div>)", ""},
        {R"(<details><summary><h2>Title</h2></summary><div>x</div></details>)", ""},
        {R"(<button><svg viewBox="0 0 1 1"><g><path d="M0 0"/></g></svg><span>Go</span></button>)", ""},
        // Controls inside links and buttons.
        {R"(<a href="/x"><button type="button">Go</button></a>)", "a control inside a link or a button"},
        {R"(<button type="button"><a href="/x">Go</a></button>)", "a control inside a link or a button"},
        {R"(<label>Name <input name="n"></label>)", ""},
        // Heading levels.
        {R"(<h1>Page</h1><h3>Part</h3>)", "an h3 after an h1"},
        {R"(<h1>Page</h1><h2>Part</h2><h3>Item</h3><h2>Next</h2><h4>Skip</h4>)", "an h4 after an h2"},
        {R"(<h3>Part of a page</h3><h4>Item</h4><h2>Up</h2>)", ""},
        // What is no markup is left alone.
        {R"(<script type="text/html"><form role="group"></form></script><!-- <p aria-label="x"> -->)", ""},
        {R"(<textarea><div aria-label="x"></div></textarea>)", ""},
    };
    for (const Case& c : cases) {
        // Names the fragment in a failure's output, as all rows share one test.
        SCOPED_TRACE(std::string(c.markup));
        auto faults = html_test::markup_faults(c.markup);
        if (c.fault.empty()) {
            // The streamed front() is evaluated only on failure, when there is at least one fault.
            EXPECT_TRUE(faults.empty()) << faults.front();
            continue;
        }
        // An ASSERT because front() below needs an element; its failure ends the test, so later
        // rows don't run.
        ASSERT_EQ(faults.size(), 1u) << (faults.empty() ? std::string("none") : faults.back());
        // A prefix is enough, as each message ends with the tag's own text.
        EXPECT_TRUE(faults.front().starts_with(c.fault)) << faults.front();
    }
}

} // namespace
