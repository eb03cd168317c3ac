// The replay page and its data over HTTP, against a match library of its own: the header and rounds of a read
// match, the notes road, practise with an editor that records what it was started with, the replay page's three
// views and the overlays page with its points.
#include "core/launcher/tests/page_checks.h"
#include "core/launcher/tests/page_server.h"
#include "core/ports/editor.h"
#include "core/launcher/tests/test_map_art.h"
#include "core/game_art/game_art_cache.h"
#include "core/game_art/readers.h"
#include "core/matches/library.h"
#include "core/matches/routes.h"
#include "core/matches/tests/library_fixture.h"

#include "replay/round_data.h"
#include "replay/tests/match_file_bytes.h"
#include "replay/tests/temp_folder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <mutex>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

bool has(const std::string& text, std::string_view part)
{
    return text.find(part) != std::string::npos;
}

// Records each demo import; answers with `answer`.
class RecordingEditor : public ports::NoEditor {
public:
    struct Import {
        fs::path demo;
        std::optional<std::uint32_t> round;
        std::optional<std::uint64_t> player;
        std::optional<std::uint32_t> grenade;
    };
    ports::EditorStart start_import(const fs::path& demo, std::optional<std::uint32_t> round,
                                    std::optional<std::uint64_t> player,
                                    std::optional<std::uint32_t> grenade) override
    {
        std::lock_guard lock(mutex);
        imports.push_back({demo, round, player, grenade});
        return answer;
    }
    std::mutex mutex;
    std::vector<Import> imports;
    ports::EditorStart answer = ports::EditorStart::Started;
};

// Three rounds on de_inferno; round 2 has one player track, a smoke (grenade 7) and a kill.
replay::ConvertedMatch inferno_match()
{
    replay::ConvertedMatch match = matches_test::converted("de_inferno", 3, true, {2, 1});
    match.header.players[0].steam_id = "76561198012345678"; // the web API stand-in's account
    match.header.rounds[0].winner = 1;
    match.header.rounds[0].reason = replay::RoundEndReason::bomb;
    replay::RoundData& round = match.rounds[1];
    round.t0 = 101;
    round.n = 2;
    replay::PlayerTrack track;
    track.x = {10, 20};
    track.y = {30, 40};
    track.z = {0, 0};
    track.yaw = {0, 90};
    track.hp = {100, 100};
    track.w = {0, 0};
    track.f = {1, 1};
    round.players = {track, std::nullopt};
    replay::GrenadeRow smoke;
    smoke.index = 7;
    smoke.thrower = 0;
    smoke.thrown = 120;
    round.grenades.push_back(smoke);
    return match;
}

class ReplayOverHttp : public matches_test::LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        reader->match = inferno_match();
        library = open();
        test::PageServerOptions options;
        options.setup = test::put_off_setup();
        options.matches = library;
        options.map_art = art;
        options.editor = editor;
        server = std::make_unique<test::PageServer>(std::move(options));
        client_ = std::make_unique<test::PageClient>(*server);
        state::set_locale(server->state(), "en");
    }
    void TearDown() override
    {
        client_.reset();
        server.reset();
        LibraryTest::TearDown();
    }
    // Adds the demo and waits until the library has read it; gives its id.
    std::string read_match(const std::string& name)
    {
        fs::path file = write_file(replays / name, std::string("PBDEMS2\0", 8) + name);
        std::string id = matches::add_demo_file(*library, file, 76561198012345678ULL).value();
        while (matches::read_next_demo(*library)) {
        }
        return id;
    }
    test::PageClient& client() { return *client_; }
    // Whether the page of match `id` comes to show its replay within a limit far above one demo's read.
    bool replay_opens(const std::string& id)
    {
        const std::string ready = "data-match-url=\"/dashboard/matches/" + id + "/match.json\"";
        for (int look = 0; look < 300; ++look) {
            if (has(client().get("/dashboard/matches/" + id).body, ready))
                return true;
            std::this_thread::sleep_for(100ms);
        }
        return false;
    }
    // A POST of a body as the page scripts send it, of the given content type.
    auto send_json(const std::string& path, const std::string& body,
                          const std::string& type = "application/json")
    {
        return client_->send("POST", path, body, {"Content-Type: " + type});
    }

    std::shared_ptr<matches::Library> library;
    std::shared_ptr<RecordingEditor> editor = std::make_shared<RecordingEditor>();
    std::shared_ptr<test::TestMapArt> art = std::make_shared<test::TestMapArt>();
    std::unique_ptr<test::PageServer> server;
    std::unique_ptr<test::PageClient> client_;
};

