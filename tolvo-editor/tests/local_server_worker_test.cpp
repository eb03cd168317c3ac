// The local-server worker walked against the stand-in game server as a real process: each job's commands as the
// server logged them, and the events the GUI receives, in order.
#include "tolvo-editor/services/play/local_server.h"
#include "tolvo-editor/services/play/launcher_situation.h"
#include "tolvo-editor/services/play/capture_status.h"
#include "tolvo-editor/tests/link_events.h"

#include "tools/fake_cs2/harness.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <regex>
#include <sstream>
#include <thread>

namespace {

using namespace std::chrono_literals;
namespace ls = editor::local_server;

constexpr const char* password = "Secret-Pass_1";

fake_cs2::FakeServer start(std::string control)
{
    return fake_cs2::FakeServer::start_or_throw(FAKE_CS2_PROGRAM, std::move(control));
}

ls::LinkOptions options_for(const fake_cs2::FakeServer& server, std::string pass = password)
{
    return {"127.0.0.1", std::move(pass), "input", server.port(), false};
}

// The commands the server was sent, in order, without the "command " prefix.
std::vector<std::string> commands(const fake_cs2::FakeServer& server)
{
    std::vector<std::string> out;
    std::istringstream in(server.log_text());
    for (std::string line; std::getline(in, line);)
        if (line.starts_with("command "))
            out.push_back(line.substr(8));
    return out;
}

// Events until one of type T arrives (it is the last element), or until the worker has been silent for 30 s. A
// failure on the way fails the test unless it is expected.
template <typename T> std::vector<ls::ServerEvent> until(ls::LinkHandle& link, bool failures_expected = false)
{
    std::vector<ls::ServerEvent> events;
    while (auto event = editor::testing::next_event(link, 30s)) {
        events.push_back(std::move(*event));
        if (const auto* failed = std::get_if<ls::event::Failed>(&events.back());
            failed && !failures_expected && !std::is_same_v<T, ls::event::Failed>)
            ADD_FAILURE() << failed->text;
        if (std::holds_alternative<T>(events.back()))
            break;
    }
    return events;
}

template <typename T> std::vector<T> of_type(const std::vector<ls::ServerEvent>& events)
{
    std::vector<T> out;
    for (const auto& event : events)
        if (const auto* e = std::get_if<T>(&event))
            out.push_back(*e);
    return out;
}

// A recording of bot b1's variant in arena a1.
ls::CaptureRequest variant_of_b1()
{
    ls::CaptureRequest request;
    request.kind = "variant";
    request.arena_id = "a1";
    request.rules_revision = "r1";
    request.target = base::json::Value(base::json::Object{{{"botId", base::json::Value("b1")}}});
    return request;
}

const std::string mirage_arena = R"({"Id":"a1","Name":"Peek","Map":"de_mirage","Bots":[]})";

TEST(LocalServerWorker, PlayChangesTheMapUploadsInPiecesAndReportsTheRuns)
{
    auto server = start(R"({"load_ms":100,"play_phase":"Idle",
        "play_runs":[{"n":1,"result":"Win","seconds":12.34,"kills":2,"deaths":0,"bots":2}]})");
    ls::LinkHandle link;
    link.send({}, options_for(server), ls::job::Play{std::nullopt, mirage_arena, "Peek"});
    auto events = until<ls::event::RunDone>(link);

    ASSERT_FALSE(events.empty());
    auto changes = of_type<ls::event::MapChange>(events);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].from, "de_dust2");
    EXPECT_EQ(changes[0].to, "de_mirage");
    auto notices = of_type<ls::event::Notice>(events);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].text, "Loaded “Peek” on de_mirage");
    auto runs = of_type<ls::event::RunDone>(events);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].label, "Peek");
    EXPECT_EQ(runs[0].run.n, 1u);
    EXPECT_EQ(runs[0].run.result, "Win");

    // hello, changelevel, the wait's hellos, then the upload: its pieces and the batch marker, then the play.
    const auto sent = commands(server);
    const auto change = std::find(sent.begin(), sent.end(), "changelevel de_mirage");
    ASSERT_NE(change, sent.end());
    const std::regex put(R"(rb_f2 put (e[0-9a-f]{8}) 0 1 \S+)");
    const auto piece = std::find_if(change, sent.end(), [&](const std::string& c) { return std::regex_match(c, put); });
    ASSERT_NE(piece, sent.end());
    std::smatch id;
    std::regex_match(*piece, id, put);
    ASSERT_NE(piece + 1, sent.end());
    EXPECT_EQ(*(piece + 1), "rb_f2 hello " + id[1].str() + "n0");
    ASSERT_NE(piece + 2, sent.end());
    EXPECT_TRUE(std::regex_match(*(piece + 2), std::regex("rb_f2 play " + id[1].str() + " [0-9a-f]{8} input")))
        << *(piece + 2);
    EXPECT_NE(std::find(piece, sent.end(), "rb_f2 result"), sent.end());
}

