#include "tolvo-editor/app/preview_marks.h"

#include "tolvo-editor/app/app.h"
#include "tolvo-editor/gui/theme.h"
#include "tolvo-editor/views/dock/frame_state.h"
#include "tolvo-editor/views/preview/preview.h"
#include "tolvo-editor/views/world/character_poses.h"
#include "tolvo-editor/views/world/overlay.h"

#include "sim/bomb_clock.h"
#include "sim/bvh/bvh.h"
#include "sim/run/target_pick.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

namespace editor::app {

namespace {

using overlay::Float3;

// Radians in one degree, since yaw is kept in degrees while `std::cos` and `std::sin` take
// radians.
constexpr double degrees = 0.017453292519943295;

// The colours here are the bytes the toolkit stores (premultiplied); the painter takes them straight.
std::uint32_t stored(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255)
{
    return overlay::straight({r, g, b, a});
}

// The word and colour that stand for one bot phase.
struct StateLook {
    std::string_view word;
    std::array<std::uint8_t, 3> rgb{};
};

// The last index of the table in `state_look`. `draw_bots` treats a phase at or above it as dead,
// which matches the clamp there.
constexpr std::uint8_t dead_kind = 8;

StateLook state_look(std::uint8_t kind)
{
    // Indexed by the bot's phase number, so the order of the rows matters: row 6 is the fighting
    // state that `draw_bots` also tests by number.
    static constexpr std::array<StateLook, 9> looks = {{
        {"hidden", {94, 94, 94}},
        {"waiting", {55, 142, 240}},
        {"throwing", {176, 124, 240}},
        {"moving", {232, 163, 61}},
        {"holding", {47, 179, 107}},
        {"reacting", {236, 91, 98}},
        {"fighting", {236, 91, 98}},
        {"lost you", {240, 160, 124}},
        {"dead", {94, 94, 94}},
    }};
    // A phase past the table reads its last row: 12 becomes 8 and looks dead instead of reading
    // out of bounds.
    return looks[std::min<std::size_t>(kind, dead_kind)];
}

Float3 raised(const Float3& p, float up) { return {p[0], p[1], p[2] + up}; }

// The font drawn at that size: the editor's own face of that size when it has one, else the body face scaled.
ImFont* face_of(float size)
{
    const gui::Fonts& fonts = gui::fonts();
    // Only exactly 10 and 11 have faces of their own; the 12, 18 and 20 used below get the body
    // face, which is drawn at the size asked for.
    if (size == 10 && fonts.small)
        return fonts.small;
    if (size == 11 && fonts.note)
        return fonts.note;
    return fonts.body;
}

// A text centred on a screen point, or standing on it (centred above it).
void label(ImDrawList& painter, const std::array<float, 2>& at, float size, std::uint32_t colour,
           const std::string& text, bool above)
{
    ImFont* font = face_of(size);
    // Measured with the same face and size that `AddText` uses below, otherwise the centring would
    // be off.
    const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0, text.c_str());
    // For a text 40 wide and 12 high at (100, 50), the corner is (80, 44) when centred and (80,
    // 38) when standing on the point.
    const ImVec2 corner(at[0] - extent.x / 2, above ? at[1] - extent.y : at[1] - extent.y / 2);
    painter.AddText(font, size, corner, colour, text.c_str());
}

// A text on a rounded box, the box's centre at the point.
void boxed_text(ImDrawList& painter, ImVec2 centre, float size, std::uint32_t text_colour, std::uint32_t box,
                float radius, ImVec2 padding, const std::string& text)
{
    ImFont* font = face_of(size);
    const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0, text.c_str());
    const ImVec2 at(centre.x - extent.x / 2, centre.y - extent.y / 2);
    // The box goes in before the text so that the text lies on top. The padding counts on both
    // sides: a text 100 by 18 with padding (12, 6) gets a box of 124 by 30.
    painter.AddRectFilled(ImVec2(at.x - padding.x, at.y - padding.y),
                          ImVec2(at.x + extent.x + padding.x, at.y + extent.y + padding.y), box, radius);
    painter.AddText(font, size, at, text_colour, text.c_str());
}

// The simulated player's pose for one frame, taken from the run by `stand_in`; yaw is in degrees.
struct StandIn {
    Float3 feet{};
    Float3 eye{};
    float yaw = 0;
};