TEST_F(ReplayOverHttp, HeaderAndRoundsOfAReadMatch)
{
    std::string id = read_match("inferno.dem");
    std::string base = "/dashboard/matches/" + id;

    auto header = client().get(base + "/match.json");
    EXPECT_EQ(header.status, 200u);
    EXPECT_EQ(header.headers.get("content-type"), "application/json");
    EXPECT_EQ(header.headers.get("cache-control"), "no-store");
    EXPECT_EQ(header.body, replay::to_json(*matches::open_match(*library, id)->header).value());

    auto round = client().get(base + "/rounds/2.json");
    EXPECT_EQ(round.status, 200u);
    EXPECT_EQ(round.body, replay::to_json(inferno_match().rounds[1]).value());
    EXPECT_EQ(client().get(base + "/rounds/+2.json").body, round.body);

    for (std::string_view file : {"2", ".json", "+.json", "-2.json", "2.JSON", "4.json", "4294967298.json",
                                  "99999999999999999999.json", "2.json.json"}) {
        SCOPED_TRACE(file);
        auto refused = client().get(base + "/rounds/" + std::string(file));
        EXPECT_EQ(refused.status, 404u);
        EXPECT_EQ(refused.body, "");
        EXPECT_EQ(refused.headers.get("cache-control"), "no-store");
    }
    EXPECT_EQ(client().get("/dashboard/matches/" + std::string(32, 'a') + "/match.json").status, 404u);

    // A match read for another player than the signed-in one shows none of that player's findings.
    library->data.lock()->player = 76561198000000099ULL;
    auto other = client().get(base + "/match.json");
    EXPECT_TRUE(has(other.body, R"("me":null)")) << other.body;
    EXPECT_TRUE(has(other.body, R"("points":{"kills":[],"deaths":[],"grenades":[]})")) << other.body;
    EXPECT_FALSE(has(other.body, "takeovers"));

    server->state().session->sign_out();
    for (std::string path : {base + "/match.json", base + "/rounds/2.json"}) {
        auto signed_out = client().get(path);
        EXPECT_EQ(signed_out.status, 401u);
        EXPECT_EQ(signed_out.body, "");
    }
}

// A match file whose round 2 says 62401 samples over tracks of 2: the page would look for samples that are not
// there, so the round is refused as the other unreadable ones are, and the log names the file and the mismatch.
TEST_F(ReplayOverHttp, ARoundThatLiesAboutItsLengthIsNotServed)
{
    std::string id = read_match("lying.dem");
    const fs::path file = library->match_folder(id).value() / "match.json.zst";
    auto frames = replay_test::frames_of(replay_test::read_bytes(file));
    replay::RoundData lying = inferno_match().rounds[1];
    lying.n = 62401;
    frames.at(2) = replay_test::zstd_frame(replay::to_json(lying).value() + "\n");
    replay_test::write_bytes(file, replay_test::assemble(frames));

    matches_test::CapturedLog log;
    auto refused = client().get("/dashboard/matches/" + id + "/rounds/2.json");
    EXPECT_EQ(refused.status, 404u);
    EXPECT_EQ(refused.body, "");
    EXPECT_EQ(log.count("matches.round: a round could not be read error=the match file is damaged: round 1 says 62401 "
                        "samples, but player 0 has 2 in x file=" + file.string() + " id=" + id),
              1u)
        << testing::PrintToString(log.lines());
    EXPECT_EQ(client().get("/dashboard/matches/" + id + "/rounds/1.json").status, 200u);
}