TEST(LocalServerWorker, ACheckThatLeavesItsPlanComesBackWithItsPaths)
{
    // The bot walks 10 units beside its plan for two samples: one deviation span.
    auto server = start(R"({"check_state":"done","check_result":{"arena":"a1","seed":1,"rate":8,"paths":[
        {"bot":"b1","variant":"v1","driver":"input","samples":[[0,0,0,0,0,0,0],[0.5,0,0,0,10,0,0],[1,0,0,0,0,10,0],
        [1.5,0,0,0,1,0,0]]}]}})");
    ls::LinkHandle link;
    const std::string arena = R"({"Id":"a1","Map":"de_dust2","Bots":[{"Id":"b1","Variants":[{"Id":"v1","Motion":{}}]}]})";
    link.send({}, options_for(server), ls::job::Check{arena, {"b1"}, "b1", 7});
    auto events = until<ls::event::CheckDone>(link);

    auto notices = of_type<ls::event::Notice>(events);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].text, "Check in game (b1): checking the bot plans");
    auto progress = of_type<ls::event::CheckProgress>(events);
    ASSERT_EQ(progress.size(), 1u);
    EXPECT_EQ(progress[0].status.state, "done");
    auto done = of_type<ls::event::CheckDone>(events);
    ASSERT_EQ(done.size(), 1u);
    ASSERT_EQ(done[0].result.paths.size(), 1u);
    const auto spans = ls::deviations(done[0].result.paths[0], 8);
    ASSERT_EQ(spans.size(), 1u);
    EXPECT_EQ(spans[0].from, 0.5f);
    EXPECT_EQ(spans[0].to, 1.0f);

    const auto sent = commands(server);
    // The selection is base64url of "b1"; the seed and the driver word follow the upload.
    EXPECT_TRUE(std::any_of(sent.begin(), sent.end(), [](const std::string& c) {
        return std::regex_match(c, std::regex(R"(rb_f2 check e[0-9a-f]{8} [0-9a-f]{8} 7 input sel=YjE)"));
    }));
    EXPECT_TRUE(std::any_of(sent.begin(), sent.end(),
                            [](const std::string& c) { return c.starts_with("rb_f2 checkstatus e"); }));
    EXPECT_TRUE(std::any_of(sent.begin(), sent.end(), [](const std::string& c) { return c.starts_with("rb_f2 fetch e"); }));
    // The server already runs the arena's map: no map change.
    EXPECT_EQ(std::count_if(sent.begin(), sent.end(), [](const std::string& c) { return c.starts_with("changelevel"); }), 0);
}

TEST(LocalServerWorker, AThrowCheckStartsUnderTheUploadIdAndDeliversTheThrows)
{
    auto server = start(R"({"throw_result":{"throws":[{"zeduva":"z1","state":"landed","target":[1,2,3],
        "flight":1,"path":[[0,0,0,0],[1,1,2,3]],"det":1.5}]}})");
    ls::LinkHandle link;
    link.send({}, options_for(server), ls::job::CheckZeduvas{R"({"Id":"a1","Zeduvas":[{"Id":"z1"}]})", "Smokes", 1});
    auto events = until<ls::event::ThrowCheckDone>(link);

    auto started = of_type<ls::event::ThrowCheckStarted>(events);
    ASSERT_EQ(started.size(), 1u);
    auto done = of_type<ls::event::ThrowCheckDone>(events);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].result.id, started[0].id);
    ASSERT_EQ(done[0].result.throws.size(), 1u);
    EXPECT_EQ(done[0].result.throws[0].zeduva, "z1");
    EXPECT_EQ(done[0].result.throws[0].state, "landed");
    const auto sent = commands(server);
    EXPECT_TRUE(std::any_of(sent.begin(), sent.end(), [&](const std::string& c) {
        return std::regex_match(c, std::regex("rb_f2 throwcheck " + started[0].id + " [0-9a-f]{8} flights"));
    }));
}

