// The render helper's lines: how input lines read (cancel first, then job, else the unreadable-job note) and the
// exact text of every message the helper writes.
#include "cs2-render/helper/protocol.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace render::helper;

// The raw string keeps both backslashes, which JSON then reads as one, so the path matches the C++
// literal "C:\\cs2" in the expected job. It serves as a complete valid line in both reading tests.
const std::string job7 = R"({"job":7,"install":"C:\\cs2","document":"/d/doc.json","zeduva":null,"part":"all",)"
                         R"("out":"/o","scratch":"/s","texture":1024})";

TEST(HelperProtocol, ReadsCancelsAndJobs)
{
    auto job = read_input(job7);
    ASSERT_TRUE(job) << job.error();
    const Job expected{7, "C:\\cs2", "/d/doc.json", std::nullopt, Part::all, "/o", "/s", 1024};
    // std::get throws if the line was read as a cancel, so this checks the kind of line as well as
    // its content.
    EXPECT_EQ(std::get<Job>(*job), expected);

    // A line with a cancel member is a cancel, whatever else it holds.
    auto both = read_input(R"({"cancel":7,"job":8,"install":"i","document":"d","part":"lead","out":"o",)"
                           R"("scratch":"s","texture":1024})");
    ASSERT_TRUE(both);
    EXPECT_EQ(std::get<Cancel>(*both), Cancel{7});

    auto without_zeduva = read_input(R"({"texture":4294967295,"scratch":"s","out":"o","part":"poster",)"
                                     R"("document":"d","install":"i","job":3,"extra":[1]})");
    // Members may come in a different order, an unknown one is ignored, and a missing zeduva reads
    // like a null one. The texture is the largest 32-bit value; one more is refused in the next
    // test.
    ASSERT_TRUE(without_zeduva) << without_zeduva.error();
    EXPECT_EQ(std::get<Job>(*without_zeduva).zeduva, std::nullopt);
    EXPECT_EQ(std::get<Job>(*without_zeduva).texture, 4294967295u);
    EXPECT_EQ(std::get<Job>(*without_zeduva).part, Part::poster);

    // A job may also come as the array of its eight members in their order; a cancel named twice is no cancel.
    auto listed = read_input(R"([7,"C:\\cs2","/d/doc.json",null,"all","/o","/s",1024])");
    ASSERT_TRUE(listed) << listed.error();
    EXPECT_EQ(std::get<Job>(*listed), expected);
    EXPECT_FALSE(read_input(R"([7,"C:\\cs2","/d/doc.json",null,"all","/o","/s"])")) << "seven members";
    EXPECT_FALSE(read_input(R"([7,"C:\\cs2","/d/doc.json",null,"all","/o","/s",1024,1])")) << "nine members";
    EXPECT_FALSE(read_input(R"({"cancel":5,"cancel":6})"));

    // A cancel that is no job id is one more member of a job line; a CR before the line feed is white space.
    auto not_a_cancel = read_input(R"({"cancel":"soon","job":8,"install":"i","document":"d","part":"lead","out":"o",)"
                                   R"("scratch":"s","texture":1024})" "\r");
    ASSERT_TRUE(not_a_cancel) << not_a_cancel.error();
    EXPECT_EQ(std::get<Job>(*not_a_cancel).job, 8u);
    auto largest = read_input(R"({"job":18446744073709551615,"install":"i","document":"d","part":"all","out":"o",)"
                              R"("scratch":"s","texture":1})");
    ASSERT_TRUE(largest) << largest.error();
    // The id must survive to its last digit; a reader that went through a double would round it up
    // to 2^64.
    EXPECT_EQ(std::get<Job>(*largest).job, std::numeric_limits<std::uint64_t>::max());

    // A part may also be written as an object of one member named after it, holding null.
    const std::string head = R"({"job":1,"install":"i","document":"d","out":"o","scratch":"s","texture":1,"part":)";
    auto tagged = read_input(head + R"({"lead":null}})");
    ASSERT_TRUE(tagged) << tagged.error();
    EXPECT_EQ(std::get<Job>(*tagged).part, Part::lead);
    // The tag must be spelled exactly, in lower case, stand alone and hold null; a part written as
    // plain text is just as strict about case.
    for (const char* part : {R"({"lead":1})", R"({"lead":null,"all":null})", R"({"Lead":null})", "{}", R"("Lead")"})
        EXPECT_FALSE(read_input(head + part + "}")) << part;
}