// The simulated player after the last stepped tick: on its recorded path when it has one, else on the spawn.
std::optional<StandIn> stand_in(const sim::run::Run& run)
{
    // `state.tick` is one past the last stepped tick. At 0 nothing has been stepped, and
    // subtracting would wrap the unsigned value round to a huge tick.
    const std::uint64_t k = run.state.tick > 0 ? run.state.tick - 1 : 0;
    const auto feet = sim::run::player_feet(run, k);
    const auto eye = sim::run::player_eye(run, k);
    if (!feet || !eye)
        return std::nullopt;
    float yaw = run.spawn_pose ? run.spawn_pose->yaw : 0;
    if (run.player_path) {
        // Path time in seconds at 64 ticks per second, counted from the end of the countdown. Both
        // sides become doubles before the subtraction because the result is negative during the
        // countdown: tick 96 with 128 countdown ticks gives -0.5, tick 192 gives 1.
        const double t = (static_cast<double>(k) - static_cast<double>(run.countdown_ticks)) / 64;
        yaw = sim::run::sample_path(*run.player_path, t).yaw;
    }
    return StandIn{*feet, *eye, yaw};
}

Float3 along(const Float3& from, float yaw_degrees, float length)
{
    // Yaw turns in the horizontal plane and the height is kept, so the direction line stays level:
    // yaw 90 and length 40 move the point 40 units along y.
    const double a = yaw_degrees * degrees;
    return {static_cast<float>(from[0] + length * std::cos(a)), static_cast<float>(from[1] + length * std::sin(a)),
            from[2]};
}

void draw_stand_in(const StandIn& player, const overlay::ViewPainter& view)
{
    const std::uint32_t blue = stored(82, 194, 255);
    view.ring(player.feet, 16, 20, blue, 2);
    view.segment(player.feet, player.eye, blue, 2);
    view.segment(player.feet, along(player.feet, player.yaw, 40), blue, 2);
    if (const auto at = view.project(raised(player.eye, 14)))
        label(*view.painter(), *at, 11, blue, "you", true);
}

// Through the player's eyes a bot that does not see the player shows only where the player could see it: its eyes,
// or else its middle, in a clear line from the player's eyes.
bool seen_through_the_map(const sim::run::Run& run, const sim::run::BotView& bot, const Float3& bot_eye,
                          const std::optional<StandIn>& player)
{
    // With no sight hierarchy nothing can block a line, so the bot is shown. A bot that sees the
    // player is shown without a test of its own.
    const sim::bvh::Bvh* world = sim::run::sight_hierarchy(run);
    if (!world || bot.sees_player)
        return true;
    // There is no eye to look from, so a bot that doesn't see the player stays hidden.
    if (!player)
        return false;
    const auto point = [](const Float3& p) { return sim::bvh::Vec3{p[0], p[1], p[2]}; };
    // Either clear line is enough: a bot whose head is covered can still show by its middle, 36
    // units above its feet, and the other way round.
    return world->line_clear(point(player->eye), point(bot_eye)) ||
           world->line_clear(point(player->eye), point(raised(bot.position, 36)));
}