TEST(LocalServerWorker, ARecordingFetchesEachTakeOnceAndEndsWithItsStatus)
{
    auto server = start(R"({"capture_status":{"status":"done","takes":[{"takeNo":1,"key":"take1"}]},
        "answers":{"take1":{"Recording":{"Fps":30}}}})");
    ls::LinkHandle link;
    link.send({}, options_for(server), ls::job::Record{R"({"Id":"a1"})", variant_of_b1()});
    auto events = until<ls::event::Capture>(link);

    auto notices = of_type<ls::event::Notice>(events);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].text, "Recording in game: join the server and play the variant");
    auto captures = of_type<ls::event::Capture>(events);
    ASSERT_EQ(captures.size(), 1u);
    const auto* status = captures[0].status.get_if<base::json::Object>();
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(*status->find("id"), base::json::Value("c1"));
    EXPECT_EQ(*status->find("local"), base::json::Value(true));
    EXPECT_EQ(*status->find("arenaId"), base::json::Value("a1"));
    const auto& takes = *status->find("takes")->get_if<base::json::Array>();
    ASSERT_EQ(takes.size(), 1u);
    const auto* result = takes[0].get_if<base::json::Object>()->find("result");
    ASSERT_NE(result, nullptr);
    EXPECT_NE(result->get_if<base::json::Object>()->find("Recording"), nullptr);
    const auto sent = commands(server);
    EXPECT_TRUE(std::any_of(sent.begin(), sent.end(), [](const std::string& c) {
        return std::regex_match(c, std::regex(R"(rb_f2 capture e[0-9a-f]{8} [0-9a-f]{8} variant b1 new)"));
    }));
    EXPECT_NE(std::find(sent.begin(), sent.end(), "rb_f2 capstatus c1"), sent.end());
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "rb_f2 fetch take1 0"), 1);
}

// A recording lives on the level it began on: a play that changes the server's map ends it, and the worker's next
// poll reads the failure, shows why and stops asking.
TEST(LocalServerWorker, ARecordingEndsWhenAPlayChangesTheMap)
{
    auto server = start(R"({"capture_status":{"status":"recording","takes":[]},"load_ms":100})");
    ls::LinkHandle link;
    link.send({}, options_for(server), ls::job::Record{R"({"Id":"a1","Map":"de_dust2"})", variant_of_b1()});
    auto recording = until<ls::event::Capture>(link);
    auto first = of_type<ls::event::Capture>(recording);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_TRUE(editor::play::is_in_progress(first[0].status));

    link.send({}, options_for(server), ls::job::Play{std::nullopt, mirage_arena, "Peek"});
    std::vector<ls::event::Capture> captures;
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while ((captures.empty() || editor::play::is_in_progress(captures.back().status))
           && std::chrono::steady_clock::now() < deadline) {
        auto events = until<ls::event::Capture>(link);
        auto more = of_type<ls::event::Capture>(events);
        ASSERT_FALSE(more.empty()) << server.log_text();
        captures.insert(captures.end(), more.begin(), more.end());
    }
    const auto* status = captures.back().status.get_if<base::json::Object>();
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(*status->find("status"), base::json::Value("failed"));
    EXPECT_EQ(editor::play::capture_status_line(captures.back().status).text, "Failed: the map changed");

    // The slot is gone: a while later the server has been asked nothing more about the recording.
    const auto asked = [&] {
        const auto sent = commands(server);
        return std::count(sent.begin(), sent.end(), "rb_f2 capstatus c1");
    };
    const auto before = asked();
    std::this_thread::sleep_for(2500ms);
    EXPECT_EQ(asked(), before);
}

