/*
 * Draws what the bots do at the playhead over the 3D view, reading the arena, selection and
 * timeline through a const app. One loop goes over the bots, and each later part of its body needs
 * more than the one before: the ring a pose, the name plate also a timeline, a track and a living
 * bot, the tracer a recent shot. Alive, health and shot values hold from one key to the next and
 * come from last_at, while place and view angles come from botview and the recording.
 */
#include "tolvo-editor/world/playhead_overlay.h"

#include "tolvo-editor/app/app.h"
#include "tolvo-editor/botview/bot_view.h"
#include "tolvo-editor/document/labels.h"
#include "tolvo-editor/world/overlay.h"
#include "cs2-render/sim/compile/bot_attributes.h"
#include "cs2-render/sim/json/access.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace editor::overlay {

namespace {

constexpr double degrees = std::numbers::pi / 180;

std::uint32_t rgba(int r, int g, int b, int a) { return IM_COL32(r, g, b, a); }

// The scan runs to the end, so it returns the last match in list order, which is the latest key
// only if the keys are sorted by time. With keys at 1, 2 and 3 and t = 2.5 it returns the key at
// 2. The result points into `keys`, so it must not outlive that vector, and it is null before the
// first key.
template <typename Key> const Key* last_at(const std::vector<Key>& keys, double t)
{
    const Key* found = nullptr;
    // The tolerance lets a key count as reached when rounding leaves the playhead a hair short of
    // it.
    for (const Key& key : keys)
        if (key.t <= t + 0.000000001)
            found = &key;
    return found;
}

// Whether the bot is alive at `t`: the last Alive key at or before it, alive before the first one.
bool alive_at(const botview::Timeline& timeline, double t)
{
    const auto* key = last_at(timeline.alive, t);
    return !key || key->v;
}

// How far crouched at `t`: the state of the frame at `t`, blended in over 0.2 s after it began.
double crouch_amount(const botview::Track& track, double t)
{
    if (track.frames.empty())
        return 0;
    const auto n = static_cast<long long>(track.frames.size());
    // Clamped at both ends, so a time before the recording reads its first frame and a time past
    // it the last.
    const long long i = std::clamp<long long>(static_cast<long long>(std::floor(t * track.rate)), 0, n - 1);
    const bool crouched = track.frames[i].d;
    // Walks back to the first frame of the unbroken run with the same state, since the blend is
    // timed from there.
    long long j = i;
    while (j > 0 && track.frames[j - 1].d == crouched)
        --j;
    // At 64 frames per second, with crouching begun at frame 64 and t = 1.1, i is 70 and j is 64,
    // so b is (1.1 - 1) / 0.2 = 0.5.
    const double b = std::clamp((t - j / track.rate) / 0.2, 0.0, 1.0);
    return crouched ? b : 1 - b;
}

// The plate is laid out in screen pixels around the projected anchor, so its size does not change
// with distance. An anchor that does not project draws nothing.
void name_label(const ViewPainter& view, const std::string& name, std::uint32_t team, Float3 anchor, double health)
{
    const auto s = view.project(anchor);
    if (!s)
        return;
    ImDrawList& painter = *view.painter();
    ImFont* font = ImGui::GetFont();
    const float tw = font->CalcTextSizeA(12, 1e9f, 0, name.c_str()).x;
    // A short name still gets a bar 36 wide. A name 50 wide makes h 30, so the plate is 60 wide
    // with a margin of 5 on each side.
    const float w = std::max(tw, 36.0f);
    const float h = (w + 10) / 2;
    const float x = (*s)[0];
    const float y = (*s)[1];
    painter.AddRectFilled(ImVec2(x - h, y - 10), ImVec2(x + h, y + 10), rgba(0, 0, 0, 150), 3);
    painter.AddText(font, 12, ImVec2(x - tw / 2, y - 9), team, name.c_str());
    // Health outside 0 to 100 is clamped, so the bar never leaves the plate; with w = 50, a health
    // of 40 fills 20 pixels.
    const float filled = w * static_cast<float>(std::clamp(health / 100, 0.0, 1.0));
    painter.AddRectFilled(ImVec2(x - h + 5, y + 6), ImVec2(x - h + 5 + filled, y + 8), health_colour(health));
}

} // namespace

std::uint32_t health_colour(double health)
{
    if (health > 50)
        return rgba(92, 214, 122, 255);
    if (health > 20)
        return rgba(255, 200, 61, 255);
    return rgba(255, 77, 77, 255);
}

float tracer_fade(double since)
{
    if (since < 0 || since > 0.07)
        return 0;
    // Halfway, at 0.035 s, this gives 0.5. From 0.056 s on the floor holds it at 0.2 until the cut
    // to 0, which the caller takes as no tracer.
    return std::clamp(static_cast<float>(1 - since / 0.07), 0.2f, 1.0f);
}

