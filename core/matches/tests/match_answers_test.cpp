// The match pages' JSON answers, text for text: the library status the list page polls, the notes answer, a
// refusal code and the practise outcome.
#include "core/matches/answers.h"

#include <gtest/gtest.h>

namespace {

using matches::download::Phase;
using matches::download::Progress;
using routes::matches::MatchLibraryStatus;
using routes::matches::MatchReading;
using routes::matches::ReadingPhase;

// Sets the revision and nothing else, so the case built from it pins what the other members hold
// by default: idle(42) must come out with false, 0 and null everywhere but in revision.
MatchLibraryStatus idle(std::uint64_t revision)
{
    MatchLibraryStatus status;
    status.revision = revision;
    return status;
}

// An argument given as nullopt stays absent in the answer; the cases below depend on that to tell
// a member left out from one with a text.
routes::matches::PractiseAnswer practise(bool started, std::optional<std::string> code,
                                         std::optional<std::string> message)
{
    return {.started = started, .code = std::move(code), .message = std::move(message)};
}

// Given in upper-case digits while the expected texts hold 0a1b2c3d-..., so the cases that use it
// also pin that an id is written in lower case.
const base::Uuid match = base::Uuid::parse("0A1B2C3D-4E5F-4061-8273-94A5B6C7D8E9").value();

TEST(MatchLibraryStatusJson, WritesEveryMemberWithNullForWhatIsNotRunning)
{
    struct Case {
        std::string name;
        MatchLibraryStatus status;
        std::string json;
    };
    // The JSON is compared as text, so the order of the members counts too. The second case holds
    // the edges: an empty total is written as null, the quotes in the name are escaped, and the
    // revision 18446744073709551615, the largest 64-bit number, must keep every digit, which a
    // detour through a double would lose.
    const std::vector<Case> cases = {
        {"idle", idle(42),
         R"({"busy":false,"picking":false,"queued":0,"reading":null,"revision":42,"download":null,)"
         R"("downloads_queued":0})"},
        {"reading with a download of unknown size",
         {.busy = true,
          .picking = false,
          .queued = 2,
          .reading = MatchReading{.id = "m-1", .name = "de_nuke \"final\"", .phase = ReadingPhase::copying},
          .revision = 18446744073709551615u,
          .download = Progress{.match = match, .phase = Phase::downloading, .received = 1048576, .total = {}},
          .downloads_queued = 1},
         R"({"busy":true,"picking":false,"queued":2,"reading":{"id":"m-1","name":"de_nuke \"final\"",)"
         R"("phase":"copying"},"revision":18446744073709551615,"download":{"match":)"
         R"("0a1b2c3d-4e5f-4061-8273-94a5b6c7d8e9","phase":"downloading","received":1048576,"total":null},)"
         R"("downloads_queued":1})"},
        {"picking, download checked",
         {.busy = true,
          .picking = true,
          .queued = 0,
          .reading = MatchReading{.id = "m", .name = "n", .phase = ReadingPhase::reading},
          .revision = 0,
          .download = Progress{.match = match, .phase = Phase::checking, .received = 5, .total = 5},
          .downloads_queued = 0},
         R"({"busy":true,"picking":true,"queued":0,"reading":{"id":"m","name":"n","phase":"reading"},"revision":0,)"
         R"("download":{"match":"0a1b2c3d-4e5f-4061-8273-94a5b6c7d8e9","phase":"checking","received":5,)"
         R"("total":5},"downloads_queued":0})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto json = routes::matches::to_json(c.status);
        ASSERT_TRUE(json.has_value());
        EXPECT_EQ(*json, c.json);
    }
}

// Here an absent code or message is left out of the object, where the library status writes null.
// The two are independent of each other: a message without a code gives started and message only.
TEST(MatchPageAnswersJson, CodesAndPractise)
{
    struct Case {
        std::string name;
        // Made while the table is built, so that answers of different types can share one table;
        // whether the writing succeeded is looked at in the loop.
        base::Result<std::string, base::json::WriteError> json;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"refusal code", routes::matches::to_json(routes::matches::CodeAnswer{"note.invalid"}),
         R"({"code":"note.invalid"})"},
        {"started", routes::matches::to_json(practise(true, std::nullopt, std::nullopt)), R"({"started":true})"},
        {"refused with code and message",
         routes::matches::to_json(practise(false, "practise.round", "The match has no such round.")),
         R"({"started":false,"code":"practise.round","message":"The match has no such round."})"},
        {"message alone",
         routes::matches::to_json(practise(false, std::nullopt, "m")),
         R"({"started":false,"message":"m"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.json.has_value());
        EXPECT_EQ(*c.json, c.expected);
    }
}

} // namespace