// The server decides how many takes it lists: the worker holds 64 and leaves the rest on the server, saying so once.
TEST(LocalServerWorker, ARecordingHoldsABoundedNumberOfTakes)
{
    std::string takes, answers;
    for (int n = 1; n <= 70; ++n) {
        takes += fmt::format(R"({}{{"takeNo":{},"key":"take{}"}})", n > 1 ? "," : "", n, n);
        answers += fmt::format(R"({}"take{}":{{"Recording":{{"Fps":30}}}})", n > 1 ? "," : "", n);
    }
    auto server = start(R"({"capture_status":{"status":"done","takes":[)" + takes + R"(]},"answers":{)" + answers
                        + "}}");
    ls::LinkHandle link;
    link.send({}, options_for(server), ls::job::Record{R"({"Id":"a1"})", variant_of_b1()});
    auto events = until<ls::event::Capture>(link);

    auto notices = of_type<ls::event::Notice>(events);
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[1].text,
              "Recording in game: the editor holds no more takes of this recording; the others stay on the server.");
    auto captures = of_type<ls::event::Capture>(events);
    ASSERT_EQ(captures.size(), 1u);
    const auto& listed = *captures[0].status.get_if<base::json::Object>()->find("takes")->get_if<base::json::Array>();
    ASSERT_EQ(listed.size(), 70u);
    for (std::size_t i = 0; i < listed.size(); ++i)
        EXPECT_EQ(listed[i].get_if<base::json::Object>()->find("result") != nullptr, i < 64) << "take " << i + 1;
    const auto sent = commands(server);
    EXPECT_EQ(std::count_if(sent.begin(), sent.end(), [](const std::string& c) { return c.starts_with("rb_f2 fetch "); }),
              64);
}

TEST(LocalServerWorker, ARefusedPasswordIsReportedOnceAndNotTriedAgain)
{
    auto server = start("");
    ls::LinkHandle link;
    link.send({}, options_for(server, "wrong"), ls::job::Stop{});
    auto first = until<ls::event::Failed>(link);
    ASSERT_FALSE(first.empty());
    auto statuses = of_type<ls::event::Link>(first);
    ASSERT_EQ(statuses.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<ls::status::Auth>(statuses[0].status));
    EXPECT_EQ(std::get<ls::event::Failed>(first.back()).text, "The server refused the RCON password.");
    const auto attempts = server.log_text();
    link.send({}, options_for(server, "wrong"), ls::job::Stop{});
    auto second = until<ls::event::Failed>(link);
    EXPECT_TRUE(of_type<ls::event::Link>(second).empty());
    EXPECT_EQ(server.log_text(), attempts); // nothing more reached the server
}

} // namespace

namespace {

TEST(LocalServerWorker, TheMapChangeRefusesBadNamesAndReportsLoadFailures)
{
    auto server = start("");
    struct Case {
        const char* name;
        std::string arena;
        bool then_stop;
        const char* failure;
    };
    // A maps folder without the map: the stand-in's changelevel cannot find it.
    std::filesystem::create_directories(server.game_folder() / "csgo" / "maps");
    const Case cases[] = {
        {"upper case", R"({"Map":"de_Dust2"})", false,
         "Play in game: the arena's map “de_Dust2” is not a map name the server can load."},
        {"not found", R"({"Map":"de_nuke"})", false,
         "Play in game: the server can't load de_nuke: changelevel failed: map 'de_nuke' not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ls::LinkHandle link;
        link.send({}, options_for(server), ls::job::Play{std::nullopt, c.arena, "x"});
        std::vector<ls::ServerEvent> events;
        while (auto event = editor::testing::next_event(link, 30s)) {
            events.push_back(std::move(*event));
            if (std::holds_alternative<ls::event::Failed>(events.back()))
                break;
        }
        auto failed = of_type<ls::event::Failed>(events);
        ASSERT_EQ(failed.size(), 1u);
        EXPECT_EQ(failed[0].text, c.failure);
    }
    const auto sent = commands(server);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "changelevel de_Dust2"), 0);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "changelevel de_nuke"), 1);
    EXPECT_EQ(std::count_if(sent.begin(), sent.end(), [](const std::string& c) { return c.starts_with("rb_f2 put"); }), 0);
}

