// The library joined with the reported matches between visits of the list: shared while neither changes, mended
// for the entries a change named, and joined again after a change it cannot follow.
#include "core/matches/tests/made_rows.h"
#include "core/matches/joined_rows.h"
#include "core/matches/library.h"
#include "core/matches/list_chunks.h"
#include "core/matches/list_view.h"
#include "core/matches/tests/library_fixture.h"
#include "core/matches/tests/library_views.h"

#include "core/tests/languages.h"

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
    static std::vector<std::string> names(const matches::join::JoinedList& rows)
    {
        std::vector<std::string> out;
        for (const ListRow* row : rows.rows)
            out.push_back(row->entry ? row->entry->name : "reported " + row->played->source_match_id);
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

std::vector<ListRow> values(const matches::join::JoinedList& list)
{
    std::vector<ListRow> out;
    for (const ListRow* row : list.rows)
        out.push_back(*row);
    return out;
}

matches::Entry dated(const std::string& id, int day)
{
    matches::Entry e;
    e.id = id;
    e.name = id + ".dem";
    e.source = replay::Source::valve;
    e.state = matches::State::ready;
    e.mine = true;
    e.map = "de_nuke";
    e.score = std::array<std::uint32_t, 2>{13, 7};
    e.file_time = base::Timestamp::from_sys_time(std::chrono::sys_days{std::chrono::March / day / 2025});
    return e;
}

// After each kind of change, as the library's own steps note it, the rows a visit is given are those a whole join of
// the library would give, in the same order; the page's rows and a chunk's answer built from them are those built
// from a fresh join; and only a change that may pair a reported match, or one the log cannot follow, takes the
// whole library again.
TEST_F(JoinedRowsTest, AfterEachChangeTheRowsMendedForItAreAFreshJoinsAndTakeOnlyWhatChanged)
{
    {
        auto guard = matches::lock_library(*library);
        auto& list = guard->index.matches;
        list.clear();
        // Days 1..8, two pairs of them on the same day, so that rows of equal time keep the library's order.
        const int days[] = {1, 2, 2, 3, 4, 4, 5, 6};
        for (int n = 0; n < 8; ++n)
            list.push_back(dated(id_of(n + 1), days[n]));
        list[3].source_match_id = "41"; // paired with the reported match 41
        list[5].source = replay::Source::faceit;
        list[5].state = matches::State::failed; // a FACEIT demo that cannot pair by its time while it failed
        matches::mark_changed(guard);
    }
    std::vector<matches::join::PlayedMatch> played = {reported("41"), reported("42")};
    played[1].played_at = base::Timestamp::from_sys_time(std::chrono::sys_days{std::chrono::March / 4 / 2025});
    played[1].source = replay::Source::faceit;
    played[1].map = "de_nuke";
    played[1].score = std::array<std::uint32_t, 2>{13, 7};

    auto localizer = test::english_localizer();
    matches::DownloadsView downloads;
    matches::RowContext context{localizer, {}, std::nullopt, true, downloads};
    auto view_of = [&](std::shared_ptr<const matches::join::JoinedList> rows, const matches::MatchRows* prior) {
        matches::ListInputs in;
        in.rows = std::move(rows);
        return matches::list_view(context, std::move(in), prior);
    };
    auto taken = [&] { return (*library->joined_rows.lock())->taken; };

    // One step under the library's lock, noted as the library's own steps note theirs.
    auto step = [&](const std::function<void(matches::LibraryGuard&)>& edit) {
        auto guard = matches::lock_library(*library);
        edit(guard);
    };
    auto in_place = [&](int n, const std::function<void(matches::Entry&)>& edit) {
        return [=](matches::LibraryGuard& guard) {
            matches::Entry& e = *matches::find_entry(*guard, id_of(n));
            edit(e);
            matches::note_changed(guard, e);
            matches::mark_noted_changed(guard);
        };
    };
    auto day = [](int d) { return base::Timestamp::from_sys_time(std::chrono::sys_days{std::chrono::March / d / 2025}); };
    const std::size_t whole = std::numeric_limits<std::size_t>::max();
    struct Case {
        const char* name;
        std::vector<std::function<void(matches::LibraryGuard&)>> steps;
        std::size_t taken; // whole: the library's every entry
    };
    const Case cases[] = {
        {"a result changed in place", {in_place(1, [](auto& e) { e.kills = 30; })}, 1},
        {"a paired entry's result", {in_place(4, [](auto& e) { e.kills = 12; })}, 1},
        {"renamed", {in_place(7, [](auto& e) { e.name = "renamed.dem"; })}, 1},
        {"moved later by its time", {in_place(1, [&](auto& e) { e.file_time = day(9); })}, 1},
        {"moved onto a day two others share", {in_place(8, [&](auto& e) { e.file_time = day(2); })}, 1},
        {"moved onto that day, before them in the library", {in_place(1, [&](auto& e) { e.file_time = day(2); })}, 1},
        {"added",
         {[&](matches::LibraryGuard& guard) {
             guard->index.matches.push_back(dated(id_of(20), 4));
             matches::note_changed(guard, guard->index.matches.back());
             matches::mark_noted_changed(guard);
         }},
         1},
        {"removed",
         {[&](matches::LibraryGuard& guard) {
             auto& list = guard->index.matches;
             matches::note_removed(guard, id_of(3));
             list.erase(list.begin() + (matches::find_entry(*guard, id_of(3)) - list.data()));
             matches::mark_noted_changed(guard);
         }},
         1},
        {"two in one step and a third in the next",
         {[&](matches::LibraryGuard& guard) {
              matches::Entry& second = *matches::find_entry(*guard, id_of(2));
              matches::Entry& fifth = *matches::find_entry(*guard, id_of(5));
              second.file_time = day(7);
              fifth.deaths = 3;
              matches::note_changed(guard, second);
              matches::note_changed(guard, fifth);
              matches::mark_noted_changed(guard);
          },
          in_place(2, [](auto& e) { e.assists = 9; }), in_place(7, [&](auto& e) { e.file_time = day(1); })},
         3},
        {"read again", {in_place(5, [](auto& e) { e.state = matches::State::queued; }),
                                                  in_place(5, [](auto& e) { e.state = matches::State::ready; })},
         1},
        {"a FACEIT demo read: now it pairs by its time", {in_place(5, [](auto& e) { e.source = replay::Source::faceit; })},
         whole},
        {"unpaired from its reported match", {in_place(4, [](auto& e) { e.source_match_id.reset(); })}, whole},
        {"paired with a reported match", {in_place(2, [](auto& e) { e.source_match_id = "41"; })}, whole},
        {"a change not noted", {[](matches::LibraryGuard& guard) {
                                    guard->index.matches[0].kills = 2;
                                    matches::mark_changed(guard);
                                }},
         whole},
        {"more changes than the log keeps",
         {[](matches::LibraryGuard& guard) {
             for (std::size_t i = 0; i <= matches::EntryLog::most; ++i) {
                 matches::Entry& e = guard->index.matches[i % guard->index.matches.size()];
                 e.kills = static_cast<std::uint32_t>(i);
                 matches::note_changed(guard, e);
                 matches::mark_noted_changed(guard);
             }
         }},
         whole},
        {"more entries in one step than the log keeps",
         {[](matches::LibraryGuard& guard) {
             for (std::size_t i = 0; i <= matches::EntryLog::most; ++i) {
                 matches::Entry& e = guard->index.matches[i % guard->index.matches.size()];
                 e.assists = static_cast<std::uint32_t>(i);
                 matches::note_changed(guard, e);
             }
             matches::mark_noted_changed(guard);
         }},
         whole},
        {"another player signed in", {[&](matches::LibraryGuard& guard) {
                                          guard->index.matches[0].read_for = 7;
                                          matches::note_changed(guard, guard->index.matches[0]);
                                          matches::mark_noted_changed(guard);
                                      },
                                      [&](matches::LibraryGuard&) {}},
         whole},
    };

    auto rows = matches::joined_rows(*library, played);
    matches::MatchListView prior = view_of(rows, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& edit : c.steps)
            step(edit);
        if (std::string_view(c.name) == "another player signed in")
            matches::set_player(*library, 8);
        auto now = matches::joined_rows(*library, played);
        const std::size_t size = test::entry_views(*library).size();
        EXPECT_EQ(taken(), c.taken == whole ? size : c.taken);
        const auto fresh = matches::join::join_matches(test::row_entries(*library), played);
        ASSERT_EQ(values(*now), fresh);
        // The next visit's page and a chunk of it show the change, as a list built from a fresh join does.
        matches::MatchListView view = view_of(now, &prior.rows);
        matches::MatchListView afresh = view_of(matches::join::joined_list(fresh), nullptr);
        ASSERT_EQ(view.rows.size(), afresh.rows.size());
        for (std::size_t i = 0; i < view.rows.size(); ++i)
            EXPECT_EQ(test::row_at(view.rows, i), test::row_at(afresh.rows, i)) << i;
        // The rows named as the page names them: the very keys take the very numbers in both.
        matches::RowNumbers numbers;
        matches::number_rows(numbers, view);
        matches::number_rows(numbers, afresh);
        ASSERT_TRUE(view.numbers);
        std::vector<std::uint64_t> asked(view.numbers->begin(),
                                         view.numbers->begin() +
                                             static_cast<std::ptrdiff_t>(std::min(view.numbers->size(),
                                                                                  matches::rows_per_chunk)));
        EXPECT_EQ(matches::chunk_answer(matches::built_list("en", "/dashboard/matches", 0, view), asked, numbers, "",
                                        "/"),
                  matches::chunk_answer(matches::built_list("en", "/dashboard/matches", 0, afresh), asked, numbers, "",
                                        "/"));
        // A visit with nothing changed since holds the very rows.
        EXPECT_TRUE(matches::joined_rows(*library, played) == now);
        prior = std::move(view);
    }
}

} // namespace