void draw_bots_at_playhead(const app::App& app, const ViewPainter& view)
{
    const auto bots = render::json::array_at_path(app.document.arena, "Bots");
    const double t = app.timeline.playhead;
    // The selected index means a bot only together with this kind; without the check, another kind
    // of object with the same index would highlight a bot.
    const bool selected_bot = app.document.selection.kind == ObjectKind::Bot;
    for (std::size_t b = 0; b < bots.size(); ++b) {
        const bool selected = selected_bot && app.document.selection.index == b;
        const auto pose = botview::pose_at_playhead(app, b);
        // Where each bot stands at the playhead, while the timeline shows it.
        if (app.settings.timeline_open && pose) {
            const std::uint32_t colour = selected ? rgba(229, 180, 55, 229) : rgba(229, 229, 229, 229);
            const Float3 at{pose->x, pose->y, pose->z + 2};
            view.ring(at, 18, 24, colour, 2.0f);
            view.segment(at, {at[0] + 26 * static_cast<float>(std::cos(pose->yaw * degrees)),
                              at[1] + 26 * static_cast<float>(std::sin(pose->yaw * degrees)), at[2]},
                         colour, 2.0f);
        }
        // The selected bot's position keys, where they stand in the world.
        if (selected)
            if (const auto timeline = botview::variant_timeline(app, b))
                for (std::size_t k = 0; k < timeline->pos.size(); ++k) {
                    const auto& key = timeline->pos[k];
                    const auto s = view.project({static_cast<float>(key.v.x), static_cast<float>(key.v.y),
                                                 static_cast<float>(key.v.z)});
                    // A key that does not project is left out alone; the keys after it are still
                    // drawn.
                    if (!s)
                        continue;
                    const bool picked = app.timeline.selected_key == timeline_ui::KeyRef{b, k, 0};
                    const float h = picked ? 8 : 6;
                    const std::uint32_t fill = picked ? rgba(255, 200, 61, 255) : rgba(46, 168, 230, 255);
                    const ImVec2 c((*s)[0], (*s)[1]);
                    // The corners go round the diamond clockwise from the top. The fill and the
                    // closed outline both need them in order round the shape, and ImGui's smoothed
                    // edges rely on the clockwise direction.
                    const ImVec2 corners[4] = {{c.x, c.y - h}, {c.x + h, c.y}, {c.x, c.y + h}, {c.x - h, c.y}};
                    view.painter()->AddConvexPolyFilled(corners, 4, fill);
                    view.painter()->AddPolyline(corners, 4, rgba(0, 0, 0, 160), ImDrawFlags_Closed, 1.5f);
                    if (key.smooth.value_or(false))
                        view.painter()->AddCircle(c, h + 4, fill, 0, 1.0f);
                }
        // The name, health and shots of a bot that plays keys, at the playhead.
        const auto timeline = botview::variant_timeline(app, b);
        const auto track = botview::shown_track(app, b);
        // A dead bot stops here, after its ring and key markers are drawn. The timeline panel need
        // not be open for what follows.
        if (!timeline || !track || !pose || !alive_at(*timeline, t))
            continue;
        const std::uint32_t team =
            sim::compile::bot_team(bots[b]) == "CT" ? rgba(0x6a, 0xa6, 0xe8, 255) : rgba(0xe0, 0xb1, 0x4a, 255);
        // Null before the first health key, and the bar then stands at 100.
        const auto* health = last_at(timeline->health, t);
        name_label(view, labels::describe_object(ObjectKind::Bot, bots[b], b), team, {pose->x, pose->y, pose->z + 84},
                   health ? health->v : 100);
        const auto* shot = last_at(timeline->fire, t);
        const float fade = shot ? tracer_fade(t - shot->t) : 0;
        // Covers both no shot yet and a shot whose tracer has run out. Each new shot starts the
        // fade again, because last_at returns the newest.
        if (fade <= 0)
            continue;
        const auto sample = sim::timeline::sample_recording(*track, t);
        const double pitch = sample ? sample->pitch * degrees : 0;
        const double yaw = pose->yaw * degrees;
        // The eye is 64 above the bot's position when standing and 46 when fully crouched; half
        // crouched gives 55.
        const Float3 eye{pose->x, pose->y, pose->z + static_cast<float>(64 - 18 * crouch_amount(*track, t))};
        // A unit vector, so the distances below are world units. Positive pitch looks down, hence
        // the minus: a pitch of 30 degrees gives z = -0.5.
        const Float3 d{static_cast<float>(std::cos(pitch) * std::cos(yaw)),
                       static_cast<float>(std::cos(pitch) * std::sin(yaw)), static_cast<float>(-std::sin(pitch))};
        const auto along = [&](float distance) {
            return Float3{eye[0] + distance * d[0], eye[1] + distance * d[1], eye[2] + distance * d[2]};
        };
        // Without the map's sight structure here the tracer runs its full length.
        const auto alpha = static_cast<int>(fade * 255);
        // A fade of 0.5 gives an alpha of 127 and, below, a flash of radius 2.5.
        view.segment(along(20), along(3000), rgba(255, 233, 160, alpha), 1.5f);
        if (const auto flash = view.project(along(24)))
            view.painter()->AddCircleFilled(ImVec2((*flash)[0], (*flash)[1]), 1 + 3 * fade, rgba(255, 210, 122, alpha));
    }
}

} // namespace editor::overlay
