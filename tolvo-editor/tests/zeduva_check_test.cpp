// The zeduva check over one arena or several: which zeduvas are sent and which are left to the player, the request
// arena, the JSON comparison that tells a changed zeduva, flights made stale by an edit of the throw, the gate before
// anything is sent, and the arenas read from the service for a check over them.
#include "tolvo-editor/tests/json_value.h"
#include "tolvo-editor/services/play/zeduva_check.h"
#include "tolvo-editor/app/play_frame.h"

#include "tolvo-editor/app/backend_shell.h"
#include "tolvo-editor/tests/fake_host.h"
#include "tolvo-editor/tests/worker_repaints.h"
#include "tolvo-editor/tests/web_state_setup.h"

#include "tools/fake_cs2/harness.h"

#include "base/json/parse.h"
#include "base/json/writer.h"

#include <gtest/gtest.h>


namespace {

namespace play = editor::play;
namespace ls = editor::local_server;
using base::json::Value;

using editor::testing::arena_value;

std::string text_of(const Value& value) { return *base::json::to_text(value); }

std::vector<std::string> keys(const play::BuiltCheck& built)
{
    std::vector<std::string> out;
    for (const auto& entry : built.entries)
        out.push_back(entry.arena_id + "/" + entry.zeduva_id + "=" + entry.key);
    return out;
}

TEST(BuildCheck, WhichZeduvasAreSentAndWhichAreThrownByHand)
{
    struct Case {
        const char* name;
        const char* zeduvas;
        bool flights;
        std::vector<std::string> sent;
        std::vector<std::string> by_hand;
    };
    const Case cases[] = {
        {"every zeduva has its spot", R"([{"Id":"z1","Target":[1,2,3]},{"Id":"z2","Target":[4,5,6]}])", false, {}, {}},
        {"flights of those with a spot", R"([{"Id":"z1","Target":[1,2,3]},{"Id":"z2","Target":[4,5,6]}])", true,
         {"a1/z1=c1", "a1/z2=c2"}, {}},
        {"a null target is no spot", R"([{"Id":"z1","Target":null}])", false, {"a1/z1=c1"}, {}},
        {"a note is thrown by hand", R"([{"Id":"z1","Note":" stand on the box "},{"Id":"z2"}])", false,
         {"a1/z2=c1"}, {"Throw it yourself: stand on the box"}},
        {"a note of spaces is no note", R"([{"Id":"z1","Note":"   "}])", false, {"a1/z1=c1"}, {}},
        {"a noted zeduva is no flight", R"([{"Id":"z1","Target":[1,2,3],"Note":"jump"}])", true, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Value arena = arena_value(std::string(R"({"Id":"a1","Name":"Mid","Zeduvas":)") + c.zeduvas + "}");
        const play::BuiltCheck built = play::build_check(arena, {arena}, c.flights);
        EXPECT_EQ(keys(built), c.sent);
        std::vector<std::string> by_hand;
        for (const auto& note : built.by_hand)
            by_hand.push_back(note.message);
        EXPECT_EQ(by_hand, c.by_hand);
    }
}

TEST(BuildCheck, SeveralArenasAreNumberedAcrossAndSentInTheOpenArena)
{
    const Value open = arena_value(R"({"Id":"a1","Name":"Mid","Revision":4,"Owner":"p1","Map":"de_mirage",
        "Zeduvas":[{"Id":"l1","Grenade":"weapon_smokegrenade"}]})");
    const Value other = arena_value(R"({"Id":"a2","Map":"de_mirage","Zeduvas":[{"Id":"l1","ThrowYaw":90}]})");
    const play::BuiltCheck built = play::build_check(open, {open, other}, false);
    EXPECT_EQ(keys(built), (std::vector<std::string>{"a1/l1=c1", "a2/l1=c2"}));
    // Names: the arena's, else "arena"; the zeduva's, else its place in its arena.
    EXPECT_EQ(built.entries[1].arena_name, "arena");
    EXPECT_EQ(built.entries[1].zeduva_name, "Zeduva 1");
    EXPECT_EQ(text_of(built.request), R"({"Id":"a1","Name":"Mid","Map":"de_mirage","Zeduvas":[)"
                                      R"({"Id":"c1","Grenade":"weapon_smokegrenade"},{"Id":"c2","ThrowYaw":90}]})");
}

// Another arena of the map comes from the service as it was saved: an element of its zeduvas that is no object is
// passed over, and still counts for the names by position.
TEST(BuildCheck, ElementsThatAreNoZeduvaArePassedOver)
{
    const Value open = arena_value(R"({"Id":"a","Zeduvas":[{"Id":"z1"},3]})");
    const Value other = arena_value(R"({"Id":"b","Zeduvas":[null,"x",[1],{"ThrowYaw":1}]})");
    const play::BuiltCheck built = play::build_check(open, {open, other}, false);
    EXPECT_EQ(keys(built), (std::vector<std::string>{"a/z1=c1", "b/=c2"}));
    EXPECT_EQ(built.entries[1].zeduva_name, "Zeduva 4");
    EXPECT_EQ(text_of(built.request), R"({"Id":"a","Zeduvas":[{"Id":"c1"},{"ThrowYaw":1,"Id":"c2"}]})");
}

// An open arena without zeduvas of its own gets them in the request at their place among its members.
TEST(BuildCheck, TheRequestsZeduvasStandAtTheirPlace)
{
    const Value open = arena_value(R"({"Id":"a1","Name":"Mid","Paths":[],"Routes":[],"Events":[]})");
    const Value other = arena_value(R"({"Id":"a2","Zeduvas":[{"Id":"l1"}]})");
    const play::BuiltCheck built = play::build_check(open, {open, other}, false);
    EXPECT_EQ(text_of(built.request),
              R"({"Id":"a1","Name":"Mid","Paths":[],"Zeduvas":[{"Id":"c1"}],"Routes":[],"Events":[]})");
}

// A result that came back fits its zeduva only while the throw (and, for a flight, the landing spot) is what was
// sent; a zeduva that found its landing spot meanwhile is checked again.
TEST(ResultText, WhetherAResultStillFitsItsZeduva)
{
    struct Case {
        const char* name;
        const char* sent;
        bool flights;
        const char* now; // none: deleted
        std::optional<std::string> text;
    };
    const std::string changed = "Changed since the check; check it again";
    const Case cases[] = {
        {"deleted", R"({"Id":"z1","ThrowYaw":90})", false, nullptr, "Deleted during the check"},
        {"unchanged", R"({"Id":"z1","ThrowYaw":90})", false, R"({"Id":"z1","ThrowYaw":90.0,"Name":"B"})", std::nullopt},
        {"its yaw edited", R"({"Id":"z1","ThrowYaw":90})", false, R"({"Id":"z1","ThrowYaw":91})", changed},
        {"a landing spot found meanwhile", R"({"Id":"z1","ThrowYaw":90})", false,
         R"({"Id":"z1","ThrowYaw":90,"Target":[1,2,3]})", changed},
        {"a null landing spot is none", R"({"Id":"z1","ThrowYaw":90})", false,
         R"({"Id":"z1","ThrowYaw":90,"Target":null})", std::nullopt},
        {"a flight of the same spot", R"({"Id":"z1","Target":[1,2,3]})", true, R"({"Id":"z1","Target":[1,2,3.0]})",
         std::nullopt},
        {"a flight whose spot moved", R"({"Id":"z1","Target":[1,2,3]})", true, R"({"Id":"z1","Target":[1,2,4]})",
         changed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Value arena = arena_value(std::string(R"({"Id":"a1","Zeduvas":[)") + c.sent + "]}");
        const play::BuiltCheck built = play::build_check(arena, {arena}, c.flights);
        ASSERT_EQ(built.entries.size(), 1u);
        const std::optional<Value> now = c.now ? std::optional(arena_value(c.now)) : std::nullopt;
        EXPECT_EQ(play::result_text(now ? &*now : nullptr, built.entries[0]), c.text);
    }
}

TEST(JsonEqual, NumbersByValueAndMembersInAnyOrder)
{
    struct Case {
        const char* a;
        const char* b;
        bool equal;
    };
    const Case cases[] = {
        {R"({"a": 1, "b": [2.0]})", R"({"b": [2], "a": 1.0})", true},
        {R"([1, 2])", R"([2, 1])", false},
        {R"([1])", R"([1, 1])", false},
        {R"({"a": 1})", R"({"a": 1, "b": null})", false},
        {R"({"a": 1})", R"({"b": 1})", false},
        {R"(-3)", R"(-3.0)", true},
        {R"(1)", R"("1")", false},
        {R"(null)", R"(false)", false},
        {R"("x")", R"("x")", true},
        {R"(true)", R"(true)", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        EXPECT_EQ(play::json_equal(arena_value(c.a), arena_value(c.b)), c.equal);
    }
}

TEST(DropStaleFlights, AFlightGoesWhenItsThrowChangedUnderIt)
{
    const Value before = arena_value(R"({"Id":"z1","Name":"A","ThrowYaw":90,"Flight":{"Det":1}})");
    struct Case {
        const char* name;
        const char* now;
        std::size_t removed;
    };
    const Case cases[] = {
        {"the yaw edited", R"({"Id":"z1","Name":"A","ThrowYaw":91,"Flight":{"Det":1}})", 1},
        {"only the name edited", R"({"Id":"z1","Name":"B","ThrowYaw":90,"Flight":{"Det":1}})", 0},
        {"a new flight with the new throw", R"({"Id":"z1","ThrowYaw":91,"Flight":{"Det":2}})", 0},
        {"no previous version", R"({"Id":"z9","ThrowYaw":91,"Flight":{"Det":1}})", 0},
        {"the same yaw written as 90.0", R"({"Id":"z1","ThrowYaw":90.0,"Flight":{"Det":1.0}})", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Value arena = arena_value(std::string(R"({"Zeduvas":[)") + c.now + "]}");
        EXPECT_EQ(play::drop_stale_flights(arena, {before}), c.removed);
        const bool kept = text_of(arena).find("Flight") != std::string::npos;
        EXPECT_EQ(kept, c.removed == 0);
    }
}

TEST(CheckProgressText, WhatTheRunningCheckSays)
{
    struct Case {
        std::optional<ls::CheckStatus> status;
        const char* text;
    };
    const Case cases[] = {
        {std::nullopt, "Sending the zeduvas to your game server…"},
        {ls::CheckStatus{"t1", "done", 2, 2, "", std::nullopt}, "Sending the zeduvas to your game server…"},
        {ls::CheckStatus{"t1", "running", 0, 0, "", "Window"}, "Checking 1 of 0: Window"},
        {ls::CheckStatus{"t1", "running", 2, 5, "", "Door"}, "Checking 2 of 5: Door"},
        {ls::CheckStatus{"t1", "running", 7, 5, "", "Door"}, "Checking 5 of 5: Door"},
        {ls::CheckStatus{"t1", "running", 7, 5, "", std::nullopt}, "Checking: 5 of 5 thrown"},
        {ls::CheckStatus{"t1", "running", 1, 3, "", std::nullopt}, "Checking: 1 of 3 thrown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(play::check_progress_text(c.status), c.text);
    }
}

server_link::link::HelloInfo hello_with(std::vector<std::string> features)
{
    server_link::link::HelloInfo hello;
    hello.version = 2;
    hello.features = std::move(features);
    return hello;
}

// Nothing reaches the game server until it can take the check; each refusal says why.
TEST(CheckZeduvasInGame, RefusalsSendNothing)
{
    const Value arena = arena_value(R"({"Id":"a1","Name":"Mid","Zeduvas":[{"Id":"z1","Target":[1,2,3]}]})");
    struct Case {
        const char* name;
        std::optional<std::vector<std::string>> features; // none: not connected
        bool busy;
        bool flights;
        std::string toast;
    };
    const Case cases[] = {
        {"not connected", std::nullopt, false, false,
         "Can't check the zeduvas in game: Your game server isn't connected."},
        {"not connected, flights", std::nullopt, false, true,
         "Can't check the zeduvas in game: Your game server isn't connected."},
        {"a plugin that throws nothing", std::vector<std::string>{"record"}, false, false,
         "Can't check the zeduvas in game: The server's plugin is too old for this."},
        {"a plugin without flights", std::vector<std::string>{"throws"}, false, true,
         "Can't record flights: The server's plugin is too old for this."},
        {"a job under way", std::vector<std::string>{"throws", "flights"}, true, true,
         "Can't check the zeduvas in game: Sending “Mid”… Wait for it, or Stop it."},
        {"every zeduva has its spot", std::vector<std::string>{"throws"}, false, false,
         "Nothing to check: every zeduva already has its landing spot."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto app = editor::testing::make_app();
        editor::app::replace_document(app, arena);
        play::GameState& state = play::game(app);
        if (c.features)
            state.server_status = ls::status::Connected{hello_with(*c.features)};
        if (c.busy)
            state.busy_text = "Sending “Mid”…";
        play::check_zeduvas_in_game(app, {arena}, "Mid", c.flights);
        ASSERT_TRUE(app.toast);
        EXPECT_EQ(app.toast->text, c.toast);
        EXPECT_FALSE(state.throw_check);
    }
}

constexpr const char* password = "Secret-Pass_1";

// A check over the open arena and another of the set: the stand-in server gets one throw check of both arenas'
// zeduvas; the arenas read from the service that couldn't be read, or stand on another map, are left out.
TEST(CheckZeduvasInGame, ArenasReadFromTheServiceAreCheckedTogether)
{
    auto server = fake_cs2::FakeServer::start_or_throw(FAKE_CS2_PROGRAM, R"({"throw_result":{"throws":[]}})");
    editor::testing::WorkerRepaints repaints;
    auto app = editor::testing::make_app();
    repaints.attach(app);
    app.settings.local_host = "127.0.0.1";
    app.settings.local_port = server.port();
    app.settings.local_password = password;
    editor::app::replace_document(
        app, arena_value(R"({"Id":"a1","Name":"Mid","Map":"de_mirage","Zeduvas":[{"Id":"z1"}]})"));
    play::game(app).server_status = ls::status::Connected{hello_with({"throws", "flights"})};
    editor::backend::set_origin(
        app.backend, editor::backend::ArenaOrigin{"a1", std::nullopt, std::nullopt, 7, false, std::nullopt, true});

    namespace answer = editor::api::answer;
    auto document = [](const char* text) {
        return editor::api::CallResult<std::optional<editor::api::FetchedDocument>>(
            std::optional(editor::api::FetchedDocument{arena_value(text), 1, std::nullopt}));
    };
    auto failure = [](std::uint16_t status, const char* message) {
        editor::api::ApiFailure f;
        f.status = status;
        f.message = message;
        return editor::api::CallResult<std::optional<editor::api::FetchedDocument>>(base::unexpected(f));
    };
    answer::MapArenas scan{"Smokes", {}};
    scan.entries.emplace_back("a1", std::optional<editor::api::FetchedDocument>{});
    scan.entries.emplace_back("a2", document(R"({"Id":"a2","Map":"de_mirage","Zeduvas":[{"Id":"z1"}]})"));
    scan.entries.emplace_back("a3", document(R"({"Id":"a3","Map":"de_dust2","Zeduvas":[{"Id":"z1"}]})"));
    scan.entries.emplace_back("a4", failure(0, "the service can't be reached"));
    scan.entries.emplace_back("a5", failure(401, ""));

    // An answer for a scan nobody waits for changes nothing.
    editor::app::apply_answer(app, app.backend.state().account_generation, scan);
    EXPECT_FALSE(play::game(app).throw_check);

    editor::backend::set_map_scan(app.backend, editor::backend::State::MapScan{"Smokes", false});
    // Open while the scan runs, the check waits for it.
    EXPECT_EQ(play::not_ready_reason(app), "The last check is still being written.");
    editor::app::apply_answer(app, app.backend.state().account_generation, scan);
    EXPECT_FALSE(app.backend.state().map_scan);
    ASSERT_TRUE(app.toast);
    EXPECT_EQ(app.toast->text.rfind("1 arena of Smokes couldn't be read (", 0), 0u) << app.toast->text;
    const play::GameState& state = play::game(app);
    ASSERT_TRUE(state.throw_check);
    std::vector<std::string> sent;
    for (const auto& entry : state.throw_check->entries)
        sent.push_back(entry.arena_id + "/" + entry.zeduva_id + "=" + entry.key);
    EXPECT_EQ(sent, (std::vector<std::string>{"a1/z1=c1", "a2/z1=c2"}));
    // The open arena's entries remember its revision on the service; the other arena's don't.
    EXPECT_TRUE(state.throw_check->entries[0].service_known);
    EXPECT_EQ(state.throw_check->entries[0].service_revision, 7);
    EXPECT_FALSE(state.throw_check->entries[1].service_known);
    EXPECT_EQ(state.busy_text, "Checking Smokes…");
    EXPECT_EQ(play::not_ready_reason(app), "Checking Smokes… Wait for it, or Stop it.");

    // The stand-in is asked for the throw check once it has the request; its answer names the check. The stand-in
    // lands nothing at once, so one drain may see the check start and end.
    const bool asked = repaints.poll_until(app, [&] {
        const auto& check = play::game(app).throw_check;
        return !check || check->server_id.has_value();
    });
    ASSERT_TRUE(asked) << (app.toast ? app.toast->text : "no toast") << '\n' << server.log_text();
    EXPECT_NE(server.log_text().find("throwcheck"), std::string::npos) << server.log_text();
}

// A problem's "Check in game" names its zeduva: only that zeduva is sent, under its name ("Zeduva 1" without one);
// naming none sends them all under the arena's name.
TEST(CheckZeduvasInGame, AProblemsCheckNarrowsTheCopyToItsZeduva)
{
    auto server = fake_cs2::FakeServer::start_or_throw(FAKE_CS2_PROGRAM, R"({"throw_result":{"throws":[]}})");
    struct Case {
        const char* name;
        const char* arena;
        std::string zeduva; // the id the problem names; empty: none
        std::vector<std::string> sent;
        const char* busy;
    };
    const char* three = R"({"Id":"a1","Name":"Mid","Map":"de_mirage","Zeduvas":[{"Id":"z1","Name":"Window"},)"
                        R"({"Id":"z2"},{"Id":"z3","Name":"Jungle"}]})";
    const Case cases[] = {
        {"a named zeduva", three, "z3", {"a1/z3"}, "Checking Jungle…"},
        {"an unnamed zeduva", three, "z2", {"a1/z2"}, "Checking Zeduva 1…"},
        {"none named: every zeduva", three, "", {"a1/z1", "a1/z2", "a1/z3"}, "Checking Mid…"},
        {"an unnamed arena", R"({"Id":"a1","Map":"de_mirage","Zeduvas":[{"Id":"z1"}]})", "", {"a1/z1"},
         "Checking arena…"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto app = editor::testing::make_app();
        app.settings.local_host = "127.0.0.1";
        app.settings.local_port = server.port();
        app.settings.local_password = password;
        editor::app::replace_document(app, arena_value(c.arena));
        play::GameState& state = play::game(app);
        state.server_status = ls::status::Connected{hello_with({"throws", "flights"})};
        app.checks.throw_check = c.zeduva;
        play::poll_results(app);
        ASSERT_TRUE(state.throw_check) << (app.toast ? app.toast->text : "no toast");
        std::vector<std::string> sent;
        for (const auto& entry : state.throw_check->entries)
            sent.push_back(entry.arena_id + "/" + entry.zeduva_id);
        EXPECT_EQ(sent, c.sent);
        EXPECT_EQ(state.busy_text, c.busy);
    }
}

} // namespace