TEST(LocalServerWorker, AStopDuringTheMapWaitEndsTheWaitAndThenRuns)
{
    auto server = start("");
    ls::LinkHandle link;
    // Both jobs are queued before the worker looks: the Stop is waiting when the map wait first drains the channel.
    link.send({}, options_for(server), ls::job::Play{std::nullopt, R"({"Map":"de_inferno"})", "x"});
    link.send({}, options_for(server), ls::job::Stop{});
    auto events = until<ls::event::Notice>(link, true);
    auto failed = of_type<ls::event::Failed>(events);
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].text, "Play in game: stopped while the server changed its map to de_inferno.");
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(std::get<ls::event::Notice>(events.back()).text, "Stopped on the server.");
    const auto sent = commands(server);
    EXPECT_EQ(sent.back(), "rb_f2 stop");
    EXPECT_EQ(std::count_if(sent.begin(), sent.end(), [](const std::string& c) { return c.starts_with("rb_f2 play"); }), 0);
}

// The editor closing while a play waits for the server's map: dropping the link ends the wait at once, and the
// worker asks the server nothing more (it used to sleep out its half second, then ask for the hello again).
TEST(LocalServerWorker, DroppingTheLinkDuringTheMapWaitAsksTheServerNothingMore)
{
    auto server = start(R"({"level_change_ms":60000})");
    {
        ls::LinkHandle link;
        link.send({}, options_for(server), ls::job::Play{std::nullopt, mirage_arena, "Peek"});
        const auto changed = [&] {
            const auto sent = commands(server);
            return std::find(sent.begin(), sent.end(), "changelevel de_mirage") != sent.end();
        };
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        while (!changed() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(2ms);
        ASSERT_TRUE(changed()) << server.log_text();
    }
    const auto sent = commands(server);
    const auto change = std::find(sent.begin(), sent.end(), "changelevel de_mirage");
    ASSERT_NE(change, sent.end());
    EXPECT_EQ(std::vector<std::string>(change + 1, sent.end()), std::vector<std::string>{});
}

// A server may drop its RCON connection at the changelevel and answer nothing while the level loads: the play waits
// through the dropped connections, opens a new one and goes on once the server runs the arena's map.
TEST(LocalServerWorker, APlayGoesOnWhenTheServerDropsItsConnectionsWhileTheMapChanges)
{
    auto server = start(R"({"level_change_ms":1500,"level_change_drops":true,"load_ms":100})");
    ls::LinkHandle link;
    link.send({}, options_for(server), ls::job::Play{std::nullopt, mirage_arena, "Peek"});
    auto events = until<ls::event::Notice>(link);

    ASSERT_TRUE(!events.empty() && std::holds_alternative<ls::event::Notice>(events.back())) << server.log_text();
    EXPECT_EQ(std::get<ls::event::Notice>(events.back()).text, "Loaded “Peek” on de_mirage");
    EXPECT_EQ(of_type<ls::event::MapChange>(events).size(), 1u);
    const std::string log = server.log_text();
    EXPECT_NE(log.find("connection dropped by the level change"), std::string::npos) << log;
    EXPECT_NE(log.find("connection dropped while the level changes"), std::string::npos) << log;
    const auto sent = commands(server);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "changelevel de_mirage"), 1);
}

// A server whose hello names the arena's map once and then the old one again has not changed its map yet: the play
// waits for two hellos in a row that name it, so the upload follows the fourth hello after the changelevel (new,
// old, new, new), not the first.
TEST(LocalServerWorker, APlayWaitsForTheNewMapInTwoHellosInARow)
{
    auto server = start(R"({"level_change_ms":1,"level_change_bounce":true,"load_ms":100})");
    ls::LinkHandle link;
    link.send({}, options_for(server), ls::job::Play{std::nullopt, mirage_arena, "Peek"});
    auto events = until<ls::event::Notice>(link);
    ASSERT_TRUE(!events.empty() && std::holds_alternative<ls::event::Notice>(events.back())) << server.log_text();
    EXPECT_EQ(std::get<ls::event::Notice>(events.back()).text, "Loaded “Peek” on de_mirage");

    const auto sent = commands(server);
    const auto change = std::find(sent.begin(), sent.end(), "changelevel de_mirage");
    ASSERT_NE(change, sent.end());
    const auto put = std::find_if(change, sent.end(), [](const std::string& c) { return c.starts_with("rb_f2 put"); });
    ASSERT_NE(put, sent.end());
    EXPECT_EQ(std::count(change, put, "rb_f2 hello"), 4) << server.log_text();
}

