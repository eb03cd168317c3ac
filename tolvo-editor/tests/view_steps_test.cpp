// The scripted look step: the camera put beside a bot's pose at the preview clock, and the sample of a recorded
// variant printed.
#include "tolvo-editor/tests/world_fixture.h"
#include "tolvo-editor/views/world/script_steps.h"

#include "base/json/parse.h"

#include <gtest/gtest.h>

#include <sstream>

namespace editor {
namespace {

TEST(LookStep, PutsTheCameraBesideTheBotsPose)
{
    testing::WorldParts app;
    auto raw = base::json::parse(std::string(R"({"Bots":[
        {"Id":"b1","Pos":{"X":0,"Y":0,"Z":0},"Yaw":0,
         "Variants":[{"Id":"v1","Frames":{"Rate":1,"Frames":[{"x":100,"y":0,"z":10,"yaw":90},{"x":200,"y":0,"z":10,"yaw":90}]}}]},
        {"Id":"b2","Pos":{"X":0,"Y":0,"Z":0}}]})")).value();
    app.open_value(base::json::read_json_value(raw.root()).value());
    std::ostringstream out;

    const auto before = app.camera.eye;
    view::step_look(app.in(), "1", out);
    view::step_look(app.in(), "7", out);
    EXPECT_EQ(app.camera.eye.x, before.x) << "a bot without a pose, or none at all, leaves the camera";
    EXPECT_EQ(out.str(), "");

    app.run_preview.preview_seconds = 0;
    view::step_look(app.in(), "0,90,200", out);
    EXPECT_EQ(out.str(), "look: bot 0 at RecordingSample { x: 100.0, y: 0.0, z: 10.0, yaw: 0.0, pitch: 0.0, "
                         "distance: 0.0 }\n");
    // The bot stands at (100, 0, 10) facing +X: 90° round from that and 200 away is +Y, looking back along -Y.
    EXPECT_NEAR(app.camera.eye.x, 100, 1e-3);
    EXPECT_NEAR(app.camera.eye.y, 200, 1e-3);
    EXPECT_FLOAT_EQ(app.camera.eye.z, 60);
    EXPECT_FLOAT_EQ(app.camera.yaw, 270);
    EXPECT_EQ(app.camera.pitch, 0);

    // Without the optional numbers the camera stands 120 ahead of the bot, looking back at it.
    out.str("");
    view::step_look(app.in(), "0", out);
    EXPECT_NEAR(app.camera.eye.x, 220, 1e-3);
    EXPECT_FLOAT_EQ(app.camera.yaw, 180);
}

} // namespace
} // namespace editor
