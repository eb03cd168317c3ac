// The Matches page's list: the join of reported matches with the library, each row's state and actions, the
// summary, chips and storage line, and the settings and return-path rules of its forms.
#include "core/matches/tests/made_rows.h"
#include "core/matches/join.h"
#include "core/matches/list_chunks.h"
#include "core/matches/list_view.h"
#include "core/matches/player_keys.h"

#include "core/tests/languages.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <set>

namespace {

using matches::DownloadsView;
using matches::Entry;
using matches::MatchRow;
using matches::join::ListRow;
using matches::join::PlayedMatch;
namespace download = matches::download;
using namespace std::chrono_literals;

const base::Timestamp noon = base::Timestamp::from_sys_time(std::chrono::sys_days{std::chrono::March / 5 / 2025} + 12h);

base::Uuid uuid(int n)
{
    char text[40];
    std::snprintf(text, sizeof text, "00000000-0000-4000-8000-%012d", n);
    return base::Uuid::parse(text).value();
}

Entry entry(std::string id, std::optional<std::string> source_match_id, std::optional<std::string> map,
            base::Timestamp file_time = noon)
{
    Entry e;
    e.id = std::move(id);
    e.name = e.id + ".dem";
    e.source_match_id = std::move(source_match_id);
    e.map = std::move(map);
    e.file_time = file_time;
    e.state = matches::State::ready;
    e.mine = true;
    return e;
}

// The list's joined rows as a visit hands them to the view.
std::shared_ptr<const matches::join::JoinedList> joined(std::vector<Entry> entries, std::vector<PlayedMatch> reported)
{
    return matches::join::joined_list(matches::join::join_matches(std::move(entries), std::move(reported)));
}

PlayedMatch played(int n, replay::Source source, std::string source_match_id, std::optional<std::string> map,
                   base::Timestamp at = noon)
{
    PlayedMatch p;
    p.id = uuid(n);
    p.source = source;
    p.source_match_id = std::move(source_match_id);
    p.map = std::move(map);
    p.played_at = at;
    p.played_at_exact = true;
    return p;
}

// Which entry each row holds (its id, or "-"), and which played match (its number, or 0).
std::vector<std::pair<std::string, int>> shape(const std::vector<ListRow>& rows)
{
    std::vector<std::pair<std::string, int>> out;
    for (const ListRow& row : rows)
        out.emplace_back(row.entry ? row.entry->id : "-", row.played ? static_cast<int>(row.played->id.bytes()[15]) : 0);
    return out;
}

TEST(MatchJoin, PairsBySourceIdPreferringTheMapThenFaceitDemosByTime)
{
    using Rows = std::vector<std::pair<std::string, int>>;
    using replay::Source;
    // Two entries with the played match's id: the one on its map is taken even though it comes second.
    auto by_map = matches::join::join_matches(
        {entry("a", "77", "de_nuke", noon - 1h), entry("b", "77", "de_mirage", noon - 2h)},
        {played(1, Source::valve, "77", "de_mirage")});
    EXPECT_EQ(shape(by_map), (Rows{{"b", 1}, {"a", 0}}));
    // Two played matches with one id: only the first gets the entry; case matters.
    auto twice = matches::join::join_matches({entry("a", "X7", std::nullopt)},
                                             {played(1, Source::valve, "X7", std::nullopt, noon),
                                              played(2, Source::valve, "X7", std::nullopt, noon - 1h),
                                              played(3, Source::valve, "x7", std::nullopt, noon - 2h)});
    EXPECT_EQ(shape(twice), (Rows{{"a", 1}, {"-", 2}, {"-", 3}}));

    struct Case {
        const char* name;
        std::chrono::seconds after; // the demo file's time after the match began
        bool paired;
    };
    const Case cases[] = {{"ExactlyThirtySixHours", 129600s, true},
                          {"OneSecondLater", 129601s, false},
                          {"BeforeTheMatch", -1s, false},
                          {"AtOnce", 0s, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Entry demo = entry("f", std::nullopt, "de_inferno", noon + c.after);
        demo.source = Source::faceit;
        demo.score = std::array<std::uint32_t, 2>{13, 7};
        PlayedMatch match = played(1, Source::faceit, "1-abc", "de_inferno");
        match.score = demo.score;
        auto rows = matches::join::join_matches({demo}, {match});
        EXPECT_EQ(rows.size(), c.paired ? 1u : 2u);
    }
    // Of two qualifying FACEIT matches the one closest before the demo is taken; a demo not of the player is not.
    Entry demo = entry("f", std::nullopt, "de_inferno", noon);
    demo.source = Source::faceit;
    demo.score = std::array<std::uint32_t, 2>{13, 7};
    PlayedMatch early = played(1, Source::faceit, "1-a", "de_inferno", noon - 10h);
    PlayedMatch late = played(2, Source::faceit, "1-b", "de_inferno", noon - 2h);
    early.score = late.score = demo.score;
    EXPECT_EQ(shape(matches::join::join_matches({demo}, {early, late})), (Rows{{"f", 2}, {"-", 1}}));
    demo.mine = false;
    EXPECT_EQ(matches::join::join_matches({demo}, {early, late}).size(), 3u);
}

TEST(MatchJoin, ReportedMatchesOfOtherSourcesAreLeftOutAndNegativeCountsDropped)
{
    contract::PlayerMatch match;
    match.source = contract::MatchSource::unknown;
    EXPECT_FALSE(matches::join::from_player_match(match));
    match.source = contract::MatchSource::faceit;
    match.team_score = 13;
    match.opponent_score = -1;
    match.kills = -2;
    match.deaths = 3;
    match.result = contract::MatchResult::draw;
    auto record = matches::join::from_player_match(match);
    ASSERT_TRUE(record);
    EXPECT_FALSE(record->score);
    EXPECT_FALSE(record->kills);
    EXPECT_EQ(record->deaths, 3u);
    EXPECT_EQ(record->result, contract::MatchResult::draw);
}

class MatchRows : public ::testing::Test {
protected:
    MatchRow view(const ListRow& row)
    {
        matches::RowContext context{localizer, {}, current_read, takes_downloads, downloads};
        return matches::row_view(row, context).value();
    }
    std::shared_ptr<const i18n::Localizer> localizer = test::english_localizer();
    DownloadsView downloads;
    std::optional<matches::CurrentRead> current_read;
    bool takes_downloads = true;
};

TEST_F(MatchRows, LibraryEntriesByTheirDemoState)
{
    Entry ready = entry("e1", std::nullopt, "de_nuke");
    ready.demo = {"/m/e1/demo.dem.zst", true, 90000000, false};
    ready.rounds = 24;
    ready.won = true;
    ready.score = std::array<std::uint32_t, 2>{13, 11};
    ready.kills = 20;
    ready.deaths = 10;
    ready.assists = 5;
    MatchRow row = view({ready, std::nullopt});
    EXPECT_EQ(row.state_word, "ready");
    EXPECT_EQ(row.icon, "check");
    EXPECT_EQ(row.tone, "ok");
    EXPECT_EQ(row.detail, "24 rounds \u00b7 demo copy kept (86 MB)");
    EXPECT_EQ(row.result_kind, "won");
    EXPECT_EQ(row.score, "13\u201311");
    EXPECT_EQ(row.kda, "20 / 10 / 5");
    EXPECT_EQ(row.replay_href(), "/dashboard/matches/e1");
    EXPECT_EQ(row.forget_href(), "/dashboard/matches/e1/forget");
    EXPECT_FALSE(row.download_match);

    ready.mine = false;
    row = view({ready, std::nullopt});
    EXPECT_EQ(row.state_word, "not_yours");
    EXPECT_EQ(row.icon, "not-yours");
    EXPECT_EQ(row.result_kind, "teams");
    EXPECT_EQ(row.result_label, "");

    ready.mine = true;
    ready.won.reset();
    ready.demo.gone = true;
    row = view({ready, std::nullopt});
    EXPECT_EQ(row.state_word, "gone");
    EXPECT_EQ(row.result_kind, "draw");

    Entry failed = entry("e2", std::nullopt, std::nullopt);
    failed.state = matches::State::failed;
    failed.error = "demo.something_new";
    row = view({failed, std::nullopt});
    EXPECT_EQ(row.state_word, "failed");
    EXPECT_EQ(row.detail, i18n::localizer::text(*localizer, "matches-failed-unreadable"));
    EXPECT_EQ(row.map_label, "e2.dem");
    EXPECT_EQ(row.result_kind, "");
    failed.error = "demo.no_players";
    EXPECT_EQ(view({failed, std::nullopt}).detail, i18n::localizer::text(*localizer, "matches-failed-no-players"));
    // A refused demo that named its map shows it.
    failed.map = "de_nuke";
    EXPECT_EQ(view({failed, std::nullopt}).map_label, "Nuke");
    EXPECT_EQ(view({failed, std::nullopt}).map, "de_nuke");
    // A demo that was not read has nothing to replay; it can still be removed.
    EXPECT_FALSE(row.replay_href());
    EXPECT_EQ(row.forget_href(), "/dashboard/matches/e2/forget");
    failed.state = matches::State::queued;
    EXPECT_FALSE(view({failed, std::nullopt}).replay_href());

    Entry reading = entry("e3", std::nullopt, std::nullopt);
    reading.state = matches::State::reading;
    current_read = matches::CurrentRead{"other", "x.dem", true};
    EXPECT_EQ(view({reading, std::nullopt}).state_label, "Reading");
    current_read = matches::CurrentRead{"e3", "x.dem", true};
    EXPECT_EQ(view({reading, std::nullopt}).state_label, "Copying");
    EXPECT_FALSE(view({reading, std::nullopt}).replay_href());
}

// A demo of a reported match that does not show the player, or shows another map or score than the service's record
// (a download of another match), stands in the row as the demo is, and the row says that the service's record and
// the demo disagree; a demo of nobody's reported match keeps the plain note.
TEST_F(MatchRows, ADemoThatIsNotThePlayersBesideTheServicesRecordSaysSo)
{
    Entry demo = entry("e1", "3598471203948712093", "de_nuke");
    demo.mine = false;
    demo.score = std::array<std::uint32_t, 2>{16, 3};
    demo.demo = {"/m/e1/demo.dem.zst", true, 90000000, false};
    PlayedMatch reported = played(1, replay::Source::valve, "3598471203948712093", "de_mirage");
    reported.result = contract::MatchResult::win;
    reported.score = std::array<std::uint32_t, 2>{13, 7};

    MatchRow row = view({demo, reported});
    EXPECT_EQ(row.state_word, "not_yours");
    EXPECT_EQ(row.map, "de_nuke");
    EXPECT_EQ(row.score, "16\u20133");
    EXPECT_EQ(row.detail, i18n::localizer::text(*localizer, "matches-note-not-yours-reported"));
    EXPECT_NE(row.detail, i18n::localizer::text(*localizer, "matches-note-not-yours"));
    EXPECT_EQ(view({demo, std::nullopt}).detail, i18n::localizer::text(*localizer, "matches-note-not-yours"));

    // A demo that shows the player but another match than the service's record: another map or another score.
    demo.mine = true;
    demo.won = true;
    demo.rounds = 19;
    struct Case {
        const char* name;
        const char* map;
        std::array<std::uint32_t, 2> score;
        bool other;
    };
    const Case cases[] = {
        {"otherMap", "de_nuke", {13, 7}, true},
        {"otherScore", "de_mirage", {16, 3}, true},
        {"theSameMatch", "de_mirage", {13, 7}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        demo.map = c.map;
        demo.score = c.score;
        row = view({demo, reported});
        EXPECT_EQ(row.state_word, "ready");
        EXPECT_EQ(row.map, c.map);
        if (c.other)
            EXPECT_EQ(row.detail, i18n::localizer::text(*localizer, "matches-note-other-match"));
        else
            EXPECT_EQ(row.detail, "19 rounds \u00b7 demo copy kept (86 MB)");
    }
}

// The map names a read demo's row; its file's name stays beside the time, since copies of one match read alike.
TEST_F(MatchRows, ARowWithADemoNamesItsFileUnlessItIsTheTitle)
{
    Entry ready = entry("e1", std::nullopt, "de_nuke");
    MatchRow row = view({ready, std::nullopt});
    EXPECT_EQ(row.map_label, "Nuke");
    EXPECT_EQ(row.file_name, "e1.dem");
    Entry failed = entry("e2", std::nullopt, std::nullopt);
    failed.state = matches::State::failed;
    row = view({failed, std::nullopt});
    EXPECT_EQ(row.map_label, "e2.dem");
    EXPECT_FALSE(row.file_name);
    EXPECT_FALSE(view({std::nullopt, played(1, replay::Source::faceit, "f1", "de_nuke")}).file_name);
}

// The time of a row: the reported match's when it is exact; the day the service found it when that is all it knows,
// also beside a demo, whose file time is when the file was made (a Valve demo's is its download), not when the match
// was played; the demo's time only for a demo the service does not report.
TEST_F(MatchRows, TheTimeIsTheReportedOneWhenExactElseTheDayFoundElseTheDemos)
{
    const base::Timestamp later = noon + std::chrono::hours(26) + std::chrono::minutes(7);
    Entry demo = entry("e1", "123", "de_nuke", later);
    PlayedMatch exact = played(1, replay::Source::valve, "123", "de_nuke");
    PlayedMatch by_day = exact;
    by_day.played_at_exact = false;
    std::string demo_time = view({demo, std::nullopt}).when;
    std::string reported_time = view({std::nullopt, exact}).when;
    std::string found_on = view({std::nullopt, by_day}).when;
    EXPECT_NE(demo_time, reported_time);
    EXPECT_EQ(view({demo, exact}).when, reported_time);
    EXPECT_TRUE(found_on.starts_with("Found on ")) << found_on;
    EXPECT_EQ(found_on.find(":"), std::string::npos) << "the day alone: " << found_on;
    EXPECT_EQ(view({demo, by_day}).when, found_on);
}

TEST_F(MatchRows, ReportedMatchesAlone)
{
    PlayedMatch faceit = played(1, replay::Source::faceit, "1-a", "DE_nuke");
    faceit.room_url = "http://www.faceit.com/room";
    faceit.result = contract::MatchResult::loss;
    faceit.score = std::array<std::uint32_t, 2>{9, 13};
    MatchRow row = view({std::nullopt, faceit});
    EXPECT_FALSE(row.room_url);
    EXPECT_FALSE(row.map);
    EXPECT_EQ(row.map_label, "Unknown");
    EXPECT_EQ(row.result_kind, "lost");
    EXPECT_EQ(row.score, "9\u201313");
    EXPECT_EQ(row.detail, i18n::localizer::text(*localizer, "matches-note-no-demo-faceit"));
    faceit.room_url = "https://www.faceit.com/room";
    takes_downloads = false;
    row = view({std::nullopt, faceit});
    EXPECT_EQ(row.room_url, "https://www.faceit.com/room");
    EXPECT_EQ(row.detail, i18n::localizer::text(*localizer, "matches-note-no-demo-faceit-drop"));
    EXPECT_TRUE(row.id.empty());
    EXPECT_FALSE(row.forget_href());

    struct Code {
        const char* code;
        bool kept;
    };
    for (const Code& c : {Code{"CSGO-a1B2c-D3e4F-g5H6i-J7k8L-m9N0o", true}, Code{"CSGO-a1B2-D3e4F-g5H6i-J7k8L-m9N0oo", false},
                          Code{"csgo-a1B2c-D3e4F-g5H6i-J7k8L-m9N0o", false},
                          Code{"CSGO-a1B2c-D3e4F-g5H6i-J7k8L-m9N0!", false},
                          Code{"CSGO-a1B2c-D3e4F-g5H6i-J7k8L-m9N0o-aaaaa", false}}) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(matches::console_line(std::string(c.code)).has_value(), c.kept);
    }
}

// The result of a match the service alone reports: a draw only with an even score, and a match without a result
// shows its score but no word, even, uneven or without a score.
TEST_F(MatchRows, AReportedResultKeepsADrawApartFromNoResult)
{
    using Result = contract::MatchResult;
    struct Case {
        const char* name;
        std::optional<Result> result;
        std::optional<std::int16_t> team, opponents;
        const char* kind;
        const char* label_id; // nullptr: no label
        const char* score;
    };
    const Case cases[] = {
        {"won", Result::win, 13, 7, "won", "matches-result-won", "13\u20137"},
        {"lost", Result::loss, 9, 13, "lost", "matches-result-lost", "9\u201313"},
        {"drawEven", Result::draw, 12, 12, "draw", "matches-result-draw", "12\u201312"},
        {"drawUneven", Result::draw, 13, 12, "", nullptr, ""},
        {"drawWithoutScore", Result::draw, std::nullopt, std::nullopt, "", nullptr, ""},
        {"noneEven", std::nullopt, 12, 12, "", nullptr, "12\u201312"},
        {"noneUneven", std::nullopt, 13, 7, "", nullptr, "13\u20137"},
        {"noneWithoutScore", std::nullopt, std::nullopt, std::nullopt, "", nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        contract::PlayerMatch match;
        match.id = uuid(1);
        match.source = contract::MatchSource::faceit;
        match.source_match_id = "1-a";
        match.played_at = noon;
        match.result = c.result;
        match.team_score = c.team;
        match.opponent_score = c.opponents;
        auto reported = matches::join::from_player_match(match);
        ASSERT_TRUE(reported);
        MatchRow row = view({std::nullopt, *reported});
        EXPECT_EQ(row.result_kind, c.kind);
        EXPECT_EQ(row.result_label, c.label_id ? i18n::localizer::text(*localizer, c.label_id) : "");
        EXPECT_EQ(row.score, c.score);
        // A library entry whose demo is not read yet shows what the service knows in the same way.
        Entry queued = entry("e1", "1-a", "de_nuke");
        queued.state = matches::State::queued;
        row = view({queued, *reported});
        EXPECT_EQ(row.result_kind, c.kind);
        EXPECT_EQ(row.score, c.score);
    }
}

// Beside a demo not yet read, the service's map stands in only when it is a map's name: the service's text is no
// map id the row can title or picture, and the demo's file name says more.
TEST_F(MatchRows, AnUnreadDemoTakesOnlyAWellFormedMapFromTheServicesRecord)
{
    struct Case {
        const char* reported;
        std::optional<std::string> map;
        const char* title;
    };
    const Case cases[] = {
        {"de_nuke", "de_nuke", "Nuke"},
        {"DE_nuke", std::nullopt, "e1.dem"},
        {"de nuke", std::nullopt, "e1.dem"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reported);
        Entry queued = entry("e1", "1-a", std::nullopt);
        queued.state = matches::State::queued;
        MatchRow row = view({queued, played(1, replay::Source::faceit, "1-a", c.reported)});
        EXPECT_EQ(row.map, c.map);
        EXPECT_EQ(row.map_label, c.title);
    }
}

TEST_F(MatchRows, ValveDownloadStatesTakeTheFirstCaseThatApplies)
{
    using State = contract::MatchDemoState;
    struct Case {
        const char* name;
        std::optional<State> demo_state;
        std::function<void(DownloadsView&)> set;
        const char* word;
        const char* action;
        bool cancel;
        const char* detail_id; // "" for an empty detail; nullptr: not checked
        bool failed;           // the row tells a failed download from one not begun
    };
    const auto id = uuid(7);
    const Case cases[] = {
        {"NoDemoState", std::nullopt, [](DownloadsView&) {}, "no_demo", "", false, "matches-note-no-demo-valve",
         false},
        {"Available", State::available, [](DownloadsView&) {}, "no_demo", "start", false, "matches-note-valve-keeps",
         false},
        {"Unavailable", State::unavailable, [](DownloadsView&) {}, "no_demo", "", false,
         "matches-note-download-unavailable", false},
        {"Resolving", State::pending, [&](DownloadsView& d) { d.current = download::Progress{id, download::Phase::resolving, 0, std::nullopt}; }, "resolving", "",
         true, "", false},
        {"Checking", State::pending,
         [&](DownloadsView& d) { d.current = download::Progress{id, download::Phase::checking, 5, 5}; }, "checking",
         "", false, "", false},
        {"QueuedWinsOverGone", State::gone, [&](DownloadsView& d) { d.queued.insert(id); }, "resolving", "", true, "",
         false},
        {"GoneAtTheHost", State::available, [&](DownloadsView& d) { d.failures.emplace(id, download::Gone{}); },
         "source_gone", "", false, "matches-note-source-gone-valve", true},
        {"GoneAtSource", State::available, [](DownloadsView& d) { d.gone.insert("123"); }, "source_gone", "", false,
         "matches-note-source-gone-valve", false},
        {"Damaged", State::available, [&](DownloadsView& d) { d.failures.emplace(id, download::Damaged{}); },
         "download_damaged", "again", false, "", true},
        {"Quota", State::available,
         [&](DownloadsView& d) { d.failures.emplace(id, download::Throttled{"demo.player_quota"}); }, "no_demo", "",
         false, "matches-note-download-quota", true},
        {"ThrottledWithPartial", State::available,
         [&](DownloadsView& d) {
             d.failures.emplace(id, download::Throttled{"demo.busy"});
             d.partials.emplace("123", download::files::PartialProgress{1048576, std::nullopt});
         },
         "download_stopped", "resume", true, "", true},
        {"CancelledWithNothingKept", State::available,
         [&](DownloadsView& d) {
             d.failures.emplace(id, download::Cancelled{});
             d.partials.emplace("123", download::files::PartialProgress{0, 4194304});
         },
         "download_stopped", "resume", true, "", false},
        {"IoWithPartial", State::available,
         [&](DownloadsView& d) {
             d.failures.emplace(id, download::Io{"disk full"});
             d.partials.emplace("123", download::files::PartialProgress{1048576, 4194304});
         },
         "download_stopped", "again", false, "matches-note-download-stopped-disk", true},
        // A stopped download says why in its row, not only in the log.
        {"HostNotReached", State::available,
         [&](DownloadsView& d) { d.failures.emplace(id, download::Stopped{0, std::nullopt}); }, "download_stopped",
         "again", false, "matches-note-download-stopped-connection", true},
        {"TooLarge", State::available, [&](DownloadsView& d) { d.failures.emplace(id, download::TooLarge{}); },
         "download_stopped", "again", false, "matches-note-download-stopped-too-large", true},
        {"Slow", State::available, [&](DownloadsView& d) { d.failures.emplace(id, download::Slow{}); }, "no_demo",
         "start", false, "matches-note-resolving-long", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        downloads = {};
        c.set(downloads);
        PlayedMatch match = played(7, replay::Source::valve, "123", "de_inferno");
        match.demo_state = c.demo_state;
        match.share_code = "CSGO-a1B2c-D3e4F-g5H6i-J7k8L-m9N0o";
        MatchRow row = view({std::nullopt, match});
        EXPECT_EQ(row.state_word, c.word);
        EXPECT_EQ(row.download_action, c.action);
        EXPECT_EQ(row.can_cancel, c.cancel);
        EXPECT_EQ(row.download_match.has_value(), c.demo_state.has_value());
        EXPECT_EQ(row.download_failed, c.failed);
        if (c.detail_id) {
            EXPECT_EQ(row.detail, *c.detail_id ? i18n::localizer::text(*localizer, c.detail_id) : "");
        }
    }

    // Under way at 512 MiB of 1 GiB: the percentage, live, cancellable, without the console line.
    downloads = {};
    downloads.current = download::Progress{id, download::Phase::downloading, 536870912, 1073741824};
    PlayedMatch match = played(7, replay::Source::valve, "123", "de_inferno");
    match.demo_state = State::pending;
    match.share_code = "CSGO-a1B2c-D3e4F-g5H6i-J7k8L-m9N0o";
    MatchRow row = view({std::nullopt, match});
    EXPECT_EQ(row.state_label, "Downloading 50%");
    EXPECT_TRUE(row.live_label);
    EXPECT_TRUE(row.can_cancel);
    EXPECT_FALSE(row.console_line);
    EXPECT_EQ(row.download_match, "00000000-0000-4000-8000-000000000007");
    EXPECT_EQ(row.percent_label, "Downloading {percent}%");
    downloads.current->total.reset();
    EXPECT_EQ(view({std::nullopt, match}).state_label, "Downloading 512 MB");
    downloads.current->total = 10;
    EXPECT_EQ(view({std::nullopt, match}).state_label, "Downloading 100%");
}

TEST(MatchStorage, SegmentsAndBudget)
{
    auto localizer = test::english_localizer();
    auto line = [&](std::uint64_t used, std::uint64_t budget) {
        return matches::storage_line(*localizer, used, {budget, true});
    };
    auto on = [](const matches::StorageLine& l) { return std::count(l.segments.begin(), l.segments.end(), true); };
    EXPECT_EQ(on(line(1, 1)), 25);
    EXPECT_EQ(line(0, 1).segments.size(), 25u);
    EXPECT_EQ(on(line(0, 1)), 0);
    EXPECT_EQ(on(line(1, 107374182400ULL)), 1);
    EXPECT_EQ(on(line(5, 1)), 25);
    EXPECT_TRUE(line(5, 0).segments.empty());
    EXPECT_FALSE(line(5, 0).budget_text);
    EXPECT_EQ(line(5, 0).budget_gb, 0u);
    EXPECT_EQ(line(0, 1073741825).budget_gb, 2u);
    EXPECT_EQ(line(0, 10737418240ULL).budget_text, "10 GB");
}

TEST(MatchListForms, ReturnPathAndBudget)
{
    struct Back {
        std::optional<std::string> next;
        const char* target;
    };
    for (const Back& c : {Back{"/dashboard/matches?source=valve&map=de_mirage", "/dashboard/matches?source=valve&map=de_mirage"},
                          Back{"/dashboard/matches", "/dashboard/matches"},
                          Back{"/dashboard/matches/overlays", "/dashboard/matches"},
                          Back{"/dashboard/matches/0123", "/dashboard/matches"},
                          Back{"/dashboard/matchesx", "/dashboard/matches"},
                          Back{"/dashboard/matches#x", "/dashboard/matches"},
                          Back{"//dashboard/matches", "/dashboard/matches"},
                          Back{"/dashboard/matches?a\\b", "/dashboard/matches"},
                          Back{std::nullopt, "/dashboard/matches"}}) {
        SCOPED_TRACE(c.next.value_or("(none)"));
        EXPECT_EQ(matches::back_target(c.next), c.target);
    }
    struct Budget {
        const char* text;
        std::optional<std::uint64_t> gb;
    };
    for (const Budget& c : {Budget{" 25 ", 25}, Budget{"+25", 25}, Budget{"0", 0}, Budget{"100000", 100000},
                            Budget{"100001", std::nullopt}, Budget{"-1", std::nullopt}, Budget{"2.5", std::nullopt},
                            Budget{"1e3", std::nullopt}, Budget{"", std::nullopt}, Budget{"+", std::nullopt},
                            Budget{"99999999999999999999999", std::nullopt},
                            // A no-break space pasted around the number is white space as well.
                            Budget{"\u00A025\u2003", 25}, Budget{"2\u00A05", std::nullopt}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(matches::read_budget_gb(c.text), c.gb);
    }
}

TEST(MatchListView, SummaryChipsProgressAndFilters)
{
    auto localizer = test::english_localizer();
    DownloadsView downloads;
    matches::RowContext context{localizer, {}, std::nullopt, true, downloads};
    auto inputs = [&](std::int64_t seconds_since_scan) {
        matches::ListInputs in;
        in.rows = joined({entry("a", std::nullopt, "de_nuke"), entry("b", std::nullopt, "Bad-Map")},
                         {played(1, replay::Source::valve, "5", "de_ancient")});
        in.status.last_scan = noon;
        in.now = noon + std::chrono::seconds(seconds_since_scan);
        return in;
    };
    struct Checked {
        std::int64_t seconds;
        const char* tail;
    };
    for (const Checked& c : {Checked{59, "checked just now"}, Checked{60, "checked 1 minute ago"},
                             Checked{3599, "checked 59 minutes ago"}, Checked{3600, "checked 1 hour ago"}}) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(matches::list_view(context, inputs(c.seconds)).summary,
                  std::string("3 matches \u00b7 2 ready to replay \u00b7 ") + c.tail);
    }

    // The counts are of every match and every ready entry, whatever the filters let through: the rows are filtered,
    // the line is not.
    auto nuke = inputs(0);
    nuke.filter.map = "de_nuke";
    auto nuke_view = matches::list_view(context, std::move(nuke));
    EXPECT_EQ(nuke_view.summary, "3 matches \u00b7 2 ready to replay \u00b7 checked just now");
    EXPECT_EQ(nuke_view.rows.size(), 1u);
    auto valve = inputs(0);
    valve.filter.source = replay::Source::valve;
    auto valve_view = matches::list_view(context, std::move(valve));
    EXPECT_EQ(valve_view.summary, "3 matches \u00b7 2 ready to replay \u00b7 checked just now");
    EXPECT_EQ(valve_view.rows.size(), 1u);

    // A demo being read tells its place among the demos of this run: those read before it, it, and those waiting.
    auto reading = inputs(0);
    reading.status.current = matches::CurrentRead{"a", "a.dem", false, 3};
    reading.status.queued = 14;
    EXPECT_EQ(matches::list_view(context, std::move(reading)).progress, "Reading a.dem (3 of 17)\u2026");
    auto copying = inputs(0);
    copying.status.current = matches::CurrentRead{"a", "a <b>.dem", true, 1};
    EXPECT_EQ(matches::list_view(context, std::move(copying)).progress, "Copying a <b>.dem (1 of 1)\u2026");

    auto in = inputs(0);
    in.filter.map = "de_dust2";
    in.status.queued = 2;
    auto view = matches::list_view(context, std::move(in));
    EXPECT_TRUE(view.rows.empty());
    EXPECT_FALSE(view.empty);
    EXPECT_EQ(view.clear_filters_href, "/dashboard/matches");
    EXPECT_EQ(view.progress, "2 demos waiting to be read");
    EXPECT_TRUE(view.busy);
    // The malformed map has no chip; the filter's own map has one, chosen.
    std::vector<std::pair<std::string, bool>> chips;
    for (const auto& chip : view.map_chips)
        chips.emplace_back(chip.label, chip.selected);
    EXPECT_EQ(chips, (std::vector<std::pair<std::string, bool>>{
                         {"All maps", false}, {"Ancient", false}, {"Dust2", true}, {"Nuke", false}}));
    ASSERT_EQ(view.source_chips.size(), 4u);
    EXPECT_EQ(view.source_chips[2].link, "/dashboard/matches?source=valve&map=de_dust2");

    auto empty = matches::list_view(context, {});
    EXPECT_TRUE(empty.empty);
    EXPECT_FALSE(empty.busy);
    EXPECT_FALSE(empty.clear_filters_href);
}

// The rows' clock is the computer's, across its changes of offset: on whole hours of UTC (Berlin), on half hours
// (Lord Howe's half-hour shift) and never (Kolkata, half an hour off UTC), each row as the C library reads its time.
TEST(MatchListView, EachRowsClockIsTheComputersAcrossItsZonesChanges)
{
    const char* was = std::getenv("TZ");
    const std::optional<std::string> before = was ? std::optional<std::string>(was) : std::nullopt;
    auto localizer = test::english_localizer();
    DownloadsView downloads;
    matches::RowContext context{localizer, {}, std::nullopt, true, downloads};
    auto at = [](int y, unsigned m, unsigned d, int h, int minute) {
        return base::Timestamp::from_sys_time(std::chrono::sys_days{std::chrono::year{y} / m / d} +
                                              std::chrono::hours{h} + std::chrono::minutes{minute});
    };
    struct Zone {
        const char* tz;
        base::Timestamp change;
    };
    for (const Zone& zone : {Zone{"Europe/Berlin", at(2025, 3, 30, 1, 0)}, Zone{"Europe/Berlin", at(2025, 10, 26, 1, 0)},
                             Zone{"Australia/Lord_Howe", at(2025, 4, 5, 15, 0)},
                             Zone{"Australia/Lord_Howe", at(2025, 10, 4, 15, 30)},
                             Zone{"Asia/Kolkata", at(2025, 3, 30, 1, 0)}}) {
        SCOPED_TRACE(zone.tz);
        ::setenv("TZ", zone.tz, 1);
        ::tzset();
        std::vector<Entry> entries;
        for (int step = -50; step <= 50; ++step)
            entries.push_back(entry("e" + std::to_string(step + 50), std::nullopt, "de_nuke",
                                    zone.change + std::chrono::minutes(7 * step)));
        matches::ListInputs in;
        in.rows = joined(std::move(entries), {});
        auto view = matches::list_view(context, std::move(in));
        ASSERT_EQ(view.rows.size(), 101u);
        for (const MatchRow& row : test::every_row(view.rows)) {
            const int step = std::stoi(row.id.substr(1)) - 50;
            const std::time_t seconds = static_cast<std::time_t>(
                (zone.change + std::chrono::minutes(7 * step)).seconds().time_since_epoch().count());
            std::tm local{};
            ASSERT_TRUE(::localtime_r(&seconds, &local));
            char clock[8];
            std::strftime(clock, sizeof clock, "%H:%M", &local);
            EXPECT_TRUE(row.when.ends_with(std::string("\u00b7 ") + clock)) << row.when << " at step " << step;
        }
    }
    if (before)
        ::setenv("TZ", before->c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

} // namespace

namespace {

TEST(ReplayPlayerKeys, NumberKeysByPlaceOnTheSide)
{
    auto localizer = test::english_localizer();
    std::vector<replay::Player> players;
    // Seven players of roster 1 with one of roster 0 between them.
    for (int i = 0; i < 8; ++i)
        players.push_back({"p" + std::to_string(i), "", static_cast<std::uint64_t>(i == 2 ? 0 : 1), {}});
    using Keys = std::vector<std::pair<std::string, std::size_t>>;
    const std::string dot = " \u00b7 ";
    EXPECT_EQ(matches::replay_view::player_keys(players, {0, 1}, 1, 7, *localizer),
              (Keys{{"6" + dot + "p0", 0}, {"7" + dot + "p1", 1}, {"8" + dot + "p3", 3}, {"9" + dot + "p4", 4},
                    {"0" + dot + "p5", 5}, {"p6", 6}, {"p7" + dot + "You", 7}}));
    EXPECT_EQ(matches::replay_view::player_keys(players, {1, 0}, 1, std::nullopt, *localizer),
              (Keys{{"6" + dot + "p2", 2}}));
    EXPECT_EQ(matches::replay_view::player_keys(players, {0, 1}, 0, 2, *localizer),
              (Keys{{"1" + dot + "p2" + dot + "You", 2}}));
    EXPECT_TRUE(matches::replay_view::player_keys(players, {5, 1}, 0, std::nullopt, *localizer).empty());
}

} // namespace

namespace {

// The overlays page skips the matches the player does not play in; every language says so, with the count.
TEST(OverlaysTexts, TheSkippedNoteSaysTheMatchesAreNotThePlayers)
{
    const std::pair<std::string_view, std::string_view> says[] = {
        {"pl", "nie grasz"},   {"en", "do not play"}, {"de", "nicht spielst"}, {"fr", "ne participez pas"},
        {"es", "no juegas"},   {"ru", "не играете"},  {"uk", "не граєте"},     {"it", "non giochi"},
        {"cs", "nehraješ"},    {"sv", "inte spelar"}, {"sk", "nehráš"},
    };
    auto registry = test::registry_of(test::public_languages());
    for (const auto& [code, words] : says) {
        auto localizer = i18n::texts::localizer_for(*registry, code);
        for (double count : {1.0, 3.0, 5.0}) {
            std::string text = i18n::localizer::text_with_numbers(*localizer, "overlays-skipped", {{"count", count}});
            SCOPED_TRACE(std::string(code) + ": " + text);
            EXPECT_NE(text.find(words), std::string::npos);
            EXPECT_NE(text.find(std::to_string(static_cast<int>(count))), std::string::npos);
        }
    }
}

// A row drawn again is sent to the page only when something it shows changed: every member counts.
TEST(ListRowStamps, EveryMemberOfARowChangesItsDigest)
{
    MatchRow base;
    base.key = "k";
    const std::uint64_t plain = matches::row_digest(base);
    std::vector<std::pair<const char*, std::function<void(MatchRow&)>>> changes = {
        {"key", [](MatchRow& r) { r.key = "j"; }},
        {"id", [](MatchRow& r) { r.id = "x"; }},
        {"source_label", [](MatchRow& r) { r.source_label = "x"; }},
        {"map_label", [](MatchRow& r) { r.map_label = "x"; }},
        {"when", [](MatchRow& r) { r.when = "x"; }},
        {"file_name", [](MatchRow& r) { r.file_name = ""; }},
        {"result_label", [](MatchRow& r) { r.result_label = "x"; }},
        {"score", [](MatchRow& r) { r.score = "x"; }},
        {"state_label", [](MatchRow& r) { r.state_label = "x"; }},
        {"detail", [](MatchRow& r) { r.detail = "x"; }},
        {"map", [](MatchRow& r) { r.map = ""; }},
        {"art_url", [](MatchRow& r) { r.art_url = ""; }},
        {"kda", [](MatchRow& r) { r.kda = ""; }},
        {"replays", [](MatchRow& r) { r.replays = !r.replays; }},
        {"room_url", [](MatchRow& r) { r.room_url = ""; }},
        {"console_line", [](MatchRow& r) { r.console_line = ""; }},
        {"download_match", [](MatchRow& r) { r.download_match = ""; }},
        {"download_label", [](MatchRow& r) { r.download_label = "x"; }},
        {"percent_label", [](MatchRow& r) { r.percent_label = "x"; }},
        {"size_label", [](MatchRow& r) { r.size_label = "x"; }},
        {"download_action", [](MatchRow& r) { r.download_action = "x"; }},
        {"can_cancel", [](MatchRow& r) { r.can_cancel = true; }},
        {"can_pick", [](MatchRow& r) { r.can_pick = true; }},
        {"live_label", [](MatchRow& r) { r.live_label = true; }},
        {"download_failed", [](MatchRow& r) { r.download_failed = true; }},
        {"result_kind", [](MatchRow& r) { r.result_kind = "x"; }},
        {"state_word", [](MatchRow& r) { r.state_word = "x"; }},
        {"icon", [](MatchRow& r) { r.icon = "x"; }},
        {"tone", [](MatchRow& r) { r.tone = "x"; }},
    };
    for (const auto& [member, change] : changes) {
        SCOPED_TRACE(member);
        MatchRow changed = base;
        change(changed);
        ASSERT_NE(changed, base);
        EXPECT_NE(matches::row_digest(changed), plain);
    }
    // Texts that trade characters across a border still differ.
    MatchRow left = base, right = base;
    left.score = "ab";
    right.score = "a";
    right.state_label = "b";
    EXPECT_NE(matches::row_digest(left), matches::row_digest(right));
}

// A list built after another takes again the rows whose matches stayed the same, and only those: after each change
// every row reads as a list made afresh reads it, and the rows no change touched are the very rows made before.
// The maps' pictures as the game's art gives them: those of `pictures` as they are when asked.
matches::MapArt art_of(const std::map<std::string, std::optional<std::string>>& pictures)
{
    return [&pictures](const std::string& map) {
        auto at = pictures.find(map);
        return at == pictures.end() ? std::nullopt : at->second;
    };
}

TEST(MatchListView, ALaterListTakesAgainOnlyTheRowsWhoseMatchesAndWhatTheyReadStayed)
{
    auto localizer = test::english_localizer();
    DownloadsView downloads;
    std::map<std::string, std::optional<std::string>> pictures{{"de_nuke", "/game/maps/de_nuke/art.png?b=1"}};
    const matches::MapArt art = art_of(pictures);
    struct World {
        std::vector<Entry> entries;
        std::vector<PlayedMatch> played;
        std::optional<matches::CurrentRead> current;
        std::vector<contract::MapFilter> maps;
    };
    World world;
    world.entries = {entry("a", std::nullopt, "de_nuke", noon - 1h), entry("b", "77", "de_dust2", noon - 2h),
                     entry("c", std::nullopt, "de_inferno", noon - 3h), entry("d", std::nullopt, "de_nuke", noon - 4h)};
    world.entries[2].state = matches::State::reading;
    world.played = {played(1, replay::Source::valve, "77", "de_dust2", noon - 2h),
                    played(2, replay::Source::faceit, "88", "de_mirage", noon - 5h)};
    world.current = matches::CurrentRead{"c", "c.dem", false, 1};
    auto build = [&](const matches::MatchRows* prior) {
        matches::RowContext context{localizer, world.maps, world.current, true, downloads, &art};
        matches::ListInputs in;
        in.rows = joined(world.entries, world.played);
        return matches::list_view(context, std::move(in), prior);
    };
    auto same_as_fresh = [&](const matches::MatchListView& view) {
        const matches::MatchListView fresh = build(nullptr);
        ASSERT_EQ(view.rows.size(), fresh.rows.size());
        for (std::size_t i = 0; i < view.rows.size(); ++i) {
            EXPECT_EQ(test::row_at(view.rows, i), test::row_at(fresh.rows, i)) << test::row_at(view.rows, i).key;
            EXPECT_EQ(view.rows.made(i)->digest, matches::row_digest(test::row_at(view.rows, i))) << test::row_at(view.rows, i).key;
        }
    };
    // The key of each row made anew rather than taken from `prior`.
    auto made_anew = [](const matches::MatchListView& view, const matches::MatchListView& prior) {
        std::set<std::string> anew;
        for (std::size_t i = 0; i < view.rows.size(); ++i) {
            bool taken = false;
            for (std::size_t j = 0; j < prior.rows.size(); ++j)
                taken = taken || view.rows.made(i) == prior.rows.made(j);
            if (!taken)
                anew.insert(test::row_at(view.rows, i).key);
        }
        return anew;
    };
    const std::string reported_b = uuid(1).to_string();
    const std::string reported_only = uuid(2).to_string();

    matches::MatchListView before = build(nullptr);
    ASSERT_EQ(before.rows.size(), 5u);
    EXPECT_EQ(test::row_at(before.rows, 0).art_url, "/game/maps/de_nuke/art.png?b=1");
    struct Change {
        const char* name;
        std::function<void()> make;
        std::set<std::string> anew; // besides the row being read and the reported match without a demo
    };
    const Change changes[] = {
        {"nothing", [] {}, {}},
        {"an entry's result", [&] { world.entries[0].kills = 31; }, {"a"}},
        {"an entry's state", [&] { world.entries[3].state = matches::State::failed; }, {"d"}},
        {"a paired match's report", [&] { world.played[0].kills = 2; }, {reported_b}},
        {"a map's picture", [&] { pictures["de_nuke"] = "/game/maps/de_nuke/art.png?b=2"; }, {"a", "d"}},
        {"a picture gone", [&] { pictures.erase("de_nuke"); }, {"a", "d"}},
        {"a map's title", [&] { world.maps = {{"de_dust2", "Dust II (old)", 0, 0, 0}}; }, {reported_b}},
        {"another map's title", [&] { world.maps.push_back({"de_train", "Train", 0, 0, 0}); }, {}},
        {"the read copies", [&] { world.current->copying = true; }, {}},
        {"the read ends", [&] {
             world.entries[2].state = matches::State::ready;
             world.current.reset();
         }, {"c"}},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        change.make();
        matches::MatchListView after = build(&before.rows);
        same_as_fresh(after);
        std::set<std::string> expected = change.anew;
        expected.insert(reported_only);
        if (world.current)
            expected.insert("c");
        EXPECT_EQ(made_anew(after, before), expected);
        before = std::move(after);
    }
}

// A list built from the very join of the list before it, where every row reads as before, shares that list's rows
// whole (the row being read and the reported match's, made anew, included), and drawing them again finds none
// changed; once a row reads otherwise the list holds its rows one by one again, taking all the others again.
TEST(MatchListView, AListOfTheSameJoinSharesTheRowsBeforeItUntilOneReadsOtherwise)
{
    auto localizer = test::english_localizer();
    DownloadsView downloads;
    std::vector<Entry> entries = {entry("a", std::nullopt, "de_nuke", noon - 1h),
                                  entry("b", "77", "de_dust2", noon - 2h),
                                  entry("c", std::nullopt, "de_inferno", noon - 3h)};
    entries[2].state = matches::State::reading;
    std::optional<matches::CurrentRead> current = matches::CurrentRead{"c", "c.dem", false, 1};
    const auto rows = joined(entries, {played(1, replay::Source::valve, "77", "de_dust2", noon - 2h),
                                       played(2, replay::Source::faceit, "88", "de_mirage", noon - 5h)});
    auto build = [&](const matches::MatchRows* prior, matches::ListFilter filter = {}) {
        matches::RowContext context{localizer, {}, current, true, downloads};
        matches::ListInputs in;
        in.rows = rows;
        in.filter = std::move(filter);
        return matches::list_view(context, std::move(in), prior);
    };
    const auto first = build(nullptr);
    ASSERT_EQ(first.rows.size(), 4u);
    const auto second = build(&first.rows);
    EXPECT_TRUE(second.rows.shares(first.rows));
    matches::ListRowStamps stamps;
    const auto drawn = matches::stamp_rows(stamps, first.rows, 0);
    EXPECT_EQ(drawn.changed.size(), 4u);
    EXPECT_TRUE(matches::stamp_rows(stamps, second.rows, drawn.revision).changed.empty());
    EXPECT_EQ(matches::stamp_rows(stamps, second.rows, 0).changed.size(), 4u);

    // The read goes on to copy the demo: its row says so and is made anew, the others are the rows before.
    current->copying = true;
    const auto third = build(&second.rows);
    EXPECT_FALSE(third.rows.shares(second.rows));
    ASSERT_EQ(third.rows.size(), 4u);
    std::vector<std::size_t> anew;
    for (std::size_t i = 0; i < third.rows.size(); ++i) {
        EXPECT_EQ(test::row_at(third.rows, i).key, test::row_at(second.rows, i).key);
        if (third.rows.made(i) != second.rows.made(i))
            anew.push_back(i);
        EXPECT_EQ(third.rows.find(test::row_at(third.rows, i).key), i);
    }
    ASSERT_EQ(anew.size(), 1u);
    EXPECT_EQ(test::row_at(third.rows, anew[0]).key, "c");
    EXPECT_EQ(matches::stamp_rows(stamps, third.rows, drawn.revision).changed, anew);

    // Another filter's list shows its own rows, not those of the list before it.
    const auto faceit = build(&third.rows, matches::ListFilter{replay::Source::faceit, ""});
    EXPECT_FALSE(faceit.rows.shares(third.rows));
    ASSERT_EQ(faceit.rows.size(), 1u);
    EXPECT_EQ(test::row_at(faceit.rows, 0).key, uuid(2).to_string());
}

// Visit after visit, what the kept list holds is its own rows and nothing more: a row made anew lets the one it
// replaced go, though a row made beside that one is taken again, so that the launcher's memory stays flat across
// visits of a list where some rows are made at every visit and others change now and then.
TEST(MatchListView, ARowMadeAnewLetsTheOneItReplacedGo)
{
    auto localizer = test::english_localizer();
    DownloadsView downloads;
    std::string picture = "/game/maps/de_nuke/art.png?b=0";
    const matches::MapArt art = [&](const std::string& map) -> std::optional<std::string> {
        if (map != "de_nuke")
            return std::nullopt;
        return picture;
    };
    std::vector<Entry> entries;
    for (int i = 0; i < 40; ++i)
        entries.push_back(entry("m" + std::to_string(i), std::nullopt, i % 4 == 0 ? "de_nuke" : "de_dust2",
                                noon - std::chrono::hours(i + 1)));
    std::vector<contract::MapFilter> maps;
    auto build = [&](const matches::MatchRows* prior) {
        matches::RowContext context{localizer, maps, std::nullopt, true, downloads, &art};
        matches::ListInputs in;
        in.rows = joined(entries, {});
        return matches::list_view(context, std::move(in), prior);
    };
    // Every row any list made, once each.
    std::map<const matches::MadeRow*, std::weak_ptr<const matches::MadeRow>> made;
    auto note_made = [&](const matches::MatchListView& view) {
        for (std::size_t i = 0; i < view.rows.size(); ++i)
            made[view.rows.made(i).get()] = view.rows.made(i);
    };
    auto kept = std::make_unique<matches::MatchListView>(build(nullptr));
    note_made(*kept);
    for (int visit = 1; visit <= 20; ++visit) {
        SCOPED_TRACE(visit);
        // Between visits one map's picture changes, so its ten rows are made anew each time, and one other match's
        // result changes, so its row is made beside them and then taken again at the visits after.
        picture = "/game/maps/de_nuke/art.png?b=" + std::to_string(visit);
        entries[static_cast<std::size_t>(1 + visit)].kills = visit;
        kept = std::make_unique<matches::MatchListView>(build(&kept->rows));
        note_made(*kept);
        std::size_t alive = 0;
        for (const auto& [at, row] : made)
            alive += !row.expired();
        EXPECT_EQ(alive, kept->rows.size());
    }
}

// A list keeps no row whole: each is made again from its match as the page draws it, and reads as it did when the list
// was made, whatever the library, the read, the downloads and the maps' titles and pictures say since, while the list
// made after the change reads as they say now; the page's text of a chunk is that of the rows as they were made.
TEST(MatchListView, ARowMadeAgainForThePageReadsAsItWasMadeWhateverChangedSince)
{
    auto localizer = test::english_localizer();
    DownloadsView downloads;
    std::map<std::string, std::optional<std::string>> pictures{{"de_nuke", "/game/maps/de_nuke/art.png?b=1"}};
    const matches::MapArt art = art_of(pictures);
    std::vector<Entry> entries = {entry("a", std::nullopt, "de_nuke", noon - 1h),
                                  entry("b", "77", "de_dust2", noon - 2h),
                                  entry("c", std::nullopt, "de_inferno", noon - 3h)};
    entries[2].state = matches::State::reading;
    std::optional<matches::CurrentRead> current = matches::CurrentRead{"c", "c.dem", false, 1};
    std::vector<PlayedMatch> reported = {played(1, replay::Source::valve, "77", "de_dust2", noon - 2h),
                                         played(2, replay::Source::valve, "99", "de_mirage", noon - 5h)};
    reported[1].demo_state = contract::MatchDemoState::available;
    downloads.current = download::Progress{uuid(2), download::Phase::downloading, 10, 100};
    std::vector<contract::MapFilter> maps = {{"de_dust2", "Dust II", 0, 0, 0}};
    struct Built {
        matches::MatchListView view;
        std::vector<MatchRow> made; // each row as made beside the list, kept whole
    };
    auto build = [&](const matches::MatchRows* prior) {
        matches::RowContext context{localizer, maps, current, true, downloads, &art};
        matches::ListInputs in;
        in.rows = joined(entries, reported);
        Built out{matches::list_view(context, std::move(in), prior), {}};
        for (std::size_t i = 0; i < out.view.rows.size(); ++i)
            out.made.push_back(matches::row_view(*out.view.rows.from(i), context).value());
        return out;
    };
    matches::RowNumbers numbers;
    Built first = build(nullptr);
    ASSERT_EQ(first.view.rows.size(), 4u);
    matches::number_rows(numbers, first.view);
    entries[0].kills = 30;
    entries[2].state = matches::State::ready;
    current.reset();
    reported[0].kills = 3;
    downloads.current->received = 90;
    pictures["de_nuke"] = "/game/maps/de_nuke/art.png?b=2";
    maps = {{"de_dust2", "Dust II (old)", 0, 0, 0}};
    Built second = build(&first.view.rows);
    matches::number_rows(numbers, second.view);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_NE(second.made[i], first.made[i]) << first.made[i].key;

    for (const Built* list : {&first, &second}) {
        SCOPED_TRACE(list == &first ? "the list made before" : "the list made after");
        ASSERT_EQ(list->view.rows.size(), list->made.size());
        for (std::size_t i = 0; i < list->made.size(); ++i) {
            EXPECT_EQ(test::row_at(list->view.rows, i), list->made[i]) << list->made[i].key;
            EXPECT_EQ(list->view.rows.made(i)->digest, matches::row_digest(list->made[i]));
        }
        // The same chunk drawn from the list and from the rows kept whole.
        matches::MatchListView kept = list->view;
        kept.rows = {};
        for (const MatchRow& row : list->made)
            kept.rows.push_back(row);
        const auto drawn = matches::chunk_answer(matches::built_list("en", "/dashboard/matches", 0, list->view),
                                                 *list->view.numbers, numbers, "", "/dashboard/matches");
        const auto from_kept = matches::chunk_answer(matches::built_list("en", "/dashboard/matches", 0, kept),
                                                     *list->view.numbers, numbers, "", "/dashboard/matches");
        ASSERT_TRUE(drawn && from_kept);
        EXPECT_EQ(*drawn, *from_kept);
        EXPECT_NE(drawn->find(list->made[0].when), std::string::npos);
        const auto chunk = matches::first_chunk(list->view.rows);
        EXPECT_EQ(chunk.rows, list->made);
    }

    // A list of no rows, as while the library's index is read, names every number asked as missing.
    const matches::MatchListView none = matches::opening_view(*localizer, {}, {});
    EXPECT_TRUE(matches::first_chunk(none.rows).rows.empty());
    EXPECT_EQ(matches::chunk_answer(matches::built_list("en", "/dashboard/matches", 0, none), {1, 2}, numbers, "",
                                    "/dashboard/matches"),
              R"({"rows":"","missing":["1","2"]})");
}

// A list's rows by their keys as rows are added (its table of keys growing), after it was shared and then added to,
// and for keys named twice, which find their first row.
TEST(MatchRowsByKey, EachKeyFindsItsFirstRowAsTheListGrows)
{
    matches::MatchRows rows;
    EXPECT_EQ(rows.find("k0"), std::nullopt);
    auto row = [](std::string key, std::string detail) {
        MatchRow r;
        r.key = std::move(key);
        r.detail = std::move(detail);
        return r;
    };
    for (int n = 0; n < 1000; ++n)
        rows.push_back(row("k" + std::to_string(n), "first"));
    matches::MatchRows shared;
    shared.share(rows);
    for (int n = 0; n < 1000; n += 7)
        rows.push_back(row("k" + std::to_string(n), "again"));
    rows.push_back(row("k1000", "first"));
    for (int n = 0; n <= 1000; ++n) {
        const std::string key = "k" + std::to_string(n);
        const auto at = rows.find(key);
        ASSERT_TRUE(at) << key;
        EXPECT_EQ(test::row_at(rows, *at).key, key);
        EXPECT_EQ(test::row_at(rows, *at).detail, "first") << key;
        EXPECT_EQ(shared.find(key), n < 1000 ? at : std::nullopt) << key;
    }
    for (const char* absent : {"", "k", "k1001", "K1", "k01"})
        EXPECT_EQ(rows.find(absent), std::nullopt) << absent;
}

// Lists built one after the other share the rows that stayed: those stand at their stamps as drawn last, and only the
// rows made anew are looked up by their keys. What the stamps say is what they say when every row is looked up.
TEST(ListRowStamps, RowsDrawnAgainStandAtTheirStampsAndOnlyTheOthersAreLookedUp)
{
    auto localizer = test::english_localizer();
    DownloadsView downloads;
    matches::RowContext context{localizer, {}, std::nullopt, true, downloads};
    std::vector<Entry> entries;
    for (int n = 0; n < 12; ++n)
        entries.push_back(entry("m" + std::to_string(n), std::nullopt, n % 2 ? "de_nuke" : "de_dust2",
                                noon - std::chrono::hours(n)));
    auto build = [&](const matches::MatchRows* prior, matches::ListFilter filter = {}) {
        matches::ListInputs in;
        in.filter = std::move(filter);
        in.rows = joined(entries, {});
        return matches::list_view(context, std::move(in), prior);
    };
    auto at = [&](const std::string& id) {
        return std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.id == id; });
    };
    struct Case {
        const char* name;
        std::function<void()> change;
        matches::ListFilter filter;
        std::size_t looked_up;
    };
    const Case cases[] = {
        {"nothing changed", [] {}, {}, 0},
        {"one result", [&] { at("m4")->kills = 30; }, {}, 1},
        {"one moved up by its time", [&] { at("m9")->file_time = noon + 1h; }, {}, 1},
        {"one moved down", [&] { at("m1")->file_time = noon - 20h; }, {}, 1},
        {"one added", [&] { entries.push_back(entry("m20", std::nullopt, "de_nuke", noon - 150min)); }, {}, 1},
        {"the changed one removed", [&] { entries.erase(at("m4")); }, {}, 0},
        {"three apart",
         [&] {
             at("m0")->deaths = 1;
             at("m5")->deaths = 2;
             at("m11")->deaths = 3;
         },
         {},
         3},
        {"two next to each other", [&] { at("m2")->assists = 1, at("m3")->assists = 1; }, {}, 2},
        {"another filter's list", [] {}, {std::nullopt, "de_nuke"}, std::numeric_limits<std::size_t>::max()},
        {"the whole list again", [] {}, {}, std::numeric_limits<std::size_t>::max()},
    };
    matches::ListRowStamps stamps, looked; // `looked` looks every row up by its key
    matches::MatchListView prior = build(nullptr);
    const auto first = matches::stamp_rows(stamps, prior.rows, 0);
    looked.drawn_rows.clear();
    matches::stamp_rows(looked, prior.rows, 0);
    std::uint64_t page = first.revision; // the revision the page was drawn at
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        matches::MatchListView view = build(&prior.rows, c.filter);
        // Asked as the page drawn last asks, as one drawn at the first drawing asks, and as a visit draws.
        bool first_ask = true;
        for (std::uint64_t since : {page, first.revision, std::numeric_limits<std::uint64_t>::max()}) {
            looked.drawn_rows.clear();
            looked.drawn = {};
            const auto expected = matches::stamp_rows(looked, view.rows, since);
            const auto got = matches::stamp_rows(stamps, view.rows, since);
            EXPECT_EQ(got.revision, expected.revision);
            EXPECT_EQ(got.changed, expected.changed);
            EXPECT_EQ(expected.looked_up, view.rows.size());
            // Asked again, the rows are those just stamped: none is looked up.
            if (c.looked_up != std::numeric_limits<std::size_t>::max()) {
                EXPECT_EQ(got.looked_up, first_ask ? c.looked_up : 0);
            }
            first_ask = false;
        }
        page = looked.revision;
        prior = std::move(view);
    }
}

TEST(ListRowStamps, OnlyRowsChangedSinceARevisionAreNamedAndStaleKeysGo)
{
    matches::ListRowStamps stamps;
    std::vector<MatchRow> rows(3);
    auto stamp = [&](std::uint64_t since) {
        matches::MatchRows drawn;
        for (const MatchRow& row : rows)
            drawn.push_back(row);
        return matches::stamp_rows(stamps, drawn, since);
    };
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i].key = "row" + std::to_string(i);
    auto drawn = stamp(0);
    EXPECT_EQ(drawn.changed.size(), 3u);
    // Drawn again unchanged: the revision stays and nothing is new past it.
    auto again = stamp(drawn.revision);
    EXPECT_EQ(again.revision, drawn.revision);
    EXPECT_TRUE(again.changed.empty());
    rows[1].state_label = "ready";
    auto later = stamp(drawn.revision);
    EXPECT_GT(later.revision, drawn.revision);
    EXPECT_EQ(later.changed, (std::vector<std::size_t>{1}));
    // A page drawn before the first drawing is sent every row.
    EXPECT_EQ(stamp(0).changed.size(), 3u);
    // Keys that leave the list do not pile up.
    for (int round = 0; round < 100; ++round) {
        for (std::size_t i = 0; i < rows.size(); ++i)
            rows[i].key = "round" + std::to_string(round) + "-" + std::to_string(i);
        stamp(0);
    }
    EXPECT_LE(stamps.rows.size(), 2 * rows.size() + 256 + rows.size());
}

// While the index is read the page says how far: without numbers until the file is parsed, then the matches made of
// those it holds; busy, with no list and none of the empty library's ways in.
TEST(MatchListOpening, ThePageSaysHowFarTheIndexIsRead)
{
    std::shared_ptr<const i18n::Localizer> localizer = test::english_localizer();
    const matches::ListFilter filter = matches::decode_filter_query("source=valve");
    matches::MatchListView parsing = matches::opening_view(*localizer, filter, {0, 0});
    EXPECT_EQ(parsing.progress, "Reading the library…");
    matches::MatchListView making = matches::opening_view(*localizer, filter, {1500, 100000});
    EXPECT_EQ(making.progress, "Reading the library… 1,500 of 100,000");
    EXPECT_TRUE(making.opening);
    EXPECT_TRUE(making.busy);
    EXPECT_TRUE(making.rows.empty());
    EXPECT_EQ(making.rows_href, "/dashboard/matches/rows?source=valve");
}

} // namespace
