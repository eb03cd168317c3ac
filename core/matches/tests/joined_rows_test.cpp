// The library joined with the reported matches between visits of the list: shared while neither changes, joined
// again after any change of either.
#include "core/matches/joined_rows.h"
#include "core/matches/library.h"
#include "core/matches/tests/library_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using matches::join::ListRow;

class JoinedRowsTest : public matches_test::LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        matches::Index index;
        for (int n = 1; n <= 3; ++n) {
            matches::Entry e = entry(id_of(n));
            e.file_time = base::Timestamp::from_sys_time(std::chrono::sys_days{std::chrono::March / n / 2025});
            index.matches.push_back(std::move(e));
        }
        index.matches[1].source_match_id = "41";
        library = std::make_shared<matches::Library>(std::nullopt, std::move(index), std::deque<std::string>{},
                                                     reader, ports);
    }
    void change(const std::function<void(std::vector<matches::Entry>&)>& edit)
    {
        auto guard = matches::lock_library(*library);
        edit(guard->index.matches);
        matches::mark_changed(guard);
    }
    static std::vector<std::string> names(const std::vector<ListRow>& rows)
    {
        std::vector<std::string> out;
        for (const ListRow& row : rows)
            out.push_back(row.entry ? row.entry->name : "reported " + row.played->source_match_id);
        return out;
    }
    std::shared_ptr<matches::Library> library;
};

matches::join::PlayedMatch reported(std::string source_match_id)
{
    matches::join::PlayedMatch match;
    match.id = base::Uuid::parse("00000000-0000-4000-8000-0000000000" + source_match_id).value();
    match.source = replay::Source::valve;
    match.source_match_id = std::move(source_match_id);
    match.played_at = base::Timestamp::from_sys_time(std::chrono::sys_days{std::chrono::April / 1 / 2025});
    return match;
}

TEST_F(JoinedRowsTest, AreSharedWhileNothingChangesAndJoinedAgainAfterEachChange)
{
    const std::string first = id_of(1) + ".dem", second = id_of(2) + ".dem", third = id_of(3) + ".dem";
    auto rows = matches::joined_rows(*library, {});
    EXPECT_EQ(names(*rows), (std::vector<std::string>{third, second, first}));
    // A visit that finds the library and the reported matches as they were holds the very rows of the one before.
    EXPECT_TRUE(matches::joined_rows(*library, {}) == rows);

    // Other reported matches: joined afresh, the one of a library match's source id paired with it.
    rows = matches::joined_rows(*library, {reported("41"), reported("42")});
    EXPECT_EQ(names(*rows), (std::vector<std::string>{second, "reported 42", third, first}));
    EXPECT_TRUE(matches::joined_rows(*library, {reported("41"), reported("42")}) == rows);

    struct Case {
        const char* name;
        std::function<void(std::vector<matches::Entry>&)> edit;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {"renamed", [](auto& list) { list[0].name = "renamed.dem"; }, {second, "reported 42", third, "renamed.dem"}},
        {"removed", [](auto& list) { list.erase(list.begin() + 2); }, {second, "reported 42", "renamed.dem"}},
        {"added",
         [](auto& list) {
             matches::Entry added = entry(id_of(9));
             added.file_time = base::Timestamp::from_sys_time(std::chrono::sys_days{std::chrono::May / 1 / 2025});
             list.push_back(std::move(added));
         },
         {id_of(9) + ".dem", second, "reported 42", "renamed.dem"}},
        {"no longer paired", [](auto& list) { list[1].source_match_id.reset(); },
         {id_of(9) + ".dem", "reported 41", "reported 42", second, "renamed.dem"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        change(c.edit);
        auto now = matches::joined_rows(*library, {reported("41"), reported("42")});
        EXPECT_TRUE(now != rows);
        EXPECT_EQ(names(*now), c.shown);
        rows = now;
    }
}

} // namespace
