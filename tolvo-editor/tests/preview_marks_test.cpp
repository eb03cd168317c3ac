// What the run preview draws over the central view, read back from the "preview_view" window of frames of the real
// update on a headless GUI: the shapes' places in pixels for a known camera, their colours and line widths, and the
// labels' texts, sizes and colours.
#include "tolvo-editor/tests/headless_gui.h"
#include "tolvo-editor/tests/box_map.h"

#include "tolvo-editor/app/preview_host.h"
#include "tolvo-editor/views/preview/preview.h"
#include "tolvo-editor/views/world/character_poses.h"
#include "tolvo-editor/views/world/overlay.h"
#include "tolvo-editor/views/world/view_state.h"

#include "sim/run/target_pick.h"
#include "base/json/parse.h"
#include "base/json/readers.h"
#include "cs2-render/gpu/camera.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

using editor::testing::make_app;
using Point = std::array<float, 2>;
using World = std::array<float, 3>;

constexpr double degrees = 0.017453292519943295;

// The bytes the toolkit stores for a colour (premultiplied), as the painter takes them.
ImU32 stored(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255)
{
    return editor::overlay::straight({r, g, b, a});
}

// The state words and colours of the bots, by state kind.
struct Look {
    const char* word;
    std::array<std::uint8_t, 3> rgb;
};
constexpr Look looks[9] = {{"hidden", {94, 94, 94}},    {"waiting", {55, 142, 240}}, {"throwing", {176, 124, 240}},
                           {"moving", {232, 163, 61}},   {"holding", {47, 179, 107}}, {"reacting", {236, 91, 98}},
                           {"fighting", {236, 91, 98}},  {"lost you", {240, 160, 124}}, {"dead", {94, 94, 94}}};

// How far to either side of a line's end point the toolkit puts the line's vertices of its own colour: a smooth line
// of a whole width is w / 2 + 1 wide each way, one of a width with a fraction keeps its colour w / 2 - 0.5 out and
// fades over one more pixel.
float rim(float width) { return std::floor(width) == width ? width / 2 + 1 : width / 2 - 0.5f; }

class PreviewMarks : public editor::testing::HeadlessGui {
protected:
    editor::app::App app = make_app();

    void open(std::string_view arena)
    {
        app.game_files.cs2_notice.reset();
        auto raw = base::json::parse(arena);
        editor::app::replace_document(app, base::json::read_json_value(raw.value().root()).value());
        frame(app);
    }

    // The camera 600 units over (0, 0, 0), looking (almost) straight down with +Y up the screen.
    void look_down()
    {
        app.camera.eye = {0, 0, 600};
        app.camera.yaw = 90;
        app.camera.pitch = -1.55f;
        app.camera.fov_y = 1.2f;
    }

    // The preview paused at `seconds` of the run.
    editor::preview::Preview& preview_at(double seconds)
    {
        editor::app::start_preview(app, true, 3);
        auto& preview = *app.run_preview.preview;
        editor::preview::move_playhead(preview, seconds);
        frame(app);
        frame(app);
        return preview;
    }

