// The replay page's view of a library match: which view, the failure text by error code, teams and result seen
// from the signed-in player, the rounds bar by halves and overtimes, the follow lists and the scripts' texts.
#include "core/matches/replay_view.h"
#include "core/tests/languages.h"

#include "base/json/parse.h"

#include <gtest/gtest.h>

namespace {

using i18n::localizer::text;
using matches::replay_view::replay_view;

replay::RoundHeader round_of(std::uint32_t number, replay::Side roster0_side, std::uint32_t overtime,
                             std::optional<std::uint64_t> winner, std::array<std::uint32_t, 2> score)
{
    replay::RoundHeader round;
    round.number = number;
    round.sides = {roster0_side, roster0_side == replay::Side::ct ? replay::Side::t : replay::Side::ct};
    round.overtime = overtime;
    round.winner = winner;
    round.score = score;
    round.reason = replay::RoundEndReason::elimination;
    return round;
}

// Rounds 1-12 with roster 0 on CT, 13-24 on T, 25-27 on CT in overtime 1, 28-30 on T in overtime 1.
replay::MatchHeader thirty_rounds(std::optional<std::uint64_t> me)
{
    replay::MatchHeader header;
    header.map = "de_nuke";
    header.me = me;
    header.rosters = {replay::Roster{"Red"}, replay::Roster{""}};
    for (int p = 0; p < 7; ++p)
        header.players.push_back({"p" + std::to_string(p), "7656119800000000" + std::to_string(p), p < 6 ? 0u : 1u, {}});
    for (std::uint32_t n = 1; n <= 30; ++n) {
        replay::Side side = n <= 12 || (n >= 25 && n <= 27) ? replay::Side::ct : replay::Side::t;
        std::uint32_t overtime = n >= 25 ? 1 : 0;
        header.rounds.push_back(round_of(n, side, overtime, n == 2 ? std::nullopt : std::optional<std::uint64_t>(n % 2),
                                         {13, 13}));
    }
    return header;
}

matches::Entry ready_entry()
{
    matches::Entry entry;
    entry.id = "0123456789abcdef0123456789abcdef";
    entry.name = "nuke.dem";
    entry.map = "de_nuke";
    entry.state = matches::State::ready;
    return entry;
}

TEST(ReplayView, TheViewFollowsTheEntrysStateAndErrorCode)
{
    auto localizer = test::english_localizer();
    struct Case {
        const char* name;
        matches::State state;
        std::optional<std::string> error;
        bool header;
        const char* word;
        const char* title_id;
        const char* note_id;
    };
    const Case cases[] = {
        {"queued", matches::State::queued, std::nullopt, false, "waiting", "replay-queued-title", "replay-reading-note"},
        {"reading", matches::State::reading, std::nullopt, false, "waiting", "replay-reading-title",
         "replay-reading-note"},
        {"ready without header", matches::State::ready, std::nullopt, false, "failed", "replay-failed-title",
         "matches-failed-unreadable"},
        {"csgo", matches::State::failed, "demo.csgo", false, "failed", "replay-failed-title", "matches-failed-csgo"},
        {"truncated", matches::State::failed, "demo.truncated", false, "failed", "replay-failed-title",
         "matches-failed-truncated"},
        {"unknown code", matches::State::failed, "demo.other", false, "failed", "replay-failed-title",
         "matches-failed-unreadable"},
        {"ready", matches::State::ready, std::nullopt, true, "ready", nullptr, nullptr},
    };
    auto header = thirty_rounds(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        matches::Entry entry = ready_entry();
        entry.state = c.state;
        entry.error = c.error;
        auto view = replay_view(*localizer, entry, c.header ? &header : nullptr, {}, 7);
        EXPECT_EQ(view.state_word, c.word);
        EXPECT_EQ(view.ready.has_value(), c.header);
        EXPECT_EQ(view.revision, 7u);
        if (c.title_id) {
            EXPECT_EQ(view.state_title, text(*localizer, c.title_id));
            EXPECT_EQ(view.state_note, text(*localizer, c.note_id));
            EXPECT_EQ(view.title, "nuke.dem");
        } else {
            EXPECT_EQ(view.state_title, std::nullopt);
            EXPECT_EQ(view.title, "Nuke");
        }
    }
}

TEST(ReplayView, HalvesOvertimesResultAndKeys)
{
    auto localizer = test::english_localizer();
    auto header = thirty_rounds(6); // the signed-in player is p6, the one player of roster 1
    auto view = replay_view(*localizer, ready_entry(), &header, {}, 0);
    ASSERT_TRUE(view.ready);
    const auto& ready = *view.ready;
    EXPECT_EQ(ready.teams[0].index, 1u);
    EXPECT_EQ(ready.teams[0].label, text(*localizer, "replay-your-team"));
    EXPECT_EQ(ready.teams[1].name, "Red");
    EXPECT_EQ(ready.result_class, "draw");
    EXPECT_EQ(ready.score_text, "13\u201313");
    ASSERT_EQ(ready.halves.size(), 4u);
    EXPECT_EQ(ready.halves[0].side, "t"); // roster 1 began on T
    EXPECT_EQ(ready.halves[0].cells.size(), 12u);
    EXPECT_EQ(ready.halves[0].overtime_label, std::nullopt);
    EXPECT_EQ(ready.halves[1].overtime_label, std::nullopt);
    EXPECT_EQ(ready.halves[2].overtime_label, matches::replay_view::overtime_label(*localizer, 1));
    EXPECT_EQ(ready.halves[3].overtime_label, std::nullopt);
    EXPECT_EQ(ready.halves[2].overtime, 1u);
    // Round 1 won by roster 1 (the left team), round 2 without a winner, round 3 won by roster 1 again.
    EXPECT_EQ(ready.halves[0].cells[0].css_class, "won");
    EXPECT_EQ(ready.halves[0].cells[1].css_class, "");
    EXPECT_EQ(ready.halves[0].cells[1].glyph, "gone");
    EXPECT_EQ(ready.halves[0].cells[3].css_class, "lost");
    EXPECT_EQ(std::count(ready.halves[2].cells[0].tooltip.begin(), ready.halves[2].cells[0].tooltip.end(), '\n'), 2);
    EXPECT_EQ(std::count(ready.halves[0].cells[0].tooltip.begin(), ready.halves[0].cells[0].tooltip.end(), '\n'), 1);
    // Six players on roster 0: the sixth has no key.
    ASSERT_EQ(ready.players[1].size(), 6u);
    EXPECT_EQ(ready.players[1][0].name, "6 \u00b7 p0");
    EXPECT_EQ(ready.players[1][5].name, "p5");
    EXPECT_EQ(ready.players[0][0].index, 6u);
    EXPECT_EQ(ready.match_url, "/dashboard/matches/0123456789abcdef0123456789abcdef/match.json");

    // Without the signed-in player: teams A and B, no result text, a winner told by its team's label.
    auto neutral = thirty_rounds(std::nullopt);
    auto teams = replay_view(*localizer, ready_entry(), &neutral, {}, 0);
    EXPECT_EQ(teams.ready->result_class, "teams");
    EXPECT_EQ(teams.ready->result_text, "");
    EXPECT_EQ(teams.ready->teams[0].label, text(*localizer, "replay-team-a"));
    EXPECT_EQ(teams.ready->halves[0].cells[0].tooltip.substr(0, teams.ready->halves[0].cells[0].tooltip.find('\n')),
              i18n::localizer::text_with_args(*localizer, "replay-cell-team",
                                              {{"n", "1"}, {"team", text(*localizer, "replay-team-b")},
                                               {"reason", text(*localizer, "replay-reason-elimination")}}));
}

TEST(ReplayView, TheScriptsTextsKeepTheirHoles)
{
    auto localizer = test::english_localizer();
    auto document = base::json::parse(matches::replay_view::replay_texts(*localizer));
    ASSERT_TRUE(document);
    std::vector<std::string> keys;
    for (const auto& member : document->root().members())
        keys.emplace_back(member.name());
    EXPECT_EQ(keys.size(), 55u);
    EXPECT_EQ(keys.front(), "you");
    EXPECT_EQ(keys.back(), "note-at");
    EXPECT_EQ(std::string(document->root().find("alive")->string()),
              i18n::localizer::text_with_args(*localizer, "replay-alive", {{"alive", "{alive}"}, {"total", "{total}"}}));
    EXPECT_NE(std::string(document->root().find("note-at")->string()).find("{time}"), std::string::npos);
}

} // namespace
