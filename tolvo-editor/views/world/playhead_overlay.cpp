#include "tolvo-editor/views/world/playhead_overlay.h"

#include "tolvo-editor/views/world/view_state.h"
#include "tolvo-editor/views/world/world_inputs.h"
#include "tolvo-editor/views/botview/bot_view.h"
#include "tolvo-editor/document/labels.h"
#include "tolvo-editor/views/world/overlay.h"
#include "tolvo-editor/views/world/overlay_shapes.h"
#include "sim/compile/bot_attributes.h"
#include "sim/timeline/frames.h"
#include "arena-format/json/access.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace editor::overlay {

namespace {

constexpr double degrees = std::numbers::pi / 180;

std::uint32_t rgba(int r, int g, int b, int a) { return IM_COL32(r, g, b, a); }

template <typename Key> const Key* last_at(const std::vector<Key>& keys, double t)
{
    const Key* found = nullptr;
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
    const long long i = std::clamp<long long>(static_cast<long long>(std::floor(t * track.rate)), 0, n - 1);
    const bool crouched = track.frames[i].d;
    long long j = i;
    while (j > 0 && track.frames[j - 1].d == crouched)
        --j;
    const double b = std::clamp((t - j / track.rate) / 0.2, 0.0, 1.0);
    return crouched ? b : 1 - b;
}

void name_label(const ViewPainter& view, const std::string& name, std::uint32_t team, Float3 anchor, double health)
{
    const auto s = view.project(anchor);
    if (!s)
        return;
    ImDrawList& painter = *view.painter();
    ImFont* font = ImGui::GetFont();
    const float tw = font->CalcTextSizeA(12, 1e9f, 0, name.c_str()).x;
    const float w = std::max(tw, 36.0f);
    const float h = (w + 10) / 2;
    const float x = (*s)[0];
    const float y = (*s)[1];
    painter.AddRectFilled(ImVec2(x - h, y - 10), ImVec2(x + h, y + 10), rgba(0, 0, 0, 150), 3);
    painter.AddText(font, 12, ImVec2(x - tw / 2, y - 9), team, name.c_str());
    const float filled = w * static_cast<float>(std::clamp(health / 100, 0.0, 1.0));
    painter.AddRectFilled(ImVec2(x - h + 5, y + 6), ImVec2(x - h + 5 + filled, y + 8), health_colour(health));
}

// A sphere of wire: three rings across it and two upright circles.
void wire_sphere(const ViewPainter& view, const std::array<double, 3>& c, float radius, std::uint32_t colour)
{
    const Float3 centre{static_cast<float>(c[0]), static_cast<float>(c[1]), static_cast<float>(c[2])};
    view.ring(centre, radius, 28, colour, 1.2f);
    for (float lift : {-0.5f, 0.5f})
        view.ring({centre[0], centre[1], centre[2] + lift * radius}, radius * 0.866f, 28, colour, 1.0f);
    for (int axis = 0; axis < 2; ++axis) {
        std::vector<Float3> points;
        for (int i = 0; i <= 28; ++i) {
            const double a = i * 2 * std::numbers::pi / 28;
            const float across = radius * static_cast<float>(std::cos(a));
            const float up = radius * static_cast<float>(std::sin(a));
            points.push_back(axis == 0 ? Float3{centre[0] + across, centre[1], centre[2] + up}
                                       : Float3{centre[0], centre[1] + across, centre[2] + up});
        }
        view.polyline(points, colour, 1.0f);
    }
}

std::uint32_t faded(int r, int g, int b, double alpha)
{
    const int a = std::clamp(static_cast<int>(alpha), 0, 255);
    return straight(premultiply((static_cast<std::uint32_t>(r) << 16) | (g << 8) | b, static_cast<std::uint8_t>(a)));
}

// A bot's grenades at `t`: in flight with a short trail, then their bursts, fires and smokes.
void draw_throws(const ViewPainter& view, const botview::Timeline& timeline, double t, std::uint32_t team)
{
    for (const ::arena::ThrowKey& key : timeline.throws) {
        if (key.t > t)
            continue;
        const bool has_path = key.path && !key.path->empty();
        const double p = pop_time(key);
        const double end = std::max(key.end.value_or(0), p);
        const bool grace = key.det.value_or(0) > 0 || !has_path;
        if (t > end + (grace ? 0.4 : 0))
            continue;
        if (t <= p && has_path) {
            std::vector<Float3> trail;
            for (const auto& point : *key.path)
                if (point[0] >= t - 0.6 && point[0] <= t)
                    trail.push_back({static_cast<float>(point[1]), static_cast<float>(point[2]), static_cast<float>(point[3])});
            if (const auto at = throw_position(*key.path, t)) {
                trail.push_back({static_cast<float>((*at)[0]), static_cast<float>((*at)[1]), static_cast<float>((*at)[2])});
                if (const auto s = view.project(trail.back()))
                    view.painter()->AddCircleFilled(ImVec2((*s)[0], (*s)[1]), 3.5f, team);
            }
            view.polyline(trail, rgba(140, 140, 140, 140), 1.5f);
            continue;
        }
        const double age = t - p;
        const double left = end - t;
        const auto place = has_path ? throw_position(*key.path, p) : std::nullopt;
        if (!place)
            continue;
        const std::string& item = key.item;
        if ((item == "weapon_flashbang" || item == "weapon_decoy" || item == "weapon_hegrenade") && age >= 0 && age < 0.35) {
            const double f = age / 0.35;
            const bool he = item == "weapon_hegrenade";
            wire_sphere(view, *place, static_cast<float>(20 + 160 * f),
                        faded(he ? 0xff : 0xff, he ? 0x5a : 0xff, he ? 0x3a : 0xff, (1 - f) * 0.8 * 255));
        } else if ((item == "weapon_molotov" || item == "weapon_incgrenade") && left > 0) {
            for (int k = 0; k < 3; ++k)
                view.ring({static_cast<float>((*place)[0]), static_cast<float>((*place)[1]), static_cast<float>((*place)[2] + 2)},
                          40.0f * (k + 1), 28, faded(0xff, 0x7a, 0x1a, (0.8 - 0.2 * k) * 255), 2.0f);
        } else if (item == "weapon_smokegrenade" && left > -0.4) {
            const double s = std::min(std::max(age, 0.15), 1.0);
            const double alpha = std::max(std::min(std::max(left / 2, 0.0), 1.0), 0.1) * 0.55 * 255;
            wire_sphere(view, {(*place)[0], (*place)[1], (*place)[2] + 60 * s}, static_cast<float>(140 * s),
                        faded(216, 221, 227, alpha));
        }
    }
}

} // namespace