    static const ImGuiWindow& window(const char* name)
    {
        const ImGuiWindow* found = ImGui::FindWindowByName(name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }

    static std::vector<ImDrawVert> marks()
    {
        const ImDrawList& list = *window("preview_view").DrawList;
        return {list.VtxBuffer.begin(), list.VtxBuffer.end()};
    }

    // A world point where the view shows it, through the camera's view-projection.
    Point screen(const World& p) const
    {
        const ImGuiWindow& view = window("central_view");
        const render::Vec4 clip = app.camera.view_proj() * render::Vec4{p[0], p[1], p[2], 1};
        return {view.Pos.x + view.Size.x * (clip.x / clip.w * 0.5f + 0.5f),
                view.Pos.y + view.Size.y * (0.5f - clip.y / clip.w * 0.5f)};
    }

    // Whether a vertex of that colour lies `distance` (within 0.05) from the screen point.
    static bool vertex_at(const std::vector<ImDrawVert>& all, ImU32 colour, Point p, float distance)
    {
        return std::any_of(all.begin(), all.end(), [&](const ImDrawVert& v) {
            return v.col == colour && std::abs(std::hypot(v.pos.x - p[0], v.pos.y - p[1]) - distance) < 0.05f;
        });
    }

    // Whether a line of that width and colour ends at the screen point (the toolkit draws a line half a pixel
    // down and right of its ends, through the middle of the pixels).
    static bool line_end_on_screen(const std::vector<ImDrawVert>& all, ImU32 colour, Point p, float width)
    {
        return vertex_at(all, colour, {p[0] + 0.5f, p[1] + 0.5f}, rim(width));
    }
    // Whether a line of that width and colour ends at the world point.
    bool line_end(const std::vector<ImDrawVert>& all, ImU32 colour, const World& p, float width) const
    {
        return line_end_on_screen(all, colour, screen(p), width);
    }

    // Whether the toolkit's circle outline of that radius and width (its smooth outline runs half a pixel inside
    // the radius, its corners a little beyond the width) is around the screen point.
    static bool circle_at(const std::vector<ImDrawVert>& all, ImU32 colour, Point p, float radius, float width)
    {
        const float middle = radius - 0.5f, side = rim(width);
        const auto near = [&](float from, float to) {
            return std::any_of(all.begin(), all.end(), [&](const ImDrawVert& v) {
                const float d = std::hypot(v.pos.x - p[0], v.pos.y - p[1]);
                return v.col == colour && d >= from && d <= to;
            });
        };
        return near(middle + side - 0.02f, middle + side * 1.08f) && near(middle - side * 1.08f, middle - side + 0.02f);
    }

    // Whether the horizontal ring (radius in units, its segments, width in pixels) is there: each of its corners.
    bool ring(const std::vector<ImDrawVert>& all, ImU32 colour, const World& centre, float radius, int segments,
              float width) const
    {
        for (int i = 0; i < segments; ++i) {
            const double a = 2 * M_PI * i / segments;
            const World corner{static_cast<float>(centre[0] + radius * std::cos(a)),
                               static_cast<float>(centre[1] + radius * std::sin(a)), centre[2]};
            if (!line_end(all, colour, corner, width))
                return false;
        }
        return true;
    }

    // Whether the text was drawn in that colour and size by one of the editor's faces with its box's centre at the
    // screen point (or, `standing`, the middle of its bottom edge there), to half a pixel.
    static bool text_at(const std::vector<ImDrawVert>& all, const std::string& text, float size, ImU32 colour,
                        Point at, bool standing = false)
    {
        const editor::gui::Fonts& fonts = editor::gui::fonts();
        for (ImFont* font : {fonts.body, fonts.small, fonts.caption, fonts.note, fonts.button, fonts.heading,
                             fonts.title, fonts.strong, fonts.monospace}) {
            if (!font)
                continue;
            const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0, text.c_str());
            const ImVec2 corner(at[0] - extent.x / 2, standing ? at[1] - extent.y : at[1] - extent.y / 2);
            ImDrawList scratch(ImGui::GetDrawListSharedData());
            scratch._ResetForNewFrame();
            scratch.PushClipRectFullScreen();
            scratch.PushTextureID(font->ContainerAtlas->TexID);
            scratch.AddText(font, size, corner, colour, text.c_str());
            if (scratch.VtxBuffer.empty())
                continue;
            const bool every = std::all_of(scratch.VtxBuffer.begin(), scratch.VtxBuffer.end(), [&](const ImDrawVert& w) {
                return std::any_of(all.begin(), all.end(), [&](const ImDrawVert& v) {
                    return v.col == w.col && v.uv.x == w.uv.x && v.uv.y == w.uv.y &&
                           std::abs(v.pos.x - w.pos.x) < 0.5f && std::abs(v.pos.y - w.pos.y) < 0.5f;
                });
            });
            if (every)
                return true;
        }
        return false;
    }

