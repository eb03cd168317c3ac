// The showcase's JSON on the launcher's own pages: the asks a page posts to /showcase/states, the body that carries
// them, and the entry states the route answers and the pages embed.
#include "core/showcase/states_json.h"
#include "core/showcase/ask.h"
#include "core/showcase/entry_state.h"
#include "core/showcase/states.h"

#include "base/json/from_text.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using routes::showcase::StatesBody;
using showcase::Part;
using showcase::ShowcaseAsk;
using showcase::ShowcaseEntryState;
using showcase::ShowcaseGameplay;
using showcase::ShowcaseReason;
using showcase::ShowcaseStatus;

// Between them the two asks cover both states of each optional member: one has a revision and no
// zeduva, the other a zeduva and no revision.
const ShowcaseAsk arena_ask{.arena = "a1", .zeduva = std::nullopt, .part = Part::all, .revision = 7};
const ShowcaseAsk zeduva_ask{.arena = "a1", .zeduva = "z2", .part = Part::poster, .revision = std::nullopt};

// An entry in the given phase with nothing else known about it.
ShowcaseEntryState entry(std::string arena, std::optional<std::string> zeduva, ShowcaseStatus status)
{
    ShowcaseEntryState state;
    state.arena = std::move(arena);
    state.zeduva = std::move(zeduva);
    state.status = status;
    return state;
}

// A case either gives the body it reads as or leaves read empty and gives the error. The error
// text of an accepted case is never looked at.
struct BodyCase {
    std::string name;
    std::string body;
    std::optional<StatesBody> read; // none: refused
    std::string error = {};         // the refusal's text
};

// An ask may come as an object or as an array in member order, and the body itself may be an array
// too. The revision may be left off the end of an ask's array, so three elements pass and two do
// not. Unknown members are skipped, yet their JSON must still be well formed.
TEST(ShowcaseStatesBody, ReadsTheAsksOrRefusesTheBody)
{
    // The columns count from 1. A wrong value is reported at its first character: in
    // {"items":null} the null starts at column 10. Something missing is reported at the closing
    // bracket, as column 2 for {}. 2147483648 is one more than a signed 32-bit number can hold.
    const std::vector<BodyCase> cases = {
        {"empty list", R"({"items":[]})", StatesBody{}},
        {"array form, empty list", "[[]]", StatesBody{}},
        {"both ask forms",
         R"({"items":[{"arena":"a1","part":"all","revision":7},["a1","z2","poster"]]})",
         StatesBody{{arena_ask, zeduva_ask}}},
        {"ask members in any order, null zeduva, unknown member",
         R"({"items":[{"revision":7,"zeduva":null,"part":{"all":null},"x":1,"arena":"a1"}]})",
         StatesBody{{arena_ask}}},
        {"unknown member with a nested object", R"({"items":[],"page":{"a":[1,{"b":null}]}} )" "\n\t", StatesBody{}},
        {"empty object", "{}", std::nullopt, "missing field `items` at line 1 column 2"},
        {"null items", R"({"items":null})", std::nullopt,
         "invalid type: unit value, expected a sequence at line 1 column 10"},
        {"empty array", "[]", std::nullopt,
         "invalid length 0, expected struct StatesBody with 1 element at line 1 column 2"},
        {"two lists", "[[],[]]", std::nullopt, "invalid length 2, expected struct StatesBody with 1 element at line 1 column 5"},
        {"items twice", R"({"items":[],"items":[]})", std::nullopt,
         "duplicate field `items` at line 1 column 13"},
        {"not an object", R"("items")", std::nullopt,
         "invalid type: string \"items\", expected struct StatesBody at line 1 column 1"},
        {"a second value", R"({"items":[]} {})", std::nullopt, "text after the JSON value at line 1 column 14"},
        {"malformed skipped member", R"({"items":[],"x":[1,]})", std::nullopt,
         "not the start of a JSON value at line 1 column 20"},
        {"unknown part", R"({"items":[{"arena":"a1","part":"half"}]})", std::nullopt,
         "unknown variant `half`, expected one of `poster`, `lead`, `all` at line 1 column 32"},
        {"ask without arena", R"({"items":[{"part":"lead"}]})", std::nullopt,
         "missing field `arena` at line 1 column 25"},
        {"revision beyond 32 bits", R"({"items":[["a1",null,"lead",2147483648]]})", std::nullopt,
         "invalid value: integer `2147483648`, expected i32 at line 1 column 29"},
        {"ask array too short", R"({"items":[["a1",null]]})", std::nullopt,
         "invalid length 2, expected struct ShowcaseAsk with 4 elements at line 1 column 21"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + ": " + c.body);
        auto read = routes::showcase::read_states_body(c.body);
        if (c.read) {
            ASSERT_TRUE(read.has_value()) << read.error().to_string();
            EXPECT_EQ(*read, *c.read);
            // An accepted body has no error to read, so the refusal checks below must be passed
            // over.
            continue;
        }
        ASSERT_FALSE(read.has_value());
        // The text is compared in full, position included, so a change in wording or in where the
        // reader stops shows up here.
        EXPECT_EQ(read.error().to_string(), c.error);
    }
}

