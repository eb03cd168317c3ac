// The launcher's side of the render helper's lines: the job line it writes and every helper line it reads.
#include "core/showcase/helper_lines.h"

#include "cs2-render/helper/protocol.h"

#include "base/overloaded.h"

#include <gtest/gtest.h>

namespace {

using namespace showcase::worker;

// Flattens a parse result into one string, so that the table below can compare a refusal and each
// kind of message with a plain equality. An empty optional becomes "refused"; otherwise the text
// is the kind, then the job number and whatever else that kind carries.
std::string kind_of(const std::optional<HelperMessage>& message)
{
    if (!message)
        return "refused";
    // There is no catch-all lambda, so a new alternative in HelperMessage that none of these
    // accepts stops the build here until it is given a text.
    return std::visit(base::Overloaded{
                          [](const said::Hello&) { return std::string("hello"); },
                          [](const said::Plan& m) { return "plan " + std::to_string(m.job); },
                          [](const said::Stage& m) { return "stage " + std::to_string(m.job) + " " + m.name; },
                          [](const said::Still& m) { return "still " + std::to_string(m.job) + " " + m.name; },
                          [](const said::Frames& m) {
                              return "frames " + std::to_string(m.job) + " " + std::to_string(m.count);
                          },
                          [](const said::Done& m) { return "done " + std::to_string(m.job); },
                          [](const said::Cancelled& m) { return "cancelled " + std::to_string(m.job); },
                          [](const said::Failed& m) {
                              // The "(none)" keeps a missing detail apart from one that is present
                              // but empty, which would leave nothing after the last space.
                              return "failed " + std::to_string(m.job) + " " + m.text + " " +
                                     m.detail.value_or("(none)");
                          },
                          [](const said::Other& m) { return "other " + std::to_string(m.job); },
                      },
                      *message);
}

// The rules apply in order: hello first, then the job number, then the kind. A line with both
// hello and a job is a hello, and a line without a usable job is refused even when it says done.
TEST(HelperLines, EveryLineDecodesByTheFirstRuleThatApplies)
{
    struct Case {
        const char* name;
        std::string line;
        std::string expected;
    };
    // A bad job number refuses the whole line: -3, "3" and 3.0 all fail, because it must be
    // written as an unsigned integer. A bad value for a kind mostly costs just that kind: frames
    // of -1 or done of false leave "other 3", and done of false still lets a later cancelled
    // count. Plans are stricter, since a null plan or a broken clip is a refusal. Frame counts too
    // large for 32 bits are capped at 4294967295, even when the number would not fit 64 bits.
    const Case cases[] = {
        {"hello wins over job", R"({"hello":{"protocol":1,"renderer":8},"job":3})", "hello"},
        {"unreadable hello", R"({"hello":{"protocol":1}})", "refused"},
        {"stage with frac", R"({"job":3,"stage":"models","frac":0.5})", "stage 3 models"},
        {"still", R"({"job":3,"still":"start"})", "still 3 start"},
        {"frames capped", R"({"job":3,"frames":5000000000})", "frames 3 4294967295"},
        {"frames past 64 bits", R"({"job":3,"frames":99999999999999999999999})", "frames 3 4294967295"},
        {"negative frames", R"({"job":3,"frames":-1})", "other 3"},
        {"negative job", R"({"job":-3,"done":true})", "refused"},
        {"text job", R"({"job":"3","done":true})", "refused"},
        {"fraction job", R"({"job":3.0,"done":true})", "refused"},
        {"no job", R"({"done":true})", "refused"},
        {"done", R"({"job":3,"done":true})", "done 3"},
        {"done false", R"({"job":3,"done":false})", "other 3"},
        {"done false then cancelled", R"({"job":3,"done":false,"cancelled":true})", "cancelled 3"},
        {"failed with a number detail", R"({"job":3,"failed":"no map","detail":42})", "failed 3 no map (none)"},
        {"failed with detail", R"({"job":3,"failed":"failed","detail":"unreadable job: x"})",
         "failed 3 failed unreadable job: x"},
        {"null plan", R"({"job":3,"plan":null})", "refused"},
        {"plan", R"({"job":3,"plan":{"stills":[{"id":"start","kind":"start"}],"poster":"start"}})", "plan 3"},
        {"plan with a broken clip", R"({"job":3,"plan":{"gameplay":{"frames":1}}})", "refused"},
        {"empty line", "", "refused"},
        {"array", "[]", "refused"},
        {"text after the object", R"({"job":3,"done":true} x)", "refused"},
        {"white space around", R"(  {"job":3,"done":true}  )", "done 3"},
        {"unknown kind", R"({"job":3,"note":"x"})", "other 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A refused line is an ordinary value here and not a failure of the test, because kind_of
        // accepts the empty optional.
        EXPECT_EQ(kind_of(parse_helper_line(c.line)), c.expected);
    }
}

// A plan message carries the plan twice, as decoded fields and as JSON text, and both have to
// describe the same clip.
TEST(HelperLines, APlanKeepsItsClipAndItsCompactText)
{
    auto message = parse_helper_line(
        R"({"job":9,"plan":{"stills":[{"id":"aim","kind":"aim"}], "poster":"aim","gameplay":{"frames":120,"fps":30,)"
        R"("seconds":4,"cut":{"first":0,"frames":120},"marks":[1.5],"difficulty":"Hard","kills":1}}})");
    ASSERT_TRUE(message);
    // get_if gives null when the message is of another kind, so the check on the next line must
    // come before plan is used.
    const auto* plan = std::get_if<said::Plan>(&*message);
    ASSERT_NE(plan, nullptr);
    ASSERT_TRUE(plan->plan.gameplay);
    EXPECT_EQ(plan->plan.gameplay->frames, 120u);
    // 1.5 has an exact binary form, so the exact comparison of doubles holds.
    EXPECT_EQ(plan->plan.gameplay->marks, std::vector<double>{1.5});
    EXPECT_EQ(plan->plan.poster, "aim");
    // The input has a space before "poster" and the expected text has none, so the text is written
    // compactly and is not a plain slice of the line. The members still keep the order they came
    // in.
    EXPECT_EQ(plan->json, R"({"stills":[{"id":"aim","kind":"aim"}],"poster":"aim","gameplay":{"frames":120,"fps":30,)"
                          R"("seconds":4,"cut":{"first":0,"frames":120},"marks":[1.5],"difficulty":"Hard","kills":1}})");
}

TEST(HelperLines, TheJobLineKeepsItsMemberOrderAndWritesAMissingZeduvaAsNull)
{
    // zeduva and texture are left at their defaults, which is where the null and the 1024 in the
    // expected line come from.
    JobLine job;
    job.job = 7;
    job.install = "C:\\Games\\cs2";
    job.document = "/data/showcase/documents/x/document-3.json";
    job.part = "poster";
    job.out = "/data/showcase/b/r8/x/3/arena";
    job.scratch = "/data/showcase/scratch";
    // The whole line is compared as text, so a change in member order fails here even though the
    // JSON would mean the same. The install path holds single backslashes in memory, and each is
    // doubled in the JSON.
    EXPECT_EQ(*job_line(job),
              R"({"job":7,"install":"C:\\Games\\cs2","document":"/data/showcase/documents/x/document-3.json",)"
              R"("zeduva":null,"part":"poster","out":"/data/showcase/b/r8/x/3/arena",)"
              R"("scratch":"/data/showcase/scratch","texture":1024})");
    job.zeduva = "z-1";
    EXPECT_NE(job_line(job)->find(R"("zeduva":"z-1")"), std::string::npos);

    // The helper reads the line back as the same job.
    auto read = render::helper::read_input(*job_line(job));
    ASSERT_TRUE(read) << read.error();
    // Reading with the helper's own parser ties the two programs together: a member renamed on one
    // side breaks this step. The text "poster" has to come back as the enum value, and the
    // untouched texture as 1024.
    const render::helper::Job expected{7, "C:\\Games\\cs2", "/data/showcase/documents/x/document-3.json", "z-1",
                                       render::helper::Part::poster, "/data/showcase/b/r8/x/3/arena",
                                       "/data/showcase/scratch", 1024};
    EXPECT_EQ(std::get<render::helper::Job>(*read), expected);
    // The byte 0xff cannot occur in UTF-8, so no JSON text can carry this path. The job line is
    // then an error with a message, not a line with a changed path.
    job.out = std::string("/data/\xff");
    auto refused = job_line(job);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), "path contains invalid UTF-8 characters");
}

} // namespace