// Link options sent again while a play waits for the map, as every Refresh of the Play tab sends them: when they name
// the same server the wait goes on, and options that changed only what a play asks for hold for the jobs after it.
TEST(LocalServerWorker, LinkOptionsForTheSameServerDuringTheMapWaitLetThePlayGoOn)
{
    struct Case {
        const char* name;
        bool stand_in_after;
    };
    const Case cases[] = {
        {"the same options again", false},
        {"the stand-in turned on", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto server = start("");
        ls::LinkHandle link;
        const std::string arena = R"({"Name":"Peek","Map":"de_inferno"})";
        link.send({}, options_for(server), ls::job::Play{std::nullopt, arena, "Peek"});
        auto after = options_for(server);
        after.stand_in = c.stand_in_after;
        link.send({}, after, ls::job::Refresh{});
        auto events = until<ls::event::Notice>(link);
        ASSERT_TRUE(!events.empty() && std::holds_alternative<ls::event::Notice>(events.back()));
        EXPECT_EQ(std::get<ls::event::Notice>(events.back()).text, "Loaded “Peek” on de_inferno");
        link.send({}, after, ls::job::Play{std::nullopt, arena, "Peek"});
        until<ls::event::Notice>(link);
        std::vector<std::string> plays;
        for (const std::string& command : commands(server))
            if (command.starts_with("rb_f2 play "))
                plays.push_back(command);
        ASSERT_EQ(plays.size(), 2u);
        EXPECT_FALSE(plays[0].ends_with(" standin")) << plays[0];
        EXPECT_EQ(plays[1].ends_with(" standin"), c.stand_in_after) << plays[1];
    }
}

} // namespace

namespace {

TEST(LocalServerWorker, EqualLinkOptionsKeepTheConnectionAndAnyChangeOpensANewOne)
{
    auto server = start("");
    auto logins = [&] {
        const std::string log = server.log_text();
        std::size_t count = 0;
        for (std::size_t at = log.find("auth accepted"); at != std::string::npos; at = log.find("auth accepted", at + 1))
            ++count;
        return count;
    };
    ls::LinkHandle link;
    auto options = options_for(server);
    for (int i = 0; i < 2; ++i) {
        link.send({}, options, ls::job::Stop{});
        until<ls::event::Notice>(link);
    }
    EXPECT_EQ(logins(), 1u);
    options.stand_in = true; // not used for the connection, but new options all the same
    link.send({}, options, ls::job::Stop{});
    until<ls::event::Notice>(link);
    EXPECT_EQ(logins(), 2u);
}

} // namespace

namespace {

// The Play tab's map line comes from the info the worker fetches with each new link: a plugin that waits for an
// update after CS2's reports its map as not ready, and the next link's info tells once it has caught up.
TEST(LocalServerWorker, TheServersInfoCarriesItsMapAndWhetherThePluginIsUpToDate)
{
    auto server = start(R"({"not_ready":true})");
    ls::LinkHandle link;
    link.send({}, options_for(server), ls::job::Refresh{});
    auto events = until<ls::event::ServerInfo>(link);
    ASSERT_TRUE(!events.empty() && std::holds_alternative<ls::event::ServerInfo>(events.back()));
    const auto waiting = std::get<ls::event::ServerInfo>(events.back()).info;
    ASSERT_TRUE(waiting.has_value());
    EXPECT_FALSE(waiting->ready);
    EXPECT_EQ(editor::play::map_availability_text(*waiting),
              "Server map: de_dust2 · not playable until the plugin is up to date");

    // A new link asks again (refreshes close together are one); the stand-in has caught up meanwhile.
    server.set_control("{}");
    auto options = options_for(server);
    options.stand_in = true;
    link.send({}, options, ls::job::Refresh{});
    events = until<ls::event::ServerInfo>(link);
    ASSERT_TRUE(!events.empty() && std::holds_alternative<ls::event::ServerInfo>(events.back()));
    const auto caught_up = std::get<ls::event::ServerInfo>(events.back()).info;
    ASSERT_TRUE(caught_up.has_value());
    EXPECT_TRUE(caught_up->ready);
    EXPECT_EQ(editor::play::map_availability_text(*caught_up), "Server map: de_dust2 · ready to play");
}

} // namespace