// The depth counts even inside a member that is otherwise skipped, which bounds how deep any
// posted body can take the reader.
TEST(ShowcaseStatesBody, RefusesNestingBeyond127Levels)
{
    // The outer object is a level as well: 1 + 125 arrays makes 126 levels, which is accepted.
    std::string deep = R"({"items":[],"x":)" + std::string(125, '[') + std::string(125, ']') + "}";
    EXPECT_TRUE(routes::showcase::read_states_body(deep).has_value());
    // Here 1 + 127 arrays makes 128 levels, one more than is allowed.
    std::string deeper = R"({"items":[],"x":)" + std::string(127, '[') + std::string(127, ']') + "}";
    EXPECT_FALSE(routes::showcase::read_states_body(deeper).has_value());
}

// The two optional members are treated differently: a missing zeduva is written as null, while a
// missing revision leaves its member out altogether.
TEST(ShowcaseAskJson, WritesRevisionOnlyWhenKnown)
{
    struct Case {
        ShowcaseAsk ask;
        std::string json;
    };
    for (const auto& c : std::vector<Case>{
             {arena_ask, R"({"arena":"a1","zeduva":null,"part":"all","revision":7})"},
             {zeduva_ask, R"({"arena":"a1","zeduva":"z2","part":"poster"})"},
             {{.arena = "a1", .zeduva = std::nullopt, .part = Part::lead, .revision = -1},
              R"({"arena":"a1","zeduva":null,"part":"lead","revision":-1})"},
         }) {
        base::json::Writer writer;
        showcase::write_json(writer, c.ask);
        // Finishing consumes the writer, so every case makes a new one. The result can be an
        // error, which is why it is checked before use.
        auto json = std::move(writer).finish();
        ASSERT_TRUE(json.has_value());
        EXPECT_EQ(*json, c.json);
        // What a page writes, it posts back unchanged.
        auto read = base::json::from_text(*json, {}, [](const base::json::RawValue& value) {
            // The type_identity argument carries no data; it tells the overloads of read_json
            // which type to read.
            return showcase::read_json(value, std::type_identity<ShowcaseAsk>{});
        });
        ASSERT_TRUE(read.has_value()) << read.error().to_string();
        // The ask without a revision must come back without one, so leaving the member out loses
        // nothing.
        EXPECT_EQ(*read, c.ask);
    }
}

