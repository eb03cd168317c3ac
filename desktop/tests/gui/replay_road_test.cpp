// The replay of a match, end to end in the real launcher: a synthetic demo of de_mirage in the CS2 install's
// replays folder, where the game keeps the demos it downloads (the fake CS2 install also gives the map's radar), is
// found by the Matches page's scan and converted by the launcher's own demo reader; the replay is opened, played,
// stepped by rounds, sought on the timeline and driven by the keyboard; a note is added and seen again after a
// reload; the overlays page is opened; a round is taken into the stand-in arena editor, which records what it was
// started with; and the viewer's bench address measures 600 frames.
#include "desktop/tests/gui/road_launcher.h"

#include "tools/demo_writer/shapes.h"
#include "tools/fake_cs2/install.h"

#include "base/file.h"
#include "platform/app_identity.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iostream>

namespace {

// Far above any file these tests read back.
constexpr std::uintmax_t test_file_limit = std::uintmax_t{64} << 20;

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using desktop::testing::RoadLauncher;
using desktop::testing::Session;
using desktop::testing::WebDriverResult;

// WebDriver's codes of keys without a character.
const std::string arrow_right = "\xEE\x80\x94"; // U+E014

class ReplayRoad : public RoadLauncher {
protected:
    ReplayRoad() : RoadLauncher("replay-") {}

    void SetUp() override
    {
        auto root = home_.root();
        auto install = fake_cs2::make_steam_library(root / "home" / ".steam" / "steam", FAKE_CS2_PROGRAM);
        ASSERT_TRUE(install.has_value()) << install.error().to_string();
        demo_writer::Options options;
        options.map = "de_mirage";
        auto demo = demo_writer::full_match(3, options);
        // The scan finds the demo in the replays folder of the install that set-up finds in the Steam folder,
        // named as the game names the demos of its match history.
        fs::path replays = *install / "game" / "csgo" / "replays";
        fs::create_directories(replays);
        demo_ = replays / "match730_003598471203948712093_0817262518_183.dem";
        std::ofstream(demo_, std::ios::binary)
            .write(reinterpret_cast<const char*>(demo.data()), static_cast<std::streamsize>(demo.size()));
        // A file must have settled for a while before a scan takes it.
        fs::last_write_time(demo_, fs::file_time_type::clock::now() - 1h);
        // The stand-in editor, where the launcher keeps the editor it delivers.
        fs::path editor = root / "local" / "app.tolvo.launcher" / "editor";
        fs::create_directories(editor);
        fs::copy_file(STAND_IN_EDITOR_PROGRAM, editor / platform::identity::editor_program);
        record_ = root / "editor-record.txt";
        extra_env_ = {{"STAND_IN_EDITOR_RECORD", record_.string()}};
        RoadLauncher::SetUp();
    }

    void keys(Session& session, const std::string& typed)
    {
        auto lanes = session.find("[data-replay-lanes]");
        ASSERT_TRUE(lanes.has_value()) << lanes.error().message;
        auto sent = session.send_keys(*lanes, typed);
        ASSERT_TRUE(sent.has_value()) << sent.error().message;
    }

    // The match library's index, for a failure's message.
    std::string library_index() const
    {
        std::error_code error;
        for (auto it = fs::recursive_directory_iterator(home_.root(), error); it != fs::recursive_directory_iterator();
             it.increment(error))
            if (it->path().filename() == "index.json" && it->path().parent_path().filename() == "matches")
                return it->path().string() + ": " + base::read_file(it->path(), test_file_limit).value_or("");
        return "no library index";
    }