TEST_F(ReplayOverHttp, NotesAreAddedAndDeletedAndEveryAnswerHoldsTheWholeList)
{
    std::string id = read_match("notes.dem");
    std::string notes = "/dashboard/matches/" + id + "/notes";
    EXPECT_EQ(client().get(notes).body, R"({"notes":[]})");

    struct Refused {
        const char* name;
        std::string body;
        unsigned status;
        const char* code;
    };
    const Refused refused[] = {
        {"not json", "round=2", 400, "note.invalid"},
        {"trailing text", R"({"round":2,"tick":150,"text":"a"} x)", 400, "note.invalid"},
        {"no tick", R"({"round":2,"text":"a"})", 400, "note.invalid"},
        {"negative tick", R"({"round":2,"tick":-1,"text":"a"})", 400, "note.invalid"},
        {"fraction tick", R"({"round":2,"tick":5.5,"text":"a"})", 400, "note.invalid"},
        {"null text", R"({"round":2,"tick":150,"text":null})", 400, "note.invalid"},
        {"twice", R"({"round":2,"round":2,"tick":150,"text":"a"})", 400, "note.invalid"},
        {"nothing", R"({"round":2,"tick":150,"text":" \t\r\n","strokes":[[]]})", 422, "note.empty"},
        {"text", R"({"round":2,"tick":150,"text":")" + std::string(501, 'a') + R"("})", 422, "note.text"},
        {"strokes", R"({"round":2,"tick":150,"strokes":[[[16384.5,0,0]]]})", 422, "note.strokes"},
        {"before the round", R"({"round":2,"tick":100,"text":"a"})", 422, "note.moment"},
        {"no such round", R"({"round":9,"tick":150,"text":"a"})", 422, "note.moment"},
    };
    for (const Refused& c : refused) {
        SCOPED_TRACE(c.name);
        auto answer = send_json(notes, c.body, "application/json");
        EXPECT_EQ(answer.status, c.status);
        EXPECT_EQ(answer.body, std::string(R"({"code":")") + c.code + R"("})");
        EXPECT_EQ(answer.headers.get("cache-control"), "no-store");
    }

    auto first = send_json(notes, R"({"round":2,"tick":101,"text":" a\r\nb\tc "})", "application/json");
    EXPECT_EQ(first.status, 200u);
    EXPECT_TRUE(has(first.body, R"({"notes":[{"id":1,"round":2,"tick":101,"text":"a\nb c","strokes":[],)"))
        << first.body;
    auto second = send_json(notes, R"({"round":3,"tick":299,"strokes":[[[2.5,-2.5,0]]]})", "text/plain");
    EXPECT_EQ(second.status, 200u);
    EXPECT_TRUE(has(second.body, R"("id":2,"round":3,"tick":299,"text":"","strokes":[[[3,-3,0]]])")) << second.body;
    EXPECT_EQ(client().get(notes).body, second.body);

    for (std::string_view bad : {"-1", "abc", "+", "4294967296"}) {
        SCOPED_TRACE(bad);
        auto answer = send_json(notes + "/" + std::string(bad) + "/delete", "{}");
        EXPECT_EQ(answer.status, 404u);
        EXPECT_EQ(answer.body, R"({"code":"note.not_found"})");
    }
    auto deleted = send_json(notes + "/+001/delete", "{}");
    EXPECT_EQ(deleted.status, 200u);
    EXPECT_FALSE(has(deleted.body, R"("id":1,)"));
    EXPECT_TRUE(has(deleted.body, R"("id":2,)"));
    EXPECT_EQ(send_json(notes + "/1/delete", "{}").body, R"({"code":"note.not_found"})");

    // Notes that cannot be stored: the add answers 500 "note.io" and the reason is logged, not answered. Nor can
    // they be read: the list answers 500 "note.unreadable", not an empty list.
    {
        fs::path file = folder / id / "notes.json";
        std::string kept = read_text(file);
        fs::remove(file);
        fs::create_directories(file / "in-the-way");
        matches_test::CapturedLog log;
        auto failed = send_json(notes, R"({"round":2,"tick":150,"text":"lost"})");
        EXPECT_EQ(failed.status, 500u);
        EXPECT_EQ(failed.body, R"({"code":"note.io"})");
        EXPECT_EQ(log.count("a match's notes were not written"), 1u);
        auto unread = client().get(notes);
        EXPECT_EQ(unread.status, 500u);
        EXPECT_EQ(unread.body, R"({"code":"note.unreadable"})");
        EXPECT_EQ(unread.headers.get("cache-control"), "no-store");
        fs::remove_all(file);
        std::ofstream(file, std::ios::binary) << kept;
        EXPECT_EQ(client().get(notes).body, deleted.body);
    }

    std::string unknown = "/dashboard/matches/" + std::string(32, 'b') + "/notes";
    EXPECT_EQ(client().get(unknown).body, R"({"code":"note.no_match"})");
    EXPECT_EQ(send_json(unknown, R"({"round":2,"tick":150,"text":"a"})").status, 404u);
    EXPECT_EQ(send_json(unknown + "/1/delete", "{}").body, R"({"code":"note.no_match"})");

    server->state().session->sign_out();
    EXPECT_EQ(client().get(notes).status, 401u);
    auto signed_out = send_json(notes, "not even json");
    EXPECT_EQ(signed_out.status, 401u);
    EXPECT_EQ(signed_out.body, "");
}

TEST_F(ReplayOverHttp, PractiseChecksTheRequestBeforeTheEditorStarts)
{
    std::string id = read_match("practise.dem");
    std::string practise = "/dashboard/matches/" + id + "/practise";

    struct Case {
        const char* name;
        const char* body;
        unsigned status;
        const char* code;
    };
    const Case cases[] = {
        {"no round", R"({"player":0})", 400, nullptr},
        {"not json", "round=2", 400, nullptr},
        {"round twice", R"({"round":2,"round":3})", 400, nullptr},
        {"unknown round", R"({"round":9})", 422, "practise.round"},
        {"player past the end", R"({"round":2,"player":2})", 422, "practise.player"},
        {"unknown grenade", R"({"round":2,"grenade":8})", 422, "practise.grenade"},
        {"grenade of another round", R"({"round":1,"grenade":7})", 422, "practise.grenade"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto answer = send_json(practise, c.body, "application/json");
        EXPECT_EQ(answer.status, c.status);
        if (c.code)
            EXPECT_TRUE(has(answer.body, std::string(R"({"started":false,"code":")") + c.code + R"(","message":")"))
                << answer.body;
        else
            EXPECT_EQ(answer.body, "");
    }
    EXPECT_TRUE(editor->imports.empty());

    auto as_player = send_json(practise, R"({"round":2,"player":1,"extra":true})", "application/json");
    EXPECT_EQ(as_player.status, 200u);
    EXPECT_EQ(as_player.body, R"({"started":true})");
    auto on_grenade = send_json(practise, R"({"round":2,"player":null,"grenade":7})");
    EXPECT_EQ(on_grenade.body, R"({"started":true})");
    ASSERT_EQ(editor->imports.size(), 2u);
    EXPECT_EQ(editor->imports[0].demo, replays / "practise.dem");
    EXPECT_EQ(editor->imports[0].round, 2u);
    EXPECT_EQ(editor->imports[0].player, 76561198000000002ULL);
    EXPECT_EQ(editor->imports[0].grenade, std::nullopt);
    EXPECT_EQ(editor->imports[1].player, std::nullopt);
    EXPECT_EQ(editor->imports[1].grenade, 7u);

    editor->answer = ports::EditorStart::NotInstalled;
    auto missing = send_json(practise, R"({"round":1})");
    EXPECT_EQ(missing.status, 409u);
    EXPECT_TRUE(has(missing.body, R"("code":"practise.editor_missing","message":"The arena editor is not installed)"))
        << missing.body;
    editor->answer = ports::EditorStart::DidNotStart;
    EXPECT_TRUE(has(send_json(practise, R"({"round":1})").body, "practise.editor_failed"));
    EXPECT_EQ(send_json("/dashboard/matches/" + std::string(32, 'c') + "/practise", R"({"round":1})").status,
              404u);

    server->state().session->sign_out();
    EXPECT_EQ(send_json(practise, R"({"round":1})").status, 401u);
}

// A practise whose request was abandoned (its time limit passed and the page was told so) starts no editor: the page
// said it failed, so an editor opening later would be a surprise.
TEST_F(ReplayOverHttp, AnAbandonedPractiseStartsNoEditor)
{
    std::string id = read_match("abandoned.dem");
    web::Request request(web::Method::Post, "/dashboard/matches/" + id + "/practise");
    request.set_params({{"id", id}});
    request.set_body(R"({"round":2})");
    std::stop_source stop;
    stop.request_stop();
    request.set_stop_token(stop.get_token());
    auto answer = routes::matches::practise(server->state(), request);
    EXPECT_NE(answer.status, 200u);
    EXPECT_TRUE(editor->imports.empty());
}

// The replay and the overlays draw once every level's picture is in, so each page starts reading the radar's other
// levels as it is answered rather than when its script asks for them; their ask then finds them read. Levels past
// the read-ahead (a radar's description comes from the game's files) are read when asked for.
TEST_F(ReplayOverHttp, ThePagesOnTheRadarStartReadingItsOtherLevels)
{
    std::vector<std::string> names;
    for (std::size_t i = 0; i <= game_art::radar_levels_read_ahead; ++i) {
        names.push_back("level" + std::to_string(i));
        art->more_levels.push_back({names.back(), -16384.0 - 1000.0 * double(i + 1), -16384.0 - 1000.0 * double(i)});
    }
    const int ahead = int(game_art::radar_levels_read_ahead);
    std::string id = read_match("levels.dem");
    const std::vector<std::string> pages = {"/dashboard/matches/" + id, "/dashboard/matches/overlays?map=de_inferno"};
    for (const std::string& page : pages) {
        server->state().game_art->radar_levels.lock()->clear();
        art->level_reads = 0;
        ASSERT_EQ(client().get(page).status, 200u) << page;
        auto until = std::chrono::steady_clock::now() + 20s;
        while (art->level_reads < ahead && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(5ms);
        EXPECT_EQ(art->level_reads, ahead) << page;
        for (const std::string& name : names) {
            auto picture = client().get("/game/maps/de_inferno/radar.png?level=" + name);
            EXPECT_EQ(picture.status, 200u) << page << " " << name;
            EXPECT_EQ(picture.body, test::radar_png) << page << " " << name;
        }
        EXPECT_EQ(art->level_reads, ahead + 1) << page;
    }
}

TEST_F(ReplayOverHttp, ThePageShowsTheReplayOrWhyItCannot)
{
    std::string id = read_match("page.dem");
    auto page = client().get("/dashboard/matches/" + id);
    EXPECT_EQ(page.status, 200u);
    const std::string& html = page.body;
    EXPECT_TRUE(has(html, "<main id=\"content\" tabindex=\"-1\" class=\"rp\" data-replay data-match=\"" + id + "\"")) << html;
    EXPECT_TRUE(has(html, "data-match-url=\"/dashboard/matches/" + id + "/match.json\""));
    EXPECT_TRUE(has(html, "data-rounds-url=\"/dashboard/matches/" + id + "/rounds/\""));
    EXPECT_TRUE(has(html, " data-radar-info=\"/game/maps/de_inferno/radar.json?b="));
    EXPECT_TRUE(has(html, " data-game-path=\"page.dem\""));
    // The player the match was read for plays on roster 1, which is shown on the left.
    EXPECT_TRUE(has(html, "data-left=\"1\""));
    EXPECT_TRUE(has(html, "<title>Inferno · "));
    EXPECT_TRUE(has(html, "<script type=\"module\" src=\"/assets/js/replay/main.js\"></script>"));
    EXPECT_FALSE(has(html, "wait.js"));
    EXPECT_TRUE(has(html, "data-replay-game"));
    EXPECT_TRUE(has(html, "class=\"rp-rc rp-rc-won\" data-replay-round=\"1\""));
    EXPECT_TRUE(has(html, "class=\"rp-rc\" data-replay-round=\"2\""));
    EXPECT_TRUE(has(html, "&#34;note-at&#34;:&#34;"));

    // Waiting, failed and unknown.
    {
        auto guard = matches::lock_library(*library);
        guard->index.matches.front().state = matches::State::queued;
    }
    auto waiting = client().get("/dashboard/matches/" + id);
    EXPECT_TRUE(has(waiting.body, "data-replay-wait=\"waiting\""));
    EXPECT_TRUE(has(waiting.body, "/assets/js/replay/wait.js"));
    {
        auto guard = matches::lock_library(*library);
        guard->index.matches.front().state = matches::State::failed;
        guard->index.matches.front().error = "demo.csgo";
    }
    auto failed = client().get("/dashboard/matches/" + id);
    EXPECT_TRUE(has(failed.body, "data-replay-wait=\"failed\""));
    EXPECT_TRUE(has(failed.body, "A CS:GO demo. Only CS2 demos replay."));
    EXPECT_FALSE(has(failed.body, "/assets/js/replay/"));
    EXPECT_EQ(client().get("/dashboard/matches/" + std::string(32, 'd')).status, 404u);
}

// A match file cut short (a full disk, a copy stopped half-way) while its demo is still there: the page says that
// the copy was damaged and the match is read again, never that a newer game version made it; the read starts at
// once, whether the page or the data route of an open replay met the damage, and the replay then opens. With the
// demo gone as well, the page says that the launcher's copy is damaged.
TEST_F(ReplayOverHttp, ACutMatchFileIsReadAgainOrSaidToBeDamaged)
{
    constexpr std::string_view newer = "Made by a newer game version";
    constexpr std::string_view read_again = "saved copy of this match was damaged; it is read again from its demo";
    struct Cut {
        std::string_view name;
        std::size_t (*length)(std::size_t whole);
    };
    const Cut cuts[] = {
        {"empty", [](std::size_t) -> std::size_t { return 0; }},
        {"the magic only", [](std::size_t) -> std::size_t { return 4; }},
        {"inside the tag", [](std::size_t) -> std::size_t { return 11; }},
        {"inside the index", [](std::size_t) -> std::size_t { return 30; }},
        {"half", [](std::size_t whole) { return whole / 2; }},
        {"the last byte", [](std::size_t whole) { return whole - 1; }},
    };
    // Who meets the damage first: the match's page, or the data route of a page opened before the cut; and the
    // demo gone with the copy.
    enum class Met { page, data, demo_gone };
    int n = 0;
    for (const Cut& cut : cuts) {
        SCOPED_TRACE(cut.name);
        for (Met met : {Met::page, Met::data, Met::demo_gone}) {
            SCOPED_TRACE(met == Met::page ? "met by the page" : met == Met::data ? "met by the data" : "demo gone");
            std::string name = "cut" + std::to_string(n++) + ".dem";
            std::string id = read_match(name);
            const fs::path file = library->match_folder(id).value() / "match.json.zst";
            std::uintmax_t whole = fs::file_size(file);
            fs::resize_file(file, cut.length(static_cast<std::size_t>(whole)));
            if (met == Met::demo_gone)
                fs::remove(replays / name);

            if (met == Met::data) {
                EXPECT_EQ(client().get("/dashboard/matches/" + id + "/match.json").status, 404u);
                // The page drawn after it says what became of the match; it may come after the read is done.
                EXPECT_TRUE(replay_opens(id)) << client().get("/dashboard/matches/" + id).body;
                continue;
            }
            // While the demo is read again, the Matches list says why its match is being read; the read waits until
            // the page that met the damage has answered, so that the page is seen before the read is done.
            std::string list_while_read;
            std::atomic<bool> answered{false};
            test::PageClient list_client(*server);
            if (met == Met::page)
                reader->during = [&] {
                    if (list_while_read.empty())
                        list_while_read = list_client.get("/dashboard/matches").body;
                    for (int wait = 0; wait < 200 && !answered.load(); ++wait)
                        std::this_thread::sleep_for(50ms);
                };
            auto page = client().get("/dashboard/matches/" + id);
            answered = true;
            EXPECT_EQ(page.status, 200u);
            EXPECT_FALSE(has(page.body, newer)) << page.body;
            if (met == Met::page) {
                EXPECT_TRUE(has(page.body, "data-replay-wait=\"waiting\"")) << page.body;
                EXPECT_TRUE(has(page.body, read_again)) << page.body;
                // Nobody reads by hand here and no library watch runs: the page that found the damage has the
                // demo read again at once, and the replay opens once it is.
                EXPECT_TRUE(replay_opens(id)) << client().get("/dashboard/matches/" + id).body;
                reader->during = nullptr;
                EXPECT_TRUE(has(list_while_read, read_again)) << list_while_read;
            } else {
                EXPECT_TRUE(has(page.body, "data-replay-wait=\"failed\"")) << page.body;
                EXPECT_TRUE(has(page.body, "copy of this match is damaged")) << page.body;
                // A second look says the same: the first answer is not an odd one out.
                auto again = client().get("/dashboard/matches/" + id);
                EXPECT_TRUE(has(again.body, "copy of this match is damaged")) << again.body;
            }
        }
    }
}

TEST_F(ReplayOverHttp, OverlaysPageAndItsPoints)
{
    auto none = client().get("/dashboard/matches/overlays");
    EXPECT_EQ(none.status, 200u);
    EXPECT_TRUE(has(none.body, "class=\"empty-state\""));
    EXPECT_FALSE(has(none.body, "data-overlays"));
    EXPECT_EQ(client().get("/dashboard/matches/overlays/points.json?map=de_inferno").status, 404u);

    std::string id = read_match("overlay.dem");
    auto page = client().get("/dashboard/matches/overlays?map=De_Inferno&side=x");
    EXPECT_EQ(page.status, 200u);
    EXPECT_TRUE(has(page.body, "data-overlays data-map=\"de_inferno\" "
                               "data-points=\"/dashboard/matches/overlays/points.json?map=de_inferno\""))
        << page.body;
    EXPECT_TRUE(has(page.body, "data-overlay-layer=\"kills\" aria-pressed=\"true\""));
    EXPECT_TRUE(has(page.body, "/assets/js/replay/overlays.js"));

    auto points = client().get("/dashboard/matches/overlays/points.json?map=de_inferno&side=ct");
    EXPECT_EQ(points.status, 200u);
    EXPECT_EQ(points.headers.get("cache-control"), "no-store");
    EXPECT_EQ(points.body, R"({"map":"de_inferno","matches":[")" + id +
                               R"("],"skipped":0,"left_out":0,"deaths":[],"kills":[[1,2,3,"ct",0,1,0.8]],"grenades":[]})");
    auto t_side = client().get("/dashboard/matches/overlays/points.json?map=de_inferno&side=t");
    EXPECT_TRUE(has(t_side.body, R"("kills":[])"));
    EXPECT_EQ(client().get("/dashboard/matches/overlays/points.json?map=de_nuke").status, 404u);
    server->state().session->sign_out();
    EXPECT_EQ(client().get("/dashboard/matches/overlays/points.json?map=de_inferno").status, 401u);
}

} // namespace