// The library's own steps, on a library with its folder: a demo a scan of the replays folder enters and a match the
// player forgets are followed rather than joined whole, and the index written after each holds what the rows show.
TEST_F(JoinedRowsTest, ADemoAScanEntersAndAMatchForgottenAreFollowedNotJoinedWhole)
{
    using std::chrono::minutes;
    write_file(replays / "first.dem", "the first demo", minutes(30));
    write_file(replays / "second.dem", "the second demo", minutes(40));
    auto held = open();
    ASSERT_EQ(matches::scan_folders(*held, std::nullopt), 2u);
    auto taken = [&] { return (*held->joined_rows.lock())->taken; };
    auto same_as_fresh = [&](const matches::join::JoinedList& rows) {
        EXPECT_EQ(values(rows), matches::join::join_matches(test::row_entries(*held), {}));
        std::vector<std::string> on_disk;
        for (const matches::Entry& e : test::entry_views(*open()))
            on_disk.push_back(e.id);
        std::vector<std::string> shown;
        for (const ListRow* row : rows.rows)
            shown.push_back(row->entry->id);
        std::sort(on_disk.begin(), on_disk.end());
        std::sort(shown.begin(), shown.end());
        EXPECT_EQ(shown, on_disk);
    };
    same_as_fresh(*matches::joined_rows(*held, {}));
    EXPECT_EQ(taken(), 2u);

    write_file(replays / "third.dem", "the third demo", minutes(20));
    ASSERT_EQ(matches::scan_folders(*held, std::nullopt), 1u);
    {
        SCOPED_TRACE("entered by a scan");
        same_as_fresh(*matches::joined_rows(*held, {}));
        EXPECT_EQ(taken(), 1u);
    }
    const std::string second = test::entry_views(*held)[1].id;
    ASSERT_EQ(matches::forget_match(*held, second), matches::Forgetting::forgotten);
    {
        SCOPED_TRACE("forgotten");
        same_as_fresh(*matches::joined_rows(*held, {}));
        EXPECT_EQ(taken(), 1u);
    }
}
