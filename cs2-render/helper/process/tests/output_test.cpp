// The output writer's stage throttle and keep-alive repeats, driven with explicit instants, and the cancel cell.
#include "cs2-render/helper/process/output.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace render::helper;
using namespace std::chrono_literals;

struct Recorder {
    std::vector<std::string> lines;
    // The sink captures this, so the recorder has to outlive the output that writes to it and must
    // not be moved meanwhile.
    HelperOutput::LineSink sink()
    {
        return [this](std::string_view line) { lines.emplace_back(line); };
    }
};

TEST(HelperOutput, ThrottlesTheSameStageButNotANewOne)
{
    Recorder out;
    const auto t0 = Clock::now();
    HelperOutput output(out.sink(), t0);
    output.set_stage(7, "map", 0.1f, t0);
    // These nine reports fall 40 to 360 ms after the first line, too soon for the same job and
    // stage, so none of them is written.
    for (int i = 1; i <= 9; ++i)
        output.set_stage(7, "map", 0.1f + 0.05f * float(i), t0 + i * 40ms);
    EXPECT_EQ(out.lines, std::vector<std::string>{"{\"job\":7,\"stage\":\"map\",\"frac\":0.1}\n"});
    output.set_stage(7, "simulate", 0, t0 + 410ms);
    // Going back to "map" counts as a new stage, since only the latest job and stage are compared.
    // That is why three lines can follow each other 10 ms apart.
    output.set_stage(7, "map", 0.9f, t0 + 420ms);
    output.set_stage(8, "map", 0.0f, t0 + 430ms);
    // Exactly 500 ms after the previous line is already late enough.
    output.set_stage(8, "map", 0.5f, t0 + 930ms);
    EXPECT_EQ(out.lines, (std::vector<std::string>{
                             "{\"job\":7,\"stage\":\"map\",\"frac\":0.1}\n",
                             "{\"job\":7,\"stage\":\"simulate\",\"frac\":0.0}\n",
                             "{\"job\":7,\"stage\":\"map\",\"frac\":0.9}\n",
                             "{\"job\":8,\"stage\":\"map\",\"frac\":0.0}\n",
                             "{\"job\":8,\"stage\":\"map\",\"frac\":0.5}\n",
                         }));
}

TEST(HelperOutput, RepeatsTheLastStageUntilSixtySecondsWithoutProgress)
{
    Recorder out;
    const auto t0 = Clock::now();
    HelperOutput output(out.sink(), t0);
    output.repeat_stage(t0 + 5s);
    EXPECT_TRUE(out.lines.empty()) << "nothing is repeated before a stage";

    output.set_stage(7, "map", 0.25f, t0);
    for (int i = 1; i <= 10; ++i)
        output.set_stage(7, "map", 0.3f, t0 + 100ms * i); // written at 0.5 s and 1 s; the stored fraction rises
    std::vector<Clock::duration> repeats;
    // The clock is stepped by hand every half second, and a repeat is recognised by the number of
    // lines growing.
    for (auto t = 500ms; t <= 70s; t += 500ms) {
        const auto before = out.lines.size();
        output.repeat_stage(t0 + t);
        if (out.lines.size() != before)
            repeats.push_back(t);
    }
    // Each at the first step at least 4 s after the previous line, the last one under 60 s after the last report
    // (at 1 s).
    ASSERT_FALSE(repeats.empty());
    EXPECT_EQ(repeats.front(), 5s) << "4 s after the last report written (at 1 s)";
    for (std::size_t i = 1; i < repeats.size(); ++i)
        EXPECT_EQ(repeats[i] - repeats[i - 1], 4s);
    // The repeats come at 5, 9 and so on up to 57 s. The next would be at 61 s, a full 60 s after
    // the last report, and is no longer sent.
    EXPECT_LT(repeats.back(), 61s);
    EXPECT_GE(repeats.back(), 55s);
    EXPECT_EQ(out.lines.back(), "{\"job\":7,\"stage\":\"map\",\"frac\":0.3}\n");

    // A still is progress: repeats start again; the end line forgets the stage.
    output.send_progress(message::Still{7, "start"}, t0 + 80s);
    // The still's own line at 80 s restarts the 4 s wait, and what is repeated is the stored
    // stage, not the still.
    output.repeat_stage(t0 + 84s);
    EXPECT_EQ(out.lines.back(), "{\"job\":7,\"stage\":\"map\",\"frac\":0.3}\n");
    output.send_final(message::Done{7}, t0 + 85s);
    // Ten seconds of silence would be enough for a repeat, so the unchanged last line shows that
    // the stage was dropped.
    output.repeat_stage(t0 + 95s);
    EXPECT_EQ(out.lines.back(), "{\"job\":7,\"done\":true}\n");
}

TEST(HelperCancelCell, TheNewestCancelWinsAndAStartEmptiesIt)
{
    CancelCell cell;
    cell.store(7);
    cell.store(9);
    // The cell has one slot, so storing 9 overwrote 7.
    EXPECT_FALSE(cell.holds(7));
    EXPECT_TRUE(cell.holds(9));
    EXPECT_FALSE(cell.take(8)) << "job 8 starts: the cancel for 9 is dropped";
    // The take for job 8 emptied the cell although the number did not match, so an old cancel
    // cannot reach a later job.
    EXPECT_FALSE(cell.take(9));
    cell.store(10);
    EXPECT_TRUE(cell.take(10));
    // A matching take uses up the cancel as well.
    EXPECT_FALSE(cell.holds(10));
}

} // namespace