    fs::path demo_;
    fs::path record_;
};

const std::string current_round = "return document.querySelector('[data-replay-round][aria-current=true]')"
                                  "?.dataset.replayRound ?? '';";
const std::string playhead = "return document.querySelector('[data-replay-lanes]').getAttribute('aria-valuenow');";

TEST_F(ReplayRoad, PlayStepSeekNotePractiseAndOverlays)
{
    auto session = start_launcher();
    ASSERT_TRUE(session.has_value()) << session.error().message;
    ASSERT_TRUE(wait_for_path(*session, "/login").has_value());
    click(*session, "form[action$='/login/steam'] button");
    ASSERT_TRUE(wait_for_path(*session, "/setup/cs2").has_value()) << diagnostics();
    click(*session, "form[action$='/setup/later'] button");
    ASSERT_TRUE(wait_for_path(*session, "/dashboard").has_value()) << diagnostics();

    // The scan finds the demo in the install's replays folder and the library reads it.
    open(*session, "/dashboard/matches");
    submit(*session, "form[action$='/dashboard/matches/scan'] button", "/dashboard/matches/scan");
    auto link = desktop::testing::wait_until("the replay link", 60s, [&]() -> WebDriverResult<bool> {
        open(*session, "/dashboard/matches");
        return session->find("a.app-btn[href*='/dashboard/matches/']:not([href*='overlays'])").has_value();
    });
    ASSERT_TRUE(link.has_value()) << link.error().message << "\n"
                                   << script_text(*session, "return document.querySelector('main').innerText;")
                                   << "\n" << library_index() << diagnostics();
    click(*session, "a.app-btn[href*='/dashboard/matches/']:not([href*='overlays'])");
    // Reading the replay in a sanitizer build on a loaded machine has taken over a minute.
    ASSERT_TRUE(session->wait_for_element("main[data-replay] [data-replay-loading][hidden]", 120s).has_value())
        << diagnostics();
    std::string replay_url = session->current_url().value_or("");
    EXPECT_EQ(script_text(*session, "return document.querySelector('[data-replay-error]').hidden ? 'ok' : 'failed';"),
              "ok");
    // The install has de_mirage's radar with its lower level: two tagged pictures, no grid.
    EXPECT_EQ(script_text(*session, "return String(document.querySelector('[data-replay-noradar]').hidden);"),
              "true");
    EXPECT_EQ(script_text(*session, current_round), "1");
    shot(*session, "1-opened");

    // Play: the playhead moves through the round, then pause with Space.
    std::string start = script_text(*session, playhead);
    press(*session, "[data-replay-act='play']");
    EXPECT_TRUE(wait_for_text(*session, "return document.querySelector('[data-replay-act=play]')"
                                        ".getAttribute('aria-pressed');",
                              "true"));
    auto moved = desktop::testing::wait_until("the playhead moves", 30s, [&]() -> WebDriverResult<bool> {
        return script_text(*session, playhead) != start;
    });
    EXPECT_TRUE(moved.has_value());
    shot(*session, "2-playing");
    keys(*session, " ");
    EXPECT_TRUE(wait_for_text(*session, "return document.querySelector('[data-replay-act=play]')"
                                        ".getAttribute('aria-pressed');",
                              "false"));

    // Rounds: a click on the rounds bar and the next-round key. Playback may have run on into a later round before
    // the pause (rounds last two seconds), so the bar brings it back to the first one.
    press(*session, "[data-replay-round='1']");
    EXPECT_TRUE(wait_for_text(*session, current_round, "1"));
    keys(*session, "]");
    EXPECT_TRUE(wait_for_text(*session, current_round, "2"));
    press(*session, "[data-replay-round='4']");
    EXPECT_TRUE(wait_for_text(*session, current_round, "4"));
    shot(*session, "3-round-4");

    // Seek: a click in the middle of the timeline's lanes puts the playhead half-way through the round.
    auto lanes = session->find("[data-replay-lanes]");
    ASSERT_TRUE(lanes.has_value());
    ASSERT_TRUE(session->click(*lanes).has_value());
    auto half = desktop::testing::wait_until("the seek", 10s, [&]() -> WebDriverResult<bool> {
        auto at = script_text(*session, "const l = document.querySelector('[data-replay-lanes]');"
                                        "const min = +l.getAttribute('aria-valuemin');"
                                        "const max = +l.getAttribute('aria-valuemax');"
                                        "const now = +l.getAttribute('aria-valuenow');"
                                        "return String(Math.abs((now - min) / (max - min) - 0.5) < 0.1);");
        return at == "true";
    });
    EXPECT_TRUE(half.has_value()) << script_text(*session, playhead);
    shot(*session, "4-sought");

    // Keys: a second forward, the team view, following player 1 and the previous round.
    std::string before = script_text(*session, playhead);
    keys(*session, arrow_right);
    auto stepped = desktop::testing::wait_until("a second forward", 10s, [&]() -> WebDriverResult<bool> {
        return script_text(*session, playhead) != before;
    });
    EXPECT_TRUE(stepped.has_value());
    keys(*session, "t1");
    EXPECT_TRUE(wait_for_text(*session, "return document.querySelector('[data-replay-toggle=team]')"
                                        ".getAttribute('aria-pressed');",
                              "true"));
    EXPECT_TRUE(wait_for_text(*session, "return String(document.querySelector('[data-replay-follow]').value !== '');",
                              "true"));
    shot(*session, "5-team-view-following");
    // More than a second into the round, the previous-round key goes back to the round's start.
    keys(*session, "[");
    EXPECT_TRUE(wait_for_text(*session, "const l = document.querySelector('[data-replay-lanes]');"
                                        "return String(l.getAttribute('aria-valuenow') === l.getAttribute('aria-valuemin'));",
                              "true"));
    EXPECT_EQ(script_text(*session, current_round), "4");

    // A note at the playhead; after a reload it is in the review list.
    keys(*session, "n");
    ASSERT_TRUE(session->wait_for_element("dialog[data-replay-note][open]", 10s).has_value());
    fill(*session, "[data-replay-note-text]", "Smoke the window earlier");
    shot(*session, "6-note-form");
    press(*session, "[data-replay-note-form] button[type=submit]");
    EXPECT_TRUE(wait_for_text(*session, "return document.querySelector('[data-replay-shown-text]').textContent;",
                              "Smoke the window earlier"));
    shot(*session, "7-note-shown");
    // Once the playhead rests, the page's address holds the moment, which the reload opens again.
    EXPECT_TRUE(wait_for_text(*session, "return new URLSearchParams(location.search).get('round') ?? '';", "4"))
        << script_text(*session, "return location.href;");
    std::string moment_url = script_text(*session, "return location.href;");
    EXPECT_NE(moment_url.find("team=1"), std::string::npos) << moment_url;
    EXPECT_EQ(moment_url.find("zoom="), std::string::npos) << moment_url;
    ASSERT_TRUE(session->navigate(moment_url).has_value());
    ASSERT_TRUE(session->wait_for_element("main[data-replay] [data-replay-loading][hidden]", 120s).has_value());
    EXPECT_TRUE(wait_for_text(*session, "return document.querySelector('[data-replay-review-count]').textContent;",
                              "1"));
    EXPECT_EQ(script_text(*session, current_round), "4");
    EXPECT_EQ(script_text(*session, "return document.querySelector('[data-replay-toggle=team]').getAttribute('aria-pressed');"),
              "true");
    press(*session, "[data-replay-tab='review']");
    EXPECT_TRUE(wait_for_text(*session, "return document.querySelector('.rp-rv-note .rp-rv-what')?.textContent ?? '';",
                              "Smoke the window earlier"));
    shot(*session, "8-note-after-reload");

    // Practise the round shown: the stand-in editor is started on the demo with that round.
    press(*session, "[data-replay-act='practise']");
    EXPECT_TRUE(wait_for_text(*session, "const say = document.querySelector('[data-replay-say]');"
                                        "const texts = JSON.parse(document.querySelector('[data-replay]').dataset.texts);"
                                        "return String(say.dataset.kind === 'said' && say.textContent === texts['practise-started']);",
                              "true"));
    auto recorded = desktop::testing::wait_until("the editor's record", 30s, [&]() -> WebDriverResult<bool> {
        return fs::exists(record_);
    });
    ASSERT_TRUE(recorded.has_value()) << diagnostics();
    std::string record = base::read_file(record_, test_file_limit).value_or("");
    EXPECT_NE(record.find("\n--import-demo\n"), std::string::npos) << record;
    EXPECT_NE(record.find("\n--round\n4\n"), std::string::npos) << record;
    // Carol is followed, so the round is played as her.
    EXPECT_NE(record.find("\n--as\n76561198000000003"), std::string::npos) << record;
    shot(*session, "9-practise");

    // The overlays page of the library's one map.
    open(*session, "/dashboard/matches/overlays");
    ASSERT_TRUE(session->wait_for_element("section[data-overlays][data-map='de_mirage']", 30s).has_value())
        << diagnostics();
    EXPECT_TRUE(wait_for_text(*session, "return String(document.querySelector('[data-overlay-error]').hidden);",
                              "true"));
    shot(*session, "10-overlays");

    // The bench: 600 frames of the first round drawn one after the other.
    std::string bench_url = replay_url.substr(0, replay_url.find('?')) + "?round=1#bench";
    ASSERT_TRUE(session->navigate(bench_url).has_value());
    auto bench = session->wait_for_element("main[data-bench]", 120s);
    ASSERT_TRUE(bench.has_value()) << bench.error().message;
    std::string result = session->attribute(*bench, "data-bench").value_or(std::nullopt).value_or("");
    EXPECT_NE(result.find("\"frames\":600"), std::string::npos) << result;
    RecordProperty("bench", result);
    std::cout << "replay bench: " << result << "\n";
    fs::create_directories(DESKTOP_ARTIFACTS);
    std::ofstream(fs::path(DESKTOP_ARTIFACTS) / "replay-bench.json") << result << "\n";
    shot(*session, "11-bench");

    EXPECT_EQ(driver_->output().find("Sanitizer"), std::string::npos) << driver_->output();
}

} // namespace
