// The render helper's plan as the showcase reads it back from an entry folder, the check of a still's two
// pictures, and an entry's first state.
#include "core/showcase/plan.h"

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using showcase::cache::Plan;
using showcase::cache::PlanStill;

// Gives each test an empty folder that stands for an entry folder, and removes it afterwards.
class ShowcasePlan : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test name together keep tests that run at the same time out of
        // each other's folders.
        folder_ = fs::temp_directory_path() / ("showcase-plan-" + std::to_string(::getpid()) + "-" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that ended before TearDown may have left a folder of the same name, and its files
        // would change what the tests find.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }
    // The stream is a temporary that closes at the end of the statement, so the text is in the
    // file before the next line reads it. An existing file is replaced.
    void write(const std::string& name, const std::string& text) { std::ofstream(folder_ / name) << text; }
    fs::path folder_;
};

// A bad still costs just itself, while JSON of the wrong shape costs the whole plan. In the first
// case "Aim", the second "aim" and "land_1" go, and the first "aim" stays with kind "a". The clip
// is kept as its raw text, inner space included, and a refusal written as null reads as the text
// "null", unlike a missing one.
TEST_F(ShowcasePlan, InvalidAndRepeatedStillsAreLeftOutAndThePosterFollows)
{
    struct Case {
        const char* name;
        std::string json;
        std::optional<Plan> expected;
    };
    // Exactly at the length limit: the id of 32 characters stays, and the same id with a "b"
    // added, 33 characters, is dropped.
    const std::string long_id(32, 'a');
    const Case cases[] = {
        {"mended",
         R"({"stills":[{"id":"aim","kind":"a"},{"id":"Aim","kind":"b"},{"id":"aim","kind":"c"},)"
         R"({"id":"land_1","kind":"d"}],"poster":"aim","gameplay":{"frames": 3},"gameplay_refused":null})",
         Plan{{{"aim", "a"}}, "aim", R"({"frames": 3})", "null"}},
        {"poster removed with its still", R"({"stills":[{"id":"","kind":"a"},{"id":"x","kind":"b"}],"poster":""})",
         Plan{{{"x", "b"}}, std::nullopt, std::nullopt, std::nullopt}},
        {"thirty-two characters",
         R"({"stills":[{"id":")" + long_id + R"(","kind":"a"},{"id":")" + long_id + R"(b","kind":"a"}]})",
         Plan{{{long_id, "a"}}, std::nullopt, std::nullopt, std::nullopt}},
        // The helper's plan line may leave its stills out; the plan it stored then reads as one without stills.
        {"no stills", R"({"poster":"aim"})", Plan{{}, std::nullopt, std::nullopt, std::nullopt}},
        {"stills null", R"({"stills":null})", std::nullopt},
        {"not json", "{", std::nullopt},
        {"still without kind", R"({"stills":[{"id":"aim"}]})", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write("plan.json", c.json);
        EXPECT_EQ(showcase::cache::read_plan(folder_), c.expected);
    }
    // A folder without a plan file gives the same empty answer as an unreadable plan.
    fs::remove(folder_ / "plan.json");
    EXPECT_EQ(showcase::cache::read_plan(folder_), std::nullopt);
}

TEST_F(ShowcasePlan, AStillNeedsItsPictureAndItsThumbnailAsFiles)
{
    EXPECT_FALSE(showcase::cache::has_picture(folder_, "landing"));
    write("landing.jpg", "jpeg");
    EXPECT_FALSE(showcase::cache::has_picture(folder_, "landing"));
    write("landing.thumb.jpg", "jpeg");
    EXPECT_TRUE(showcase::cache::has_picture(folder_, "landing"));
    // A folder with the picture's name exists on disk but is no file, so a bare check for
    // existence would wrongly accept this still.
    fs::create_directories(folder_ / "flight.jpg");
    write("flight.thumb.jpg", "jpeg");
    EXPECT_FALSE(showcase::cache::has_picture(folder_, "flight"));
}

} // namespace