    // The bounds of the vertices of one colour.
    static std::pair<ImVec2, ImVec2> bounds(const std::vector<ImDrawVert>& all, ImU32 colour)
    {
        ImVec2 low(FLT_MAX, FLT_MAX), high(-FLT_MAX, -FLT_MAX);
        for (const ImDrawVert& v : all)
            if (v.col == colour) {
                low = ImVec2(std::min(low.x, v.pos.x), std::min(low.y, v.pos.y));
                high = ImVec2(std::max(high.x, v.pos.x), std::max(high.y, v.pos.y));
            }
        return {low, high};
    }
};

// "{name} · {state}", and "{name} · fighting {seconds:.1}s" for a fighting bot.
std::string state_text(const sim::run::BotView& bot)
{
    if (bot.phase == 6)
        return editor::preview::printed("%s \u00b7 fighting %.1fs", bot.name.c_str(), bot.seconds_in_phase);
    return bot.name + " \u00b7 " + looks[bot.phase].word;
}

World eye_of(const sim::run::BotView& bot)
{
    return {bot.position[0], bot.position[1], bot.position[2] + (bot.crouched ? 46.0f : 64.0f)};
}

World along(const World& p, double yaw, float length)
{
    return {static_cast<float>(p[0] + length * std::cos(yaw * degrees)),
            static_cast<float>(p[1] + length * std::sin(yaw * degrees)), p[2]};
}

const char* two_bots = R"({"Id":"a","Map":"de_test","Name":"n","Format":2,)"
                       R"("Player":{"Spawns":[{"Id":"s","Pos":{"X":0,"Y":-300,"Z":0},"Yaw":90}]},)"
                       R"("Pacing":{"AtOnce":2},)"
                       R"("Bots":[{"Id":"b1","Pos":{"X":200,"Y":0,"Z":0},"Yaw":180,"Variants":[{"Id":"v"}]},)"
                       R"({"Id":"b2","Pos":{"X":-200,"Y":100,"Z":0},"Yaw":0,"Variants":[{"Id":"v"}]}]})";

// Over the free camera: the stand-in's ring, lines and "you", and each bot's ring, eye line, eye circle, facing line
// and "{name} · {state}" label in its state's colour, all clipped to the view.
TEST_F(PreviewMarks, TheStandInAndTheBotsInTheirStatesOverTheFreeCamera)
{
    open(two_bots);
    look_down();
    const auto& preview = preview_at(3.0);
    const auto all = marks();
    ASSERT_FALSE(all.empty());

    const ImU32 blue = stored(82, 194, 255);
    const World feet{0, -300, 0}, eye{0, -300, 64};
    EXPECT_TRUE(ring(all, blue, feet, 16, 20, 2)) << "the stand-in's ring";
    EXPECT_FALSE(ring(all, blue, feet, 18, 20, 2));
    EXPECT_TRUE(line_end(all, blue, eye, 2)) << "feet to eyes";
    EXPECT_TRUE(line_end(all, blue, along(feet, 90, 40), 2)) << "its yaw";
    EXPECT_TRUE(text_at(all, "you", 11, blue, screen({0, -300, 78}), true));

    ASSERT_EQ(preview.run.views.size(), 2u);
    for (const sim::run::BotView& bot : preview.run.views) {
        ASSERT_LT(bot.phase, 8) << bot.name;
        const Look& look = looks[bot.phase];
        const ImU32 colour = stored(look.rgb[0], look.rgb[1], look.rgb[2]);
        const World feet = bot.position;
        EXPECT_TRUE(ring(all, colour, feet, 16, 16, 2)) << bot.name;
        EXPECT_FALSE(ring(all, colour, feet, 16, 24, 2)) << bot.name;
        EXPECT_TRUE(line_end(all, colour, eye_of(bot), 3)) << bot.name << ": feet to eyes";
        EXPECT_TRUE(circle_at(all, colour, screen(eye_of(bot)), 6, 2)) << bot.name << ": the circle at its eyes";
        EXPECT_FALSE(circle_at(all, colour, screen(eye_of(bot)), 7, 2)) << bot.name;
        EXPECT_TRUE(line_end(all, colour, along(feet, bot.aim_yaw, 28), 1.5f)) << bot.name << ": its facing";
        const World over = eye_of(bot);
        const std::string text = state_text(bot);
        EXPECT_TRUE(text_at(all, text, 11, colour, screen({over[0], over[1], over[2] + 16}))) << text;
    }

    // Clipped to the view.
    const ImGuiWindow& view = window("central_view");
    for (const ImDrawCmd& command : window("preview_view").DrawList->CmdBuffer) {
        if (command.ElemCount == 0)
            continue;
        EXPECT_EQ(command.ClipRect.x, view.Pos.x);
        EXPECT_EQ(command.ClipRect.y, view.Pos.y);
        EXPECT_EQ(command.ClipRect.z, view.Pos.x + view.Size.x);
        EXPECT_EQ(command.ClipRect.w, view.Pos.y + view.Size.y);
    }
}

