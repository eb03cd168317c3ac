// The keys of the timeline and the bot: arrows step the playhead by frames of the selected bot's grid, Delete
// removes the selected key, X mirrors the shown variant.
#include "tolvo-editor/views/shared/botview.h"
#include "tolvo-editor/views/botview/bot_view.h"
#include "tolvo-editor/views/timeline_ui/timeline_keys.h"
#include "tolvo-editor/tests/timeline_bench.h"

#include "base/json/writer.h"

#include <gtest/gtest.h>

namespace {

using editor::ObjectKind;
namespace keys = editor::keys;

class TimelineShortcuts : public ::testing::Test {
protected:
    editor::testing::TimelineBench bench;

    void SetUp() override
    {
        bench.open(R"({"Id":"a1","Bots":[{"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Yaw":90,"Variants":[
            {"Id":"v1","Recipe":{"Kind":"Wide","To":{"X":10,"Y":5,"Z":0}}},
            {"Id":"v2","Timeline":{"Fps":10,"Walk":[{"T":1,"V":true},{"T":2,"V":false}]}}]}]})");
        editor::select(bench.document, 0, ObjectKind::Bot);
        bench.settings.timeline_open = true;
    }
    bool press(keys::KeyEvent event) { return editor::timeline_ui::timeline_key(bench.inputs, event); }
    std::string bot_text()
    {
        return base::json::to_text(*bench.document.arena.get_if<base::json::Object>()->find("Bots")).value();
    }
};

TEST_F(TimelineShortcuts, ArrowsStepByTheSelectedBotsFrames)
{
    bench.timeline.playhead = 0.5;
    bench.timeline.playing = true;
    EXPECT_TRUE(press({keys::right}));
    EXPECT_DOUBLE_EQ(bench.timeline.playhead, 16.0 / 30); // a recipe has no grid: 30 a second
    EXPECT_FALSE(bench.timeline.playing);
    editor::botview::show_variant(bench.document, bench.bot_view, bench.timeline, 0, 1);
    bench.timeline.playhead = 0.5;
    press({keys::right, false, false, true}); // Shift: ten frames of the variant's 10 fps
    EXPECT_DOUBLE_EQ(bench.timeline.playhead, 1.5);
    press({keys::left, false, false, true});
    press({keys::left, false, false, true});
    EXPECT_EQ(bench.timeline.playhead, 0);
    bench.settings.timeline_open = false;
    EXPECT_TRUE(press({keys::right})); // still the timeline's key: nothing else takes it
    EXPECT_EQ(bench.timeline.playhead, 0);
}

TEST_F(TimelineShortcuts, DeleteRemovesTheSelectedKeyAndXMirrors)
{
    editor::botview::show_variant(bench.document, bench.bot_view, bench.timeline, 0, 1);
    bench.timeline.selected_key = {0, 0, 3};
    EXPECT_TRUE(press({keys::del}));
    EXPECT_TRUE(bench.timeline.selected_key.none());
    EXPECT_NE(bot_text().find(R"("Walk":[{"T":2.0,"V":false}])"), std::string::npos) << bot_text();
    EXPECT_EQ(bench.document.selection.kind, ObjectKind::Bot); // the bot itself stays
    // Without a key in hand Delete is the selection's.
    const std::string kept = bot_text();
    EXPECT_FALSE(press({keys::del}));
    EXPECT_EQ(bot_text(), kept);

    editor::botview::show_variant(bench.document, bench.bot_view, bench.timeline, 0, 0);
    press({'X'});
    EXPECT_NE(bot_text().find(R"("To":{"X":-10,"Y":5,"Z":0})"), std::string::npos) << bot_text();
}

} // namespace