std::optional<std::array<double, 3>> throw_position(const std::vector<std::array<double, 4>>& path, double t)
{
    if (path.empty())
        return std::nullopt;
    // A flight point is (time, x, y, z): its height rides as the timed point's value.
    std::vector<sim::timeline::TimedPoint> points;
    points.reserve(path.size());
    for (const auto& [time, x, y, z] : path)
        points.push_back({time, x, y, z});
    const sim::timeline::TimedPointSample at = sim::timeline::sample_timed_points(points, t);
    return std::array<double, 3>{at.x, at.y, at.value};
}

double pop_time(const ::arena::ThrowKey& key)
{
    if (key.det.value_or(0) > 0)
        return *key.det;
    if (key.path && !key.path->empty())
        return key.path->back()[0];
    return key.t;
}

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
    return std::clamp(static_cast<float>(1 - since / 0.07), 0.2f, 1.0f);
}

void draw_view_cone(const view::WorldInputs& in, const ViewPainter& view)
{
    if (in.document.selection.kind != ObjectKind::Bot)
        return;
    const auto bots = ::arena::json::array_at_path(in.document.arena, "Bots");
    const std::size_t b = in.document.selection.index;
    if (b >= bots.size())
        return;
    std::optional<Float3> apex;
    double yaw = 0;
    const auto pose = in.settings.timeline_open ? botview::pose_at_playhead(in.motions(), b, in.timeline.playhead)
                                                : std::nullopt;
    if (pose) {
        apex = Float3{pose->x, pose->y, pose->z + 3};
        yaw = pose->yaw;
    } else if (const auto pos = ::arena::json::xyz_field(bots[b], "Pos")) {
        apex = Float3{static_cast<float>(pos->x), static_cast<float>(pos->y), static_cast<float>(pos->z + 3)};
        yaw = ::arena::json::number_field(bots[b], "Yaw").value_or(0);
    }
    if (!apex)
        return;
    const std::vector<Float3> arc = arc_points(*apex, yaw, 60, 140, 0, 16);
    const std::uint32_t colour = rgba(140, 115, 67, 140);
    view.segment(*apex, arc.front(), colour, 1.2f);
    view.segment(*apex, arc.back(), colour, 1.2f);
    view.polyline(arc, colour, 1.2f);
}