// With the map's collision: a bot that sees the player gets a red line to the player's eyes over the free camera;
// through the player's eyes a bot behind a wall that cannot see the player is left out, the others get their
// smaller labels, the stand-in is not drawn and the crosshair is.
TEST_F(PreviewMarks, ThroughThePlayersEyesOnlyWhatThePlayerCouldSee)
{
    std::vector<sim::bvh::Triangle> triangles;
    editor::testing::add_box(triangles, {-2000, -2000, -20}, {2000, 2000, 0});
    // A wall between the spawn and the bot on the left.
    editor::testing::add_box(triangles, {-400, -100, 0}, {0, -80, 300});
    editor::view::state(app.view_state).map.movement = std::make_shared<sim::bvh::Bvh>(sim::bvh::Bvh::build(triangles));
    open(two_bots);
    look_down();
    const auto& free = preview_at(3.0);
    ASSERT_EQ(free.run.views.size(), 2u);
    const sim::run::BotView& open_bot = free.run.views[0].name == "b1" ? free.run.views[0] : free.run.views[1];
    const sim::run::BotView& hidden_bot = free.run.views[0].name == "b1" ? free.run.views[1] : free.run.views[0];
    ASSERT_TRUE(open_bot.sees_player);
    ASSERT_FALSE(hidden_bot.sees_player);
    EXPECT_TRUE(line_end(marks(), stored(165, 64, 69, 179), {0, -300, 64}, 1)) << "the line to the player's eyes";

    editor::app::toggle_player_view(app);
    ASSERT_TRUE(app.run_preview.preview->player_view);
    frame(app);
    const auto& seen = *app.run_preview.preview;
    const auto all = marks();
    EXPECT_FALSE(ring(all, stored(82, 194, 255), {0, -300, 0}, 16, 20, 2)) << "no stand-in";
    EXPECT_FALSE(line_end(all, stored(165, 64, 69, 179), {0, -300, 64}, 1));
    for (const sim::run::BotView& bot : seen.run.views) {
        const Look& look = looks[bot.phase];
        const ImU32 colour = stored(look.rgb[0], look.rgb[1], look.rgb[2]);
        const World over = eye_of(bot);
        const std::string text = state_text(bot);
        const bool drawn = text_at(all, text, 10, colour, screen({over[0], over[1], over[2] + 16}));
        EXPECT_EQ(drawn, bot.name == "b1") << text;
        EXPECT_FALSE(text_at(all, text, 11, colour, screen({over[0], over[1], over[2] + 16}))) << text;
    }
    const ImGuiWindow& view = window("central_view");
    const Point centre{view.Pos.x + view.Size.x / 2, view.Pos.y + view.Size.y / 2};
    EXPECT_TRUE(line_end_on_screen(all, stored(96, 255, 96), {centre[0] - 9, centre[1]}, 1.5f)) << "the crosshair";
}