// A line that read_input refuses goes to parse_input_line, which looks for a job id so that the
// failure can be answered to that job. Without a usable id there is no note.
TEST(HelperProtocol, UnreadableLinesNameTheirJobWhenTheyCan)
{
    struct Case {
        const char* name;
        std::string line;
        std::optional<std::uint64_t> answered; // the job id a failed line goes to; none: only logged
    };
    const std::string rest = R"("install":"i","document":"d","out":"o","scratch":"s")";
    // The id is found even when the fault lies elsewhere, as with the wrong part in job 12, or
    // when job is given twice. It must be a whole number without a sign, so -3, 1.5 and 7.0 give
    // none. The line must also be one JSON value: text after a complete job loses the id, although
    // the job before it was valid.
    const Case cases[] = {
        {"a part of no kind", R"({"job":12,"part":"sideways"})", 12},
        {"a zeduva that is a number", R"({"job":5,"zeduva":3,"part":"all","texture":1,)" + rest + "}", 5},
        {"a texture above 32 bits", R"({"job":6,"part":"all","texture":4294967296,)" + rest + "}", 6},
        {"a member twice", R"({"job":8,"job":8,"part":"all","texture":1,)" + rest + "}", 8},
        {"a negative job", R"({"job":-3})", std::nullopt},
        {"a negative cancel", R"({"cancel":-1})", std::nullopt},
        {"a job of 7.0", R"({"job":7.0,"part":"all"})", std::nullopt},
        {"a valid job followed by a second value", job7 + R"({"job":9})", std::nullopt},
        {"a fractional job", R"({"job":1.5})", std::nullopt},
        {"an array too short for a job", "[1,2]", std::nullopt},
        {"no JSON", "hello there", std::nullopt},
        {"trailing text", R"({"job":4} x)", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto read = read_input(c.line);
        ASSERT_FALSE(read);
        // The line is passed again next to the error, since the id has to come from its text.
        auto note = parse_input_line(c.line, read.error());
        if (!c.answered) {
            EXPECT_EQ(note, std::nullopt);
            continue;
        }
        ASSERT_TRUE(note);
        EXPECT_EQ(note->job, *c.answered);
        // The message is the same whatever the fault was, so it doesn't tell which member was
        // wrong.
        EXPECT_EQ(note->message, "unreadable job: " + std::string(no_input_variant));
    }
}

// Compares whole lines, so the order of members, the missing spaces and the way numbers are
// written are all fixed here; a reader on the other end may depend on them.
TEST(HelperProtocol, WritesEveryMessageCompactlyInItsOrder)
{
    Plan plan;
    plan.stills = {{"start", "start"}, {"view-1", "view"}};
    plan.poster = "start";
    // The figures agree with each other: 213 frames at 30 per second last 7.1 s, and the cut
    // covers all of them from frame 0.
    plan.gameplay = PlanGameplay{213, 30, 7.1, {0, 213}, {1.9, 3.7}, "", 0};
    Plan refused;
    refused.stills = {{"aim", "aim"}};
    refused.poster = "aim";
    // With no gameplay set, the line carries the reason in gameplay_refused and leaves the
    // gameplay member out.
    refused.gameplay_refused = "the arena has targets";
    struct Case {
        const char* name;
        HelperMessage message;
        std::string text;
    };
    // Empty optionals are left out, while an empty difficulty and zero kills are still written. A
    // fraction prints as the shortest text for a float, 0.35 and not 0.3499999940395355, a whole
    // one keeps its ".0", and NaN becomes null because JSON has no such number. A line feed inside
    // a detail is escaped, so a message stays on one line.
    const Case cases[] = {
        {"hello with a device", message::HelloLine{{1, 8, "llvmpipe", "Vulkan", {}, {}}},
         R"({"hello":{"protocol":1,"renderer":8,"adapter":"llvmpipe","backend":"Vulkan"}})"},
        {"hello without", message::HelloLine{{1, 8, {}, {}, "no_device", R"x(Software("llvmpipe \"x\""))x"}},
         R"x({"hello":{"protocol":1,"renderer":8,"error":"no_device","detail":"Software(\"llvmpipe \\\"x\\\"\")"}})x"},
        {"stage", message::Stage{7, "map", 0.35f}, R"({"job":7,"stage":"map","frac":0.35})"},
        {"stage whole", message::Stage{7, "models", 1.0f}, R"({"job":7,"stage":"models","frac":1.0})"},
        {"stage not a number", message::Stage{7, "map", std::numeric_limits<float>::quiet_NaN()},
         R"({"job":7,"stage":"map","frac":null})"},
        {"plan", message::PlanLine{7, plan},
         R"({"job":7,"plan":{"stills":[{"id":"start","kind":"start"},{"id":"view-1","kind":"view"}],"poster":"start",)"
         R"("gameplay":{"frames":213,"fps":30,"seconds":7.1,"cut":{"first":0,"frames":213},"marks":[1.9,3.7],)"
         R"("difficulty":"","kills":0}}})"},
        {"plan refused", message::PlanLine{7, refused},
         R"({"job":7,"plan":{"stills":[{"id":"aim","kind":"aim"}],"poster":"aim",)"
         R"("gameplay_refused":"the arena has targets"}})"},
        {"still", message::Still{7, "overview"}, R"({"job":7,"still":"overview"})"},
        {"frames", message::Frames{7, 120}, R"({"job":7,"frames":120})"},
        {"done", message::Done{7}, R"({"job":7,"done":true})"},
        {"cancelled", message::Cancelled{7}, R"({"job":7,"cancelled":true})"},
        {"failed", message::Failed{7, FailureKind::no_map, "de_x\n"}, R"({"job":7,"failed":"no_map","detail":"de_x\n"})"},
        {"failed bare", message::Failed{7, FailureKind::refused, std::nullopt}, R"({"job":7,"failed":"refused"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(output_line(c.message), c.text);
    }
}

} // namespace
