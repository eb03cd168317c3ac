// The keys of the timeline and the bot: arrows step the playhead by frames of the selected bot's grid, Delete
// removes the selected key, X mirrors the shown variant.
#include "tolvo-editor/app/app.h"
#include "tolvo-editor/views/shared/botview.h"
#include "tolvo-editor/views/botview/bot_view.h"
#include "tolvo-editor/app/keys/shortcuts.h"
#include "tolvo-editor/tests/fake_host.h"

#include "base/json/parse.h"
#include "base/json/writer.h"

#include <gtest/gtest.h>

namespace {

using editor::ObjectKind;
namespace keys = editor::keys;

class TimelineShortcuts : public ::testing::Test {
protected:
    editor::app::App app = editor::testing::make_app();

    void SetUp() override
    {
        auto raw = base::json::parse(R"({"Id":"a1","Bots":[{"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Yaw":90,"Variants":[
            {"Id":"v1","Recipe":{"Kind":"Wide","To":{"X":10,"Y":5,"Z":0}}},
            {"Id":"v2","Timeline":{"Fps":10,"Walk":[{"T":1,"V":true},{"T":2,"V":false}]}}]}]})").value();
        editor::app::replace_document(app, base::json::read_json_value(raw.root()).value());
        editor::select(app.document, 0, ObjectKind::Bot);
        app.settings.timeline_open = true;
    }
    void press(keys::KeyEvent event)
    {
        app.dock_state.frame_keys = {event};
        keys::handle_shortcuts(app, false);
    }
    std::string bot_text()
    {
        return base::json::to_text(*app.document.arena.get_if<base::json::Object>()->find("Bots")).value();
    }
};

TEST_F(TimelineShortcuts, ArrowsStepByTheSelectedBotsFrames)
{
    app.timeline.playhead = 0.5;
    app.timeline.playing = true;
    press({keys::right});
    EXPECT_DOUBLE_EQ(app.timeline.playhead, 16.0 / 30); // a recipe has no grid: 30 a second
    EXPECT_FALSE(app.timeline.playing);
    editor::botview::show_variant(app.document, app.bot_view, app.timeline, 0, 1);
    app.timeline.playhead = 0.5;
    press({keys::right, false, false, true}); // Shift: ten frames of the variant's 10 fps
    EXPECT_DOUBLE_EQ(app.timeline.playhead, 1.5);
    press({keys::left, false, false, true});
    press({keys::left, false, false, true});
    EXPECT_EQ(app.timeline.playhead, 0);
    app.settings.timeline_open = false;
    press({keys::right});
    EXPECT_EQ(app.timeline.playhead, 0);
}

TEST_F(TimelineShortcuts, DeleteRemovesTheSelectedKeyAndXMirrors)
{
    editor::botview::show_variant(app.document, app.bot_view, app.timeline, 0, 1);
    app.timeline.selected_key = {0, 0, 3};
    press({keys::del});
    EXPECT_TRUE(app.timeline.selected_key.none());
    EXPECT_NE(bot_text().find(R"("Walk":[{"T":2.0,"V":false}])"), std::string::npos) << bot_text();
    EXPECT_EQ(app.document.selection.kind, ObjectKind::Bot); // the bot itself stays

    editor::botview::show_variant(app.document, app.bot_view, app.timeline, 0, 0);
    press({'X'});
    EXPECT_NE(bot_text().find(R"("To":{"X":-10,"Y":5,"Z":0})"), std::string::npos) << bot_text();
}

} // namespace