// With the bots' character models on, each bot is a thin ring in its dimmed state colour, without the eye line and
// the circle that stand in for the model.
TEST_F(PreviewMarks, CharacterModelsLeaveEachBotAThinRing)
{
    app.settings.bot_models = true;
    auto poses = std::make_shared<editor::characters::CharacterPoses>(editor::characters::build_pose_timelines(nullptr, {}));
    poses->agents.emplace();
    app.game_files.character_poses = poses;
    open(two_bots);
    look_down();
    const auto& preview = preview_at(3.0);
    const auto all = marks();
    for (const sim::run::BotView& bot : preview.run.views) {
        const Look& look = looks[bot.phase];
        const auto dim = [](std::uint8_t c) { return static_cast<std::uint8_t>(std::lround(c * 0.8)); };
        const ImU32 ring_colour = stored(dim(look.rgb[0]), dim(look.rgb[1]), dim(look.rgb[2]), 204);
        const ImU32 colour = stored(look.rgb[0], look.rgb[1], look.rgb[2]);
        EXPECT_TRUE(ring(all, ring_colour, bot.position, 18, 16, 1.5f)) << bot.name;
        EXPECT_FALSE(ring(all, colour, bot.position, 16, 16, 2)) << bot.name;
        EXPECT_FALSE(circle_at(all, colour, screen(eye_of(bot)), 6, 2)) << bot.name;
        EXPECT_TRUE(line_end(all, colour, along(bot.position, bot.aim_yaw, 28), 1.5f)) << bot.name;
    }
}

// The run's targets as discs of their set's colour (orange without one) with a white rim, the bomb's ring with its
// countdown on the drill clock and then "C4 exploded", and a killed bot's grey X for a second and a half.
TEST_F(PreviewMarks, TargetsTheBombAndAKilledBot)
{
    open(R"({"Id":"a","Map":"de_test","Name":"n","Format":2,)"
         R"("Player":{"Spawns":[{"Id":"s","Pos":{"X":0,"Y":-300,"Z":0},"Yaw":90}]},)"
         R"("Bots":[{"Id":"b1","Pos":{"X":200,"Y":0,"Z":0},"Variants":[{"Id":"v"}]}],)"
         R"("Bomb":{"Site":"A","At":{"X":-150,"Y":150,"Z":0},"Timer":30},)"
         R"("Targets":[{"Id":"t1","Grid":{"Origin":{"X":100,"Y":200,"Z":40},"Rows":1,"Cols":1},"Size":10,"Color":"#00ff00"},)"
         R"({"Id":"t2","Grid":{"Origin":{"X":-100,"Y":-150,"Z":40},"Rows":1,"Cols":1},"Size":6}]})");
    // Level with the targets, so that a target's radius stands across the view.
    app.camera.eye = {0, -600, 40};
    app.camera.yaw = 90;
    app.camera.pitch = 0;
    app.camera.fov_y = 1.2f;
    auto& preview = preview_at(3.0);
    auto all = marks();
    const auto balls = sim::run::target_balls(preview.run);
    ASSERT_EQ(balls.size(), 2u);
    for (const auto& ball : balls) {
        const std::uint32_t rgb = ball.set_index == 0 ? 0x00ff00 : 0xff8c00;
        const ImU32 fill = editor::overlay::straight(editor::overlay::premultiply(rgb, 216));
        const Point centre = screen(ball.centre);
        const Point top = screen(World{ball.centre[0], ball.centre[1], ball.centre[2] + ball.radius});
        const float radius = std::max(std::hypot(top[0] - centre[0], top[1] - centre[1]), 2.0f);
        ASSERT_GT(radius, 5) << ball.set_index;
        // A smooth disc keeps its colour half a pixel inside its edge.
        EXPECT_TRUE(vertex_at(all, fill, centre, radius - 0.5f)) << ball.set_index;
        EXPECT_FALSE(vertex_at(all, fill, centre, radius + 0.5f)) << ball.set_index;
        EXPECT_TRUE(circle_at(all, stored(255, 255, 255), centre, radius, 1.5f)) << ball.set_index;
    }

    look_down();
    frame(app);
    all = marks();
    const ImU32 red = stored(255, 64, 48);
    EXPECT_TRUE(ring(all, red, {-150, 150, 1}, 14, 24, 2.5f));
    // Two seconds into the drill (after its one-second countdown) of a 30 s timer.
    EXPECT_TRUE(text_at(all, "C4 28.0s", 12, red, screen({-150, 150, 24})));
    editor::preview::move_playhead(preview, 40);
    frame(app);
    EXPECT_TRUE(text_at(marks(), "C4 exploded", 12, red, screen({-150, 150, 24})));

    editor::preview::move_playhead(preview, 3.0);
    ASSERT_TRUE(sim::run::kill_bot(preview.run, "b1", false));
    editor::preview::move_playhead(preview, 3.1);
    frame(app);
    const World dead = preview.run.views.at(0).position;
    ASSERT_EQ(preview.run.views.at(0).phase, 8);
    const ImU32 grey = stored(94, 94, 94);
    all = marks();
    for (const World& end : {World{dead[0] - 12, dead[1] - 12, dead[2] + 2}, World{dead[0] + 12, dead[1] + 12, dead[2] + 2},
                             World{dead[0] - 12, dead[1] + 12, dead[2] + 2}, World{dead[0] + 12, dead[1] - 12, dead[2] + 2}})
        EXPECT_TRUE(line_end(all, grey, end, 2));
    EXPECT_FALSE(ring(all, grey, dead, 16, 16, 2)) << "nothing else of a dead bot";
    EXPECT_FALSE(text_at(all, "b1 \u00b7 dead", 11, grey, screen({dead[0], dead[1], dead[2] + 80})));
    editor::preview::move_playhead(preview, 4.8);
    frame(app);
    EXPECT_FALSE(line_end(marks(), grey, {dead[0] - 12, dead[1] - 12, dead[2] + 2}, 2)) << "gone after 1.5 s";
}