// Each living bot gets a ring, an aim line and a label in its state's colour. With `models` the
// upright line and the eye circle are left out and the ring is wider and fainter.
void draw_bots(const preview::Preview& preview, bool models, const std::optional<StandIn>& player,
               const overlay::ViewPainter& view)
{
    const sim::run::Run& run = preview.run;
    for (const sim::run::BotView& bot : run.views) {
        const Float3 feet = bot.position;
        if (bot.phase >= dead_kind) {
            // A dead bot leaves a grey cross for its first 1.5 seconds and nothing after that.
            // This comes before the sight test, so the cross doesn't depend on it.
            if (bot.seconds_in_phase < 1.5) {
                const std::uint32_t grey = stored(94, 94, 94);
                // Lifted 2 units above the feet so that the cross doesn't lie in the floor.
                const float z = feet[2] + 2;
                view.segment({feet[0] - 12, feet[1] - 12, z}, {feet[0] + 12, feet[1] + 12, z}, grey, 2);
                view.segment({feet[0] - 12, feet[1] + 12, z}, {feet[0] + 12, feet[1] - 12, z}, grey, 2);
            }
            continue;
        }
        // The eye height follows the stance, and the sight test, the upright line and the label
        // all build on it.
        const Float3 eye = raised(feet, bot.crouched ? 46.0f : 64.0f);
        if (preview.player_view && !seen_through_the_map(run, bot, eye, player))
            continue;
        const StateLook look = state_look(bot.phase);
        const auto [r, g, b] = look.rgb;
        const std::uint32_t colour = stored(r, g, b);
        if (models) {
            // Premultiplies by hand for the alpha of 204, which is 0.8 of 255: a red of 236
            // becomes 189.
            const auto scaled = [](std::uint8_t c) { return static_cast<std::uint8_t>(std::lround(c * 0.8)); };
            view.ring(feet, 18, 16, stored(scaled(r), scaled(g), scaled(b), 204), 1.5f);
        } else {
            view.ring(feet, 16, 16, colour, 2);
            view.segment(feet, eye, colour, 3);
            if (const auto at = view.project(eye))
                view.painter()->AddCircle(ImVec2((*at)[0], (*at)[1]), 6, colour, 0, 2);
        }
        view.segment(feet, along(feet, bot.aim_yaw, 28), colour, 1.5f);
        // The sight line is left out of the player view, where it would end in the camera itself.
        // Its colour is the fighting red already multiplied by 179/255, which takes 236 to about
        // 165.
        if (bot.sees_player && !preview.player_view && player)
            view.segment(eye, player->eye, stored(165, 64, 69, 179), 1);
        // Only the fighting state shows how long it has lasted; the others show just their word.
        const std::string text =
            bot.phase == 6 ? preview::printed("%s \u00b7 fighting %.1fs", bot.name.c_str(), bot.seconds_in_phase)
                           : bot.name + " \u00b7 " + std::string(look.word);
        if (const auto at = view.project(raised(eye, 16)))
            label(*view.painter(), *at, preview.player_view ? 10 : 11, colour, text, false);
    }
}

// The drill time at which the bomb goes off: its timer after its plant time, but never sooner than 10 s after the
// plant completed.
double explosion_time(const ::arena::Bomb& bomb, double planted_at)
{
    // With a plant time of 5 and a timer of 40 the bomb is due at 45. If the plant completed at 8
    // that stands, since 18 is sooner; if it completed at 38 the result is 48. Missing values
    // count as 0 and 40.
    return std::max(bomb.plant_at.value_or(0) + bomb.timer.value_or(40), planted_at + 10);
}

} // namespace

void draw_preview_targets(const preview::Preview& preview, const overlay::ViewPainter& view)
{
    const sim::run::Run& run = preview.run;
    for (const sim::run::TargetBall& ball : sim::run::target_balls(run)) {
        const auto centre = view.project(ball.centre);
        if (!centre)
            continue;
        // In pixels: the distance on screen from the ball's centre to its top, so nearer balls
        // look larger. It stays 4 when the top doesn't project, and is at least 2 so that a
        // distant ball remains visible.
        float radius = 4;
        if (const auto top = view.project(raised(ball.centre, ball.radius)))
            radius = std::max(std::hypot((*top)[0] - (*centre)[0], (*top)[1] - (*centre)[1]), 2.0f);
        // Orange, kept when the set has no colour, the colour can't be read as hex, or the set
        // index is outside the arena's targets.
        std::uint32_t rgb = 0xff8c00;
        if (run.arena.targets && ball.set_index < run.arena.targets->size())
            if (const auto& text = (*run.arena.targets)[ball.set_index].color)
                rgb = overlay::hex_colour(*text).value_or(rgb);
        const ImVec2 at((*centre)[0], (*centre)[1]);
        view.painter()->AddCircleFilled(at, radius, overlay::straight(overlay::premultiply(rgb, 216)));
        view.painter()->AddCircle(at, radius, stored(255, 255, 255), 0, 1.5f);
    }
}

