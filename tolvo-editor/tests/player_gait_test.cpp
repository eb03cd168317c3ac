// The preview player's gait: the scripted step that sets it, and the crouch it makes in the player's view.
#include "tolvo-editor/app/app.h"
#include "tolvo-editor/app/preview_host.h"
#include "tolvo-editor/app/scripted_runs/runner.h"
#include "tolvo-editor/views/preview/preview.h"
#include "tolvo-editor/tests/fake_host.h"
#include "tolvo-editor/tests/json_value.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

TEST(PlayerGait, TheScriptedStepReadsItsWord)
{
    struct Case {
        const char* argument;
        std::uint8_t gait;
    };
    const Case cases[] = {{"walk", 1}, {"crouch", 2}, {"run", 0}, {"", 0}, {"Walk", 0}, {"crouching", 0}};
    const editor::debug::StepFunction* step = editor::debug::find_step("gait");
    ASSERT_NE(step, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        auto app = editor::testing::make_app();
        app.run_preview.preview_gait = 1;
        editor::testing::FakeHost host;
        std::ostringstream out;
        EXPECT_TRUE((*step)(app, host, c.argument, out));
        EXPECT_EQ(app.run_preview.preview_gait, c.gait);
    }
}

// A crouching gait keeps the player crouched in the player's view: the change reaches the drill once, as its crouch
// input, and going back to running stands the player up again. Outside the player's view nothing is sent.
TEST(PlayerGait, CrouchingInThePlayersView)
{
    auto app = editor::testing::make_app();
    editor::app::replace_document(app,
        editor::testing::arena_value(
            R"({"Id":"a","Map":"de_test","Name":"n","Format":2,"Player":{"Spawns":[{"Id":"s","Pos":{"X":0,"Y":-500,"Z":0},"Yaw":90}]},)"
            R"("Bots":[{"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Variants":[{"Id":"v"}]}]})"));
    editor::app::start_preview(app, true, 3);
    ASSERT_TRUE(app.run_preview.preview);
    app.run_preview.preview_open = true;
    auto crouch_inputs = [&] {
        std::vector<bool> states;
        for (const sim::run::RunInput& input : app.run_preview.preview->run.inputs)
            if (input.kind == sim::run::RunInput::Kind::Crouch)
                states.push_back(input.crouch);
        return states;
    };

    app.run_preview.preview_gait = 2;
    editor::app::preview_frame(app);
    EXPECT_TRUE(crouch_inputs().empty()); // not through the player's eyes

    editor::app::toggle_player_view(app);
    ASSERT_TRUE(editor::app::in_player_view(app));
    editor::app::preview_frame(app);
    editor::app::preview_frame(app);
    EXPECT_EQ(crouch_inputs(), std::vector<bool>{true});
    EXPECT_TRUE(app.run_preview.preview->last_crouch);

    app.run_preview.preview_gait = 1;
    editor::app::preview_frame(app);
    EXPECT_EQ(crouch_inputs(), (std::vector<bool>{true, false}));
    EXPECT_FALSE(app.run_preview.preview->last_crouch);
}

} // namespace