// An event's message in white on a dark box above the middle of the view, and the outcome banner near its top.
TEST_F(PreviewMarks, TheEventMessageAndTheOutcomeBanner)
{
    open(two_bots);
    auto& preview = preview_at(2.0);
    preview.run.state.world.message = sim::run::ScreenMessage{"Go go go", 1e9};
    preview.run.state.world.end = sim::run::RunEnd{"rule", "all down", 1, sim::pacing::OutcomeKind::Cleared};
    frame(app);
    const auto all = marks();
    const ImGuiWindow& view = window("central_view");
    const float cx = view.Pos.x + view.Size.x / 2;

    const Point message_at{cx, view.Pos.y + view.Size.y / 2 - 0.18f * view.Size.y};
    EXPECT_TRUE(text_at(all, "Go go go", 20, stored(255, 255, 255), message_at));
    const ImVec2 message = editor::gui::fonts().body->CalcTextSizeA(20, FLT_MAX, 0, "Go go go");
    const auto [low, high] = bounds(all, stored(0, 0, 0, 140));
    EXPECT_NEAR(low.x, message_at[0] - message.x / 2 - 10, 0.6f);
    EXPECT_NEAR(high.x, message_at[0] + message.x / 2 + 10, 0.6f);
    EXPECT_NEAR(low.y, message_at[1] - message.y / 2 - 5, 0.6f);
    EXPECT_NEAR(high.y, message_at[1] + message.y / 2 + 5, 0.6f);

    const Point banner_at{cx, view.Pos.y + 48};
    EXPECT_TRUE(text_at(all, "Cleared \u00b7 all down", 18, stored(47, 179, 107), banner_at));
    const ImVec2 banner = editor::gui::fonts().body->CalcTextSizeA(18, FLT_MAX, 0, "Cleared \u00b7 all down");
    const auto [top_left, bottom_right] = bounds(all, stored(13, 13, 13, 208));
    EXPECT_NEAR(top_left.x, banner_at[0] - banner.x / 2 - 12, 0.6f);
    EXPECT_NEAR(bottom_right.y, banner_at[1] + banner.y / 2 + 6, 0.6f);
}

} // namespace
