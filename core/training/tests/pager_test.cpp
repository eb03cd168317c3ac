/*
 * Checks the pager under the lists: how a page, a total and a page size become a label with
 * previous and next links, and how those links keep the list's query and team. A list that fits on
 * one page gets no pager.
 */
#include "core/training/pager.h"

#include "core/tests/languages.h"

#include <gtest/gtest.h>

namespace {

// Stands in for the address builder, so an expected link shows just its page number.
std::string link(std::uint32_t page)
{
    return "p" + std::to_string(page);
}

TEST(Paging, PagesAndLinks)
{
    auto localizer = test::english_localizer();
    struct Case {
        const char* name;
        std::uint32_t page;
        std::uint64_t total;
        std::uint32_t size;
        std::optional<std::string> label, prev, next; // no label: no pager
    };
    // 70 items at 24 a page make 3 pages, so page 9 is pulled back to 3 and links to p2. A size of
    // 0 counts as 1, which turns 3 items into 3 pages. A total of 2^40 is capped at the largest
    // 32-bit page number.
    const Case cases[] = {
        {"empty", 1, 0, 24, {}, {}, {}},
        {"onefullpage", 1, 24, 24, {}, {}, {}},
        {"firstoftwo", 1, 25, 24, "Page 1 of 2", {}, "p2"},
        {"secondoftwo", 2, 25, 24, "Page 2 of 2", "p1", {}},
        {"pastthelastpage", 9, 70, 24, "Page 3 of 3", "p2", {}},
        {"pagezero", 0, 70, 24, "Page 1 of 3", {}, "p2"},
        {"middle", 2, 70, 24, "Page 2 of 3", "p1", "p3"},
        {"sizezero", 2, 3, 0, "Page 2 of 3", "p1", "p3"},
        {"hugetotalcapped", 1, std::uint64_t{1} << 40, 1, "Page 1 of 4,294,967,295", {}, "p2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto pager = training::pager::paging(*localizer, c.page, c.total, c.size, link);
        if (!c.label) {
            EXPECT_EQ(pager, std::nullopt);
            continue;
        }
        ASSERT_TRUE(pager);
        EXPECT_EQ(pager->label, *c.label);
        EXPECT_EQ(pager->prev, c.prev);
        EXPECT_EQ(pager->next, c.next);
    }
}

TEST(Paging, SetsListLinksKeepTheQueryAndTheTeam)
{
    routes::training::SetListQuery query{.map = "de_nuke", .sort = contract::SetSort::voted, .page = 2};
    // The page argument replaces the query's page 2, and page 1 is not written.
    EXPECT_EQ(training::pager::page_href(query, "/dashboard/sets", std::nullopt, 1),
              "/dashboard/sets?map=de_nuke&sort=voted");
    EXPECT_EQ(training::pager::page_href({}, "/dashboard/sets", std::nullopt, 3), "/dashboard/sets?page=3");
    // Parsed from upper case, the id is written in lower case in the link.
    auto team = base::Uuid::parse("3F2A9C1E-7B4D-4E8A-B5C6-0D1E2F3A4B5C").value();
    EXPECT_EQ(training::pager::page_href({}, "/dashboard/team/sets", team, 1),
              "/dashboard/team/sets?team=3f2a9c1e-7b4d-4e8a-b5c6-0d1e2f3a4b5c");
    // The team follows the query's own keys.
    EXPECT_EQ(training::pager::page_href({}, "/dashboard/team/sets", team, 2),
              "/dashboard/team/sets?page=2&team=3f2a9c1e-7b4d-4e8a-b5c6-0d1e2f3a4b5c");
}

} // namespace