// The expected texts fix the member order and show that unknown values are written too, as null or
// an empty list, so a page finds every member in each state.
TEST(ShowcaseEntryStateJson, WritesEveryMemberInOrder)
{
    struct Case {
        std::string name;
        ShowcaseEntryState state;
        std::string json;
    };
    // The quote inside the arena id checks the escaping: a"1 has to appear as a\"1 in the JSON.
    auto unavailable = entry("a\"1", std::nullopt, ShowcaseStatus::unavailable);
    unavailable.reason = ShowcaseReason::no_device;
    // In the clip, seconds and marks are floating-point and keep a decimal, so 8 is written as 8.0
    // and 2 as 2.0, while fps stays 30. JSON has no form for a mark that is not a number, so it
    // becomes null and keeps its place in the list.
    const std::vector<Case> cases = {
        {"arena entry being prepared", entry("a1", std::nullopt, ShowcaseStatus::preparing),
         R"({"arena":"a1","zeduva":null,"status":"preparing","reason":null,"key":null,"stills":[],"poster":null,)"
         R"("gameplay":null})"},
        {"ready zeduva entry with a clip",
         {.arena = "a1",
          .zeduva = "z2",
          .status = ShowcaseStatus::ready,
          .reason = std::nullopt,
          .key = "a1/7/z2",
          .stills = {{.id = "s0", .kind = "start", .done = true}, {.id = "s1", .kind = "shot", .done = false}},
          .poster = "s0",
          .gameplay = ShowcaseGameplay{.frames = 240,
                                       .done = 120,
                                       .first = 3,
                                       .fps = 30,
                                       .seconds = 8,
                                       .marks = {0.5, 2, std::numeric_limits<double>::quiet_NaN()},
                                       .difficulty = "hard",
                                       .kills = 4}},
         R"({"arena":"a1","zeduva":"z2","status":"ready","reason":null,"key":"a1/7/z2",)"
         R"("stills":[{"id":"s0","kind":"start","done":true},{"id":"s1","kind":"shot","done":false}],"poster":"s0",)"
         R"("gameplay":{"frames":240,"done":120,"first":3,"fps":30,"seconds":8.0,"marks":[0.5,2.0,null],)"
         R"("difficulty":"hard","kills":4}})"},
        {"unavailable with its reason", unavailable,
         R"({"arena":"a\"1","zeduva":null,"status":"unavailable","reason":"no_device","key":null,"stills":[],)"
         R"("poster":null,"gameplay":null})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        base::json::Writer writer;
        showcase::write_json(writer, c.state);
        auto json = std::move(writer).finish();
        ASSERT_TRUE(json.has_value());
        EXPECT_EQ(*json, c.json);
    }
}

// A row made straight from an ask holds just its arena and zeduva with the phase and reason; the
// part and the revision do not show in it.
TEST(ShowcaseEntryRow, CopiesTheAskAndTakesThePhaseAndReason)
{
    // Comparing the whole state also catches a member filled in by mistake, which checks on single
    // members would miss.
    auto first = showcase::entry_row(zeduva_ask, ShowcaseStatus::preparing, std::nullopt);
    EXPECT_EQ(first, entry("a1", "z2", ShowcaseStatus::preparing)) << "no stills, key, poster or gameplay";
    auto unavailable = showcase::entry_row(arena_ask, ShowcaseStatus::unavailable, ShowcaseReason::no_install);
    EXPECT_EQ(unavailable.arena, "a1");
    EXPECT_EQ(unavailable.zeduva, std::nullopt);
    EXPECT_EQ(unavailable.status, ShowcaseStatus::unavailable);
    EXPECT_EQ(unavailable.reason, ShowcaseReason::no_install);
    EXPECT_TRUE(unavailable.stills.empty());
    // The ask had a revision of 7, and still no key is made from it.
    EXPECT_EQ(unavailable.key, std::nullopt);
}

// The page can match answers to its asks by position, so the order of the list must be kept.
TEST(ShowcaseStatesAnswerJson, OneStatePerAskInOrder)
{
    // No states still give an object with an empty list, not a null or an empty text.
    EXPECT_EQ(routes::showcase::states_answer_json({}).value(), R"({"items":[]})");
    std::vector<ShowcaseEntryState> states = {entry("a1", std::nullopt, ShowcaseStatus::off),
                                              entry("a2", "z", ShowcaseStatus::paused)};
    EXPECT_EQ(routes::showcase::states_answer_json(states).value(),
              R"({"items":[{"arena":"a1","zeduva":null,"status":"off","reason":null,"key":null,"stills":[],)"
              R"("poster":null,"gameplay":null},{"arena":"a2","zeduva":"z","status":"paused","reason":null,)"
              R"("key":null,"stills":[],"poster":null,"gameplay":null}]})");
    // A state whose text is no UTF-8 fails the whole answer, which the route then refuses.
    states.push_back(entry("\xFF", std::nullopt, ShowcaseStatus::off));
    // The two good states from above are still in the list, but no partial answer is given for
    // them.
    EXPECT_FALSE(routes::showcase::states_answer_json(states).has_value());
}

} // namespace