void draw_bots_at_playhead(const view::WorldInputs& in, const ViewPainter& view)
{
    const auto bots = ::arena::json::array_at_path(in.document.arena, "Bots");
    const double t = in.timeline.playhead;
    const bool selected_bot = in.document.selection.kind == ObjectKind::Bot;
    for (std::size_t b = 0; b < bots.size(); ++b) {
        const bool selected = selected_bot && in.document.selection.index == b;
        const auto pose = botview::pose_at_playhead(in.motions(), b, in.timeline.playhead);
        // Where each bot stands at the playhead, while the timeline shows it.
        if (in.settings.timeline_open && pose) {
            const std::uint32_t colour = selected ? rgba(229, 180, 55, 229) : rgba(229, 229, 229, 229);
            const Float3 at{pose->x, pose->y, pose->z + 2};
            view.ring(at, 18, 24, colour, 2.0f);
            view.segment(at, {at[0] + 26 * static_cast<float>(std::cos(pose->yaw * degrees)),
                              at[1] + 26 * static_cast<float>(std::sin(pose->yaw * degrees)), at[2]},
                         colour, 2.0f);
        }
        // The selected bot's position keys, where they stand in the world.
        if (selected)
            if (const auto timeline = botview::variant_timeline(in.motions(), b))
                for (std::size_t k = 0; k < timeline->pos.size(); ++k) {
                    const auto& key = timeline->pos[k];
                    const auto s = view.project({static_cast<float>(key.v.x), static_cast<float>(key.v.y),
                                                 static_cast<float>(key.v.z)});
                    if (!s)
                        continue;
                    const bool picked = in.timeline.selected_key == timeline_ui::KeyRef{b, k, 0};
                    const float h = picked ? 8 : 6;
                    const std::uint32_t fill = picked ? rgba(255, 200, 61, 255) : rgba(46, 168, 230, 255);
                    const ImVec2 c((*s)[0], (*s)[1]);
                    const ImVec2 corners[4] = {{c.x, c.y - h}, {c.x + h, c.y}, {c.x, c.y + h}, {c.x - h, c.y}};
                    view.painter()->AddConvexPolyFilled(corners, 4, fill);
                    view.painter()->AddPolyline(corners, 4, rgba(0, 0, 0, 160), ImDrawFlags_Closed, 1.5f);
                    if (key.smooth.value_or(false))
                        view.painter()->AddCircle(c, h + 4, fill, 0, 1.0f);
                }
        // The name, health and shots of a bot that plays keys, at the playhead; its grenades whatever it does.
        const auto timeline = botview::variant_timeline(in.motions(), b);
        const auto track = botview::shown_track(in.motions(), b);
        const std::uint32_t team =
            sim::compile::bot_team(bots[b]) == "CT" ? rgba(0x6a, 0xa6, 0xe8, 255) : rgba(0xe0, 0xb1, 0x4a, 255);
        if (timeline)
            draw_throws(view, *timeline, t, team);
        if (!timeline || !track || !pose || !alive_at(*timeline, t))
            continue;
        const auto* health = last_at(timeline->health, t);
        name_label(view, labels::describe_object(ObjectKind::Bot, bots[b], b), team, {pose->x, pose->y, pose->z + 84},
                   health ? health->v : 100);
        const auto* shot = last_at(timeline->fire, t);
        const float fade = shot ? tracer_fade(t - shot->t) : 0;
        if (fade <= 0)
            continue;
        const auto sample = sim::timeline::sample_recording(*track, t);
        const double pitch = sample ? sample->pitch * degrees : 0;
        const double yaw = pose->yaw * degrees;
        const Float3 eye{pose->x, pose->y, pose->z + static_cast<float>(64 - 18 * crouch_amount(*track, t))};
        const Float3 d{static_cast<float>(std::cos(pitch) * std::cos(yaw)),
                       static_cast<float>(std::cos(pitch) * std::sin(yaw)), static_cast<float>(-std::sin(pitch))};
        const auto along = [&](float distance) {
            return Float3{eye[0] + distance * d[0], eye[1] + distance * d[1], eye[2] + distance * d[2]};
        };
        // Without the map's sight structure here the tracer runs its full length.
        const auto alpha = static_cast<int>(fade * 255);
        view.segment(along(20), along(3000), rgba(255, 233, 160, alpha), 1.5f);
        if (const auto flash = view.project(along(24)))
            view.painter()->AddCircleFilled(ImVec2((*flash)[0], (*flash)[1]), 1 + 3 * fade, rgba(255, 210, 122, alpha));
    }
}

} // namespace editor::overlay