void draw_preview_bomb(const preview::Preview& preview, const overlay::ViewPainter& view)
{
    const sim::run::Run& run = preview.run;
    // Before the drill starts the bomb is the arena's, waiting for its clock.
    const auto& running = run.state.world.bomb;
    // Points into the run and owns nothing; null when neither the running world nor the arena has
    // a bomb.
    const ::arena::Bomb* bomb = running ? &running->bomb : run.arena.bomb ? &*run.arena.bomb : nullptr;
    if (!bomb)
        return;
    const Float3 at{static_cast<float>(bomb->at.x), static_cast<float>(bomb->at.y), static_cast<float>(bomb->at.z)};
    const std::uint32_t red = stored(255, 64, 48);
    view.ring(raised(at, 1), 14, 24, red, 2.5f);
    std::string text = "C4 exploded";
    // `running` is tested first because it may be empty; a bomb that isn't running yet always gets
    // the countdown.
    if (!running || running->phase != sim::BombPhase::exploded) {
        const double now = running ? run.state.world.drill_time() : 0;
        // Before the drill starts both the clock and the plant time are 0, so a plant time of 3
        // and a timer of 40 show 43.0s. Below, the time left is held at 0 so that it never shows
        // as negative.
        const double left = explosion_time(*bomb, running ? running->plant_time : 0) - now;
        text = preview::printed("C4 %.1fs", std::max(0.0, left));
    }
    if (const auto point = view.project(raised(at, 24)))
        label(*view.painter(), *point, 12, red, text, false);
}

void preview_marks(const App& app, const dock::Rect& central)
{
    if (!app.run_preview.preview)
        return;
    const preview::Preview& preview = *app.run_preview.preview;
    const sim::run::Run& run = preview.run;
    ImGui::SetNextWindowPos(ImVec2(central.min_x, central.min_y));
    // At least one pixel each way, because ImGui takes a size of 0 on an axis as a request to fit
    // the content.
    ImGui::SetNextWindowSize(ImVec2(std::max(central.width(), 1.0f), std::max(central.height(), 1.0f)));
    constexpr ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoInputs |
                                       ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoSavedSettings |
                                       ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav;
    if (ImGui::Begin("preview_view", nullptr, flags)) {
        ImDrawList* painter = ImGui::GetWindowDrawList();
        // Passing false replaces the window's own clip rectangle instead of intersecting with it,
        // so marks can reach the view's edges. It needs the matching pop below.
        painter->PushClipRect(ImVec2(central.min_x, central.min_y), ImVec2(central.max_x, central.max_y), false);
        const overlay::ViewPainter view(app.camera, central.min_x, central.min_y, painter);
        const std::optional<StandIn> player = stand_in(run);
        if (player && !preview.player_view)
            draw_stand_in(*player, view);
        // The lighter marks are used only when models are switched on and their poses are
        // completely loaded; until then the bots keep their line figures.
        const bool models = app.settings.bot_models && app.game_files.character_poses &&
                            app.game_files.character_poses->complete();
        // Later marks cover earlier ones: bots, then targets, then the bomb, with the crosshair
        // and the texts on top.
        draw_bots(preview, models, player, view);
        draw_preview_targets(preview, view);
        draw_preview_bomb(preview, view);

        const float cx = (central.min_x + central.max_x) / 2, cy = (central.min_y + central.max_y) / 2;
        if (preview.player_view) {
            const std::uint32_t green = stored(96, 255, 96);
            // Four arms of 6 pixels that leave a gap of 3 on each side of the centre, so the aimed
            // point stays visible.
            painter->AddLine(ImVec2(cx - 9, cy), ImVec2(cx - 3, cy), green, 1.5f);
            painter->AddLine(ImVec2(cx + 3, cy), ImVec2(cx + 9, cy), green, 1.5f);
            painter->AddLine(ImVec2(cx, cy - 9), ImVec2(cx, cy - 3), green, 1.5f);
            painter->AddLine(ImVec2(cx, cy + 3), ImVec2(cx, cy + 9), green, 1.5f);
        }
        if (const auto banner = preview::outcome_banner(run)) {
            const auto& c = banner->colour;
            boxed_text(*painter, ImVec2(cx, central.min_y + 48), 18, stored(c[0], c[1], c[2]), stored(13, 13, 13, 208),
                       6, ImVec2(12, 6), banner->text);
            // Text drawn straight into the draw list doesn't reach ImGui's log, so the banner is
            // written there separately.
            ImGui::LogText("%s\n", banner->text.c_str());
        }
        // Placed above the centre by 18% of the view's height, 180 pixels in a view 1000 high,
        // which keeps it off the crosshair.
        if (const auto& message = run.state.world.message)
            boxed_text(*painter, ImVec2(cx, cy - 0.18f * central.height()), 20, stored(255, 255, 255),
                       stored(0, 0, 0, 140), 4, ImVec2(10, 5), message->text);
        painter->PopClipRect();
    }
    // ImGui needs `End` for every `Begin`, even when `Begin` returned false.
    ImGui::End();
}

} // namespace editor::app
