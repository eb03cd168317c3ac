#include "tolvo-editor/views/world/playhead_overlay.h"

#include "tolvo-editor/gui/shown_text.h"
#include "tolvo-editor/views/world/view_state.h"
#include "tolvo-editor/views/world/world_inputs.h"
#include "tolvo-editor/views/botview/bot_view.h"
#include "tolvo-editor/document/labels.h"
#include "tolvo-editor/document/objects/bot.h"
#include "tolvo-editor/document/objects/variant.h"
#include "tolvo-editor/views/world/overlay.h"
#include "tolvo-editor/views/world/overlay_paths.h"
#include "tolvo-editor/views/world/overlay_shapes.h"
#include "tolvo-editor/views/world/sight_trace.h"
#include "tolvo-editor/gui/atlas_boxes.h"
#include "tolvo-editor/document/arena_edit.h"
#include "tolvo-editor/document/derived_rebuild.h"
#include "tolvo-editor/services/play/game.h"
#include "sim/compile/bot_attributes.h"
#include "sim/timeline/frames.h"
#include "arena-format/json/access.h"

#include "base/stamp.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <limits>
#include <numbers>
#include <span>
#include <string>

namespace editor::overlay {

namespace {

constexpr double degrees = std::numbers::pi / 180;

// A colour of the overlay's table, given as its premultiplied bytes.
std::uint32_t rgba(int r, int g, int b, int a)
{
    return straight({static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b),
                     static_cast<std::uint8_t>(a)});
}

Float3 f3(const std::array<double, 3>& p)
{
    return {static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2])};
}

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

// How far ahead of the eye a bot's name is shown: farther, its 12-point label covers the bot it names and, with
// thousands of bots, every other; and each label is text laid out again every frame.
constexpr float label_depth = 4000;
// The widest name label drawn, in screen points, for culling before the name is written.
constexpr float widest_label = 320;

// Whether a label at `anchor` could show: near enough, and its widest box not wholly off the view.
bool label_seen(const ViewPainter& view, Float3 anchor)
{
    if (!view.within(anchor, label_depth))
        return false;
    const auto s = view.project(anchor);
    return s && !view.unseen({(*s)[0] - widest_label / 2, (*s)[1] - 12}, {(*s)[0] + widest_label / 2, (*s)[1] + 12});
}

void name_label(const ViewPainter& view, const std::string& name, std::uint32_t team, Float3 anchor, double health)
{
    const auto s = view.project(anchor);
    if (!s)
        return;
    ImDrawList& painter = *view.painter();
    ImFont* font = ImGui::GetFont();
    const std::string shown = gui::shown_text(name);
    const float tw = font->CalcTextSizeA(12, 1e9f, 0, shown.c_str()).x;
    const float w = std::max(tw, 36.0f);
    const float h = (w + 10) / 2;
    const float x = (*s)[0];
    const float y = (*s)[1];
    if (view.unseen({x - h - 2, y - 12}, {x + h + 2, y + 12}))
        return;
    gui::add_rounded_box(painter, ImVec2(x - h, y - 10), ImVec2(x + h, y + 10), 3, rgba(0, 0, 0, 150));
    painter.AddText(font, 12, ImVec2(x - tw / 2, y - 9), team, shown.c_str());
    const float filled = w * static_cast<float>(std::clamp(health / 100, 0.0, 1.0));
    painter.AddRectFilled(ImVec2(x - h + 5, y + 6), ImVec2(x - h + 5 + filled, y + 8), health_colour(health));
}

// An RGB colour at an alpha worked out in floating point: clamped to 0 .. 255 and cut to a whole number.
std::uint32_t faded(int r, int g, int b, double alpha)
{
    const int a = static_cast<int>(std::clamp(alpha, 0.0, 255.0));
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
            const auto at = throw_position(*key.path, t);
            if (at)
                trail.push_back(f3(*at));
            view.polyline(trail, rgba(140, 140, 140, 140), 1.5f);
            // The grenade itself lies over its trail.
            if (const auto s = at ? view.project(f3(*at)) : std::nullopt; s && view.painter())
                view.painter()->AddCircleFilled(ImVec2((*s)[0], (*s)[1]), 3.5f, team);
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
            draw_wire_sphere(view, f3(*place), static_cast<float>(20 + 160 * f),
                        faded(he ? 0xff : 0xff, he ? 0x5a : 0xff, he ? 0x3a : 0xff, (1 - f) * 0.8 * 255));
        } else if ((item == "weapon_molotov" || item == "weapon_incgrenade") && left > 0) {
            for (int k = 0; k < 3; ++k)
                view.ring({static_cast<float>((*place)[0]), static_cast<float>((*place)[1]), static_cast<float>((*place)[2] + 2)},
                          40.0f * (k + 1), 28, faded(0xff, 0x7a, 0x1a, (0.8 - 0.2 * k) * 255), 2.0f);
        } else if (item == "weapon_smokegrenade" && left > -0.4) {
            const double s = std::min(std::max(age, 0.15), 1.0);
            const double alpha = std::max(std::min(std::max(left / 2, 0.0), 1.0), 0.1) * 0.55 * 255;
            draw_wire_sphere(view, f3({(*place)[0], (*place)[1], (*place)[2] + 60 * s}), static_cast<float>(140 * s),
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
    // A shot keyed a hair after the playhead still counts as now (the keys are read with a 1e-9 s slack).
    if (!(since <= 0.07))
        return 0;
    return std::clamp(static_cast<float>(1 - since / 0.07), 0.2f, 1.0f);
}

namespace {

using base::json::Value;
namespace json = ::arena::json;

bool bot_selected(const view::WorldInputs& in, std::size_t b)
{
    return in.document.selection.kind == ObjectKind::Bot && in.document.selection.index == b;
}

std::vector<PathSample> track_samples(const botview::Track& track)
{
    std::vector<PathSample> samples;
    samples.reserve(track.frames.size());
    for (const auto& frame : track.frames)
        samples.push_back({frame.x, frame.y, frame.z, frame.yaw, frame.a, frame.d});
    return samples;
}

Float3 lifted(const sim::timeline::RecordedFrame& frame, float up) { return {frame.x, frame.y, frame.z + up}; }

// The shown path cut into runs of one segment mark, each joined to the next run's first sample; marked runs are
// dashed, and the others are drawn only for the picked bot.
void draw_segment_marks(const ViewPainter& view, const botview::Track& track, bool selected)
{
    const auto& frames = track.frames;
    for (std::size_t i = 0; i < frames.size();) {
        std::size_t j = i + 1;
        while (j < frames.size() && frames[j].i == frames[i].i)
            ++j;
        std::vector<Float3> run;
        for (std::size_t k = i; k < std::min(j + 1, frames.size()); ++k)
            run.push_back(lifted(frames[k], 6));
        if (frames[i].i) {
            for (std::size_t k = 1; k < run.size(); ++k)
                view.dashed_segment(run[k - 1], run[k], rgba(229, 229, 229, 229), 1.5f);
        } else if (selected) {
            view.polyline(run, rgba(204, 85, 85, 204), 1.0f);
        }
        i = j;
    }
}

// The picked bot's start randomness about the start of its shown path: the offset it may start at, the largest
// offset beyond it, and how far back along the path it may reach.
void draw_randomness(const ViewPainter& view, const Value& bot, const botview::Track& track)
{
    const arena::RandomnessRef randomness = arena::BotRef(bot).randomness();
    if (!randomness.value() || !randomness.value()->get_if<base::json::Object>())
        return;
    const double offset = randomness.spread(arena::Spread::Offset);
    const bool has_max = randomness.has_offset_max();
    const double offset_max = randomness.offset_max().value_or(0);
    const double r = has_max ? std::min(offset, offset_max) : offset;
    const auto& first = track.frames.front();
    const auto& last = track.frames.back();
    const Float3 centre{first.x, first.y, first.z + 1.5f};
    if (r > 0) {
        view.ring(centre, static_cast<float>(r), 40, rgba(128, 194, 229, 229), 1.5f);
        if (offset_max > r + 0.000001)
            view.ring(centre, static_cast<float>(offset_max), 40, rgba(153, 64, 64, 153), 1.0f);
    }
    const double reach = randomness.spread(arena::Spread::Reach);
    if (reach > 0) {
        auto toward = [&](float a, float b) { return static_cast<float>(a + reach * (b - a)); };
        const Float3 back{toward(last.x, first.x), toward(last.y, first.y), toward(last.z, first.z) + 3};
        view.dashed_segment(lifted(last, 3), back, rgba(242, 214, 73, 242), 4.0f);
    }
}

// Each variant's path: the shown one (`shown`, the bot's as botview::shown_motion reads it) in full, the others faint
// for the picked bot only.
void draw_variant_paths(const view::WorldInputs& in, const ViewPainter& view, std::size_t b, const Value& bot,
                        const botview::ShownMotion& shown)
{
    const botview::Motions motions = in.motions();
    const bool selected = bot_selected(in, b);
    for (std::size_t v = 0; v < json::variants_of(bot).size(); ++v) {
        const bool is_shown = shown.variant && *shown.variant == v;
        // The others are read for the picked bot alone, which draws them.
        if (!is_shown && !selected)
            continue;
        const auto track = is_shown ? shown.track : botview::variant_track(motions, b, v);
        if (!track || track->frames.size() < 2)
            continue;
        if (is_shown) {
            if (selected)
                draw_randomness(view, bot, *track);
            const std::vector<PathSample> samples = track_samples(*track);
            draw_motion_path(view, samples, 0xD17BFF, 2.0, track->rate);
            draw_path_events(view, samples);
            draw_segment_marks(view, *track, selected);
        } else if (selected) {
            std::vector<Float3> points;
            for (const auto& frame : track->frames)
                points.push_back(lifted(frame, 2));
            view.polyline(points, rgba(85, 88, 91, 140), 1.2f);
        }
    }
}

// The path an in-game check measured for each bot of the shown layout, while its shown variant is the plan the
// check ran on: grey where it kept to the plan, amber where it strayed more than 8 units; the picked bot's stretches
// off the plan are marked with how far and when.
void draw_measured_paths(const view::WorldInputs& in, const ViewPainter& view)
{
    if (!in.game_link.game || in.game_link.game->check_results.empty())
        return;
    const auto& results = in.game_link.game->check_results;
    const std::string arena_id(json::id_of(in.document.arena));
    const auto bots = editor::view::drawn_bots(in);
    const std::uint32_t off_plan = rgba(255, 200, 60, 255);
    for (std::size_t b = 0; b < bots.size(); ++b) {
        const auto v = botview::shown_variant(in.motions(), b);
        const auto variants = arena::BotRef(bots[b]).variants();
        if (!v || *v >= variants.size() || arena::layout_of(bots[b]) != in.document.layout)
            continue;
        const Value& variant = variants[*v];
        const auto found = results.find(
            {arena_id, std::string(json::id_of(bots[b])), std::string(json::id_of(variant))});
        if (found == results.end() || found->second.fingerprint != play::plan_fingerprint(variant))
            continue;
        const bool selected = bot_selected(in, b);
        const auto& samples = found->second.path.samples; // time, planned x, y, z, measured x, y, z
        for (std::size_t k = 1; k < samples.size(); ++k) {
            const auto& s = samples[k];
            const bool strayed = std::hypot(s[1] - s[4], s[2] - s[5]) > 8;
            const std::uint32_t colour = strayed ? off_plan : selected ? rgba(235, 235, 235, 235) : rgba(150, 150, 150, 150);
            const auto& p = samples[k - 1];
            view.segment({p[4], p[5], p[6] + 4}, {s[4], s[5], s[6] + 4}, colour, selected ? 1.8f : 1.2f);
        }
        if (!selected || !view.painter())
            continue;
        for (const local_server::Deviation& d : local_server::deviations(found->second.path, 8)) {
            const auto at = view.project({d.where[0], d.where[1], d.z + 4});
            if (!at)
                continue;
            const ImVec2 c((*at)[0], (*at)[1]);
            view.painter()->AddCircle(c, 4, off_plan, 0, 1.5f);
            const std::string text = fmt::format("{:.0f} u at {:.2f} s", d.max_off, d.at);
            ImFont* font = ImGui::GetFont();
            const ImVec2 size = font->CalcTextSizeA(11, 1e9f, 0, text.c_str());
            view.painter()->AddText(font, 11, ImVec2(c.x + 6, c.y - 6 - size.y), rgba(255, 224, 144, 255), text.c_str());
        }
    }
}

// The picked bot's position keys where they stand in the world, the picked key larger and yellow.
void draw_position_keys(const view::WorldInputs& in, const ViewPainter& view, std::size_t b)
{
    const auto timeline = botview::variant_timeline(in.motions(), b);
    if (!timeline || !view.painter())
        return;
    for (std::size_t k = 0; k < timeline->pos.size(); ++k) {
        const auto& key = timeline->pos[k];
        const auto s = view.project(
            {static_cast<float>(key.v.x), static_cast<float>(key.v.y), static_cast<float>(key.v.z)});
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
}

// The picked bot's look keys: an arrow along each key's yaw where the path is at its time, and a line to the point
// it aims at.
void draw_look_keys(const view::WorldInputs& in, const ViewPainter& view, std::size_t b, const Value& bot)
{
    const botview::Motions motions = in.motions();
    const auto timeline = botview::variant_timeline(motions, b);
    if (!timeline || !botview::shown_variant(motions, b))
        return;
    const auto track = botview::shown_track(motions, b);
    const auto pos = arena::BotRef(bot).position();
    for (std::size_t k = 0; k < timeline->yaw.size(); ++k) {
        const auto& key = timeline->yaw[k];
        const auto sample = track ? sim::timeline::sample_recording(*track, key.t) : std::nullopt;
        std::optional<std::array<double, 3>> place;
        if (sample)
            place = std::array<double, 3>{sample->x, sample->y, sample->z};
        else if (pos)
            place = std::array<double, 3>{pos->x, pos->y, pos->z};
        if (!place)
            continue;
        const std::uint32_t rgb = in.timeline.selected_key == timeline_ui::KeyRef{b, k, 1} ? 0xFFE14D : 0x8FD8FF;
        const std::uint32_t colour = opaque(rgb);
        const double dx = std::cos(key.v * degrees), dy = std::sin(key.v * degrees);
        const auto [x, y, z] = *place;
        const Float3 root = f3({x, y, z + 6});
        const Float3 tip = f3({x + 34 * dx, y + 34 * dy, z + 6});
        const Float3 barb_a = f3({x + 25 * dx - 5 * dy, y + 25 * dy + 5 * dx, z + 6});
        const Float3 barb_b = f3({x + 25 * dx + 5 * dy, y + 25 * dy - 5 * dx, z + 6});
        view.segment(root, tip, colour, 2.0f);
        view.segment(tip, barb_a, colour, 2.0f);
        view.segment(tip, barb_b, colour, 2.0f);
        if (key.at) {
            const Float3 aim = f3({key.at->x, key.at->y, key.at->z});
            view.segment(f3({x, y, z + 64}), aim, straight(premultiply(rgb, 127)), 1.0f);
            if (const auto s = view.project(aim); s && view.painter())
                view.painter()->AddCircle(ImVec2((*s)[0], (*s)[1]), 4, colour, 0, 1.5f);
        }
    }
}

} // namespace

void draw_view_cone(const view::WorldInputs& in, const ViewPainter& view)
{
    if (in.document.selection.kind != ObjectKind::Bot)
        return;
    const auto bots = editor::view::drawn_bots(in);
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
    } else if (const auto pos = arena::BotRef(bots[b]).position()) {
        apex = Float3{static_cast<float>(pos->x), static_cast<float>(pos->y), static_cast<float>(pos->z + 3)};
        yaw = arena::BotRef(bots[b]).yaw();
    }
    if (!apex)
        return;
    const std::vector<Float3> arc = arc_points(*apex, yaw, 60, 140, 0, 16);
    const std::uint32_t colour = rgba(140, 115, 67, 140);
    view.segment(*apex, arc.front(), colour, 1.2f);
    view.segment(*apex, arc.back(), colour, 1.2f);
    view.polyline(arc, colour, 1.2f);
}

namespace {

// How far past a bot's box what it draws may reach on the screen: its name label, half the widest either side.
constexpr float box_margin = widest_label / 2 + 8;

// The kept boxes made to hold `count` bots under the shown motions as they are now, emptied when those moved but
// their entries (see ViewState::BotBoxes).
void fit_boxes(const view::WorldInputs& in, const botview::Motions& motions, std::size_t count)
{
    view::ViewState::BotBoxes& kept = in.view.bot_boxes;
    const std::uint64_t scene = botview::shown_motions_scene(motions);
    if (kept.scene == scene && kept.boxes.size() == count)
        return;
    kept.scene = scene;
    kept.boxes.assign(count, std::nullopt);
    kept.made.assign(count, std::nullopt);
}

// The world box of bot `b` (see ViewState::BotBoxes), whose entries were made at `made`: read again only when they
// were made since. The boxes are fitted first (fit_boxes).
const std::optional<std::array<Float3, 2>>& bot_box(const view::WorldInputs& in, const botview::Motions& motions,
                                                    std::size_t b, const Value& bot, std::uint64_t made,
                                                    const botview::ShownMotion& shown)
{
    view::ViewState::BotBoxes& kept = in.view.bot_boxes;
    std::optional<std::array<Float3, 2>>& box = kept.boxes[b];
    if (kept.made[b] == made)
        return box;
    kept.made[b] = made;
    box.reset();
    const auto pos = arena::BotRef(bot).position();
    if (!pos)
        return box;
    if (const auto& timeline = shown.keys; timeline && (!timeline->throws.empty() || !timeline->fire.empty()))
        return box;
    // The marker and its facing arrow, and the label over it.
    std::array<Float3, 2> around{
        Float3{static_cast<float>(pos->x - 56), static_cast<float>(pos->y - 56), static_cast<float>(pos->z)},
        Float3{static_cast<float>(pos->x + 56), static_cast<float>(pos->y + 56), static_cast<float>(pos->z + 90)}};
    for (std::size_t v = 0; v < json::variants_of(bot).size(); ++v)
        if (const auto track = shown.variant == v ? shown.track : botview::variant_track(motions, b, v))
            for (const auto& frame : track->frames) {
                around[0] = {std::min(around[0][0], frame.x), std::min(around[0][1], frame.y),
                             std::min(around[0][2], frame.z)};
                around[1] = {std::max(around[1][0], frame.x), std::max(around[1][1], frame.y),
                             std::max(around[1][2], frame.z + 90)};
            }
    box = around;
    return box;
}

// Whether nothing the bot draws can show: its box wholly behind the eye, or wholly in front and off the view.
bool off_view(const view::WorldInputs& in, const ViewPainter& view, const std::optional<std::array<Float3, 2>>& box,
              std::size_t b)
{
    if (bot_selected(in, b) || !box)
        return false;
    const auto& [low, high] = *box;
    std::array<float, 2> from{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    std::array<float, 2> to{-from[0], -from[1]};
    int behind = 0;
    for (int corner = 0; corner < 8; ++corner) {
        const auto s = view.project({(corner & 1 ? high : low)[0], (corner & 2 ? high : low)[1],
                                     (corner & 4 ? high : low)[2]});
        if (!s) {
            ++behind;
            continue;
        }
        from = {std::min(from[0], (*s)[0]), std::min(from[1], (*s)[1])};
        to = {std::max(to[0], (*s)[0]), std::max(to[1], (*s)[1])};
    }
    if (behind == 8)
        return true;
    // A box reaching behind the eye may show anywhere: its lines are cut where they cross.
    return behind == 0 && view.unseen({from[0] - box_margin, from[1] - box_margin}, {to[0] + box_margin, to[1] + box_margin});
}

// The bot's marker and the paths of its variants, under every bot's label.
void draw_bot_marker(const view::WorldInputs& in, const ViewPainter& view, std::size_t b, const Value& bot,
                     const botview::ShownMotion& shown)
{
    const auto pos = arena::BotRef(bot).position();
    if (!pos || (recorded_only(bot) && !bot_selected(in, b)))
        return;
    ++in.view.bot_boxes.bots_drawn;
    const double yaw = arena::BotRef(bot).yaw();
    if (arena::layout_of(bot) != in.document.layout) {
        draw_stand_marker(view, {pos->x, pos->y, pos->z}, yaw, 0x5C5C5C);
        return;
    }
    draw_stand_marker(view, {pos->x, pos->y, pos->z}, yaw, 0xFF5A5A);
    draw_variant_paths(in, view, b, bot, shown);
}

// Where the bot stands at the playhead, while the timeline shows it.
void draw_playhead_ring(const view::WorldInputs& in, const ViewPainter& view, std::size_t b, const Value& bot,
                        const botview::ShownMotion& shown)
{
    if (!in.settings.timeline_open)
        return;
    const auto pose = botview::pose_on_track(shown.track.get(), bot, in.timeline.playhead);
    if (!pose)
        return;
    const std::uint32_t colour = bot_selected(in, b) ? rgba(229, 180, 55, 229) : rgba(229, 229, 229, 229);
    const Float3 at{pose->x, pose->y, pose->z + 2};
    view.ring(at, 18, 24, colour, 2.0f);
    view.segment(at, {at[0] + 26 * static_cast<float>(std::cos(pose->yaw * degrees)),
                      at[1] + 26 * static_cast<float>(std::sin(pose->yaw * degrees)), at[2]},
                 colour, 2.0f);
}

// The picked bot's keys and view cone, over every bot's ring and under every label.
void draw_picked_bot(const view::WorldInputs& in, const ViewPainter& view, std::span<const Value> bots)
{
    if (in.document.selection.kind == ObjectKind::Bot && in.document.selection.index < bots.size()) {
        const std::size_t b = in.document.selection.index;
        draw_position_keys(in, view, b);
        draw_look_keys(in, view, b, bots[b]);
    }
    draw_view_cone(in, view);
}

// The bot's grenades, and its name label with health and its tracer while it plays keys, at the playhead.
void draw_bot_at_playhead(const view::WorldInputs& in, const ViewPainter& view, std::size_t b, const Value& bot,
                          const botview::ShownMotion& shown)
{
    const double t = in.timeline.playhead;
    const auto pose = botview::pose_on_track(shown.track.get(), bot, t);
    const auto& timeline = shown.keys;
    const auto& track = shown.track;
    const std::uint32_t team =
        arena::BotRef(bot).plays_ct() ? rgba(0x6a, 0xa6, 0xe8, 255) : rgba(0xe0, 0xb1, 0x4a, 255);
    if (timeline)
        draw_throws(view, *timeline, t, team);
    if (!timeline || !track || !pose || !alive_at(*timeline, t))
        return;
    const auto* health = last_at(timeline->health, t);
    const Float3 anchor{pose->x, pose->y, pose->z + 84};
    if (label_seen(view, anchor))
        name_label(view, labels::describe_object(ObjectKind::Bot, bot, b), team, anchor, health ? health->v : 100);
    const auto* shot = last_at(timeline->fire, t);
    const float fade = shot ? tracer_fade(t - shot->t) : 0;
    if (fade <= 0)
        return;
    const auto sample = sim::timeline::sample_recording(*track, t);
    const double pitch = sample ? sample->pitch * degrees : 0;
    const double yaw = pose->yaw * degrees;
    const Float3 eye{pose->x, pose->y, pose->z + static_cast<float>(64 - 18 * crouch_amount(*track, t))};
    const Float3 d{static_cast<float>(std::cos(pitch) * std::cos(yaw)),
                   static_cast<float>(std::cos(pitch) * std::sin(yaw)), static_cast<float>(-std::sin(pitch))};
    const auto along = [&](float distance) {
        return Float3{eye[0] + distance * d[0], eye[1] + distance * d[1], eye[2] + distance * d[2]};
    };
    // The shot ends where it meets the map's sight surfaces; without a map it runs its full length.
    float length = 3000;
    if (const sim::bvh::Bvh* sight = in.view.map.sight.get()) {
        const Float3 from = along(8);
        if (const auto hit = sight->cast_ray({from[0], from[1], from[2]}, {d[0], d[1], d[2]}, 4000))
            length = hit->t + 8;
    }
    const double alpha = fade * 255.0;
    view.segment(along(20), along(length), faded(255, 233, 160, alpha), 1.5f);
    if (const auto flash = view.project(along(24)))
        view.painter()->AddCircleFilled(ImVec2((*flash)[0], (*flash)[1]), 1 + 3 * fade, faded(255, 210, 122, alpha));
}

// What every bot is drawn from but the compiled motions' entries: the shown motions' scene, the selection, the
// layout, the timeline's playhead and key, the map's sight surfaces, the font and the projection. None while the layer
// draws what no such number follows (the paths an in-game check measured).
std::optional<std::uint64_t> bots_scene_stamp(const view::WorldInputs& in, const ViewPainter& view)
{
    if (in.game_link.game && !in.game_link.game->check_results.empty())
        return std::nullopt;
    base::Stamp h;
    // The document's revision only while the bots are not told apart by their items: an edit then draws every bot.
    const bool told_apart = bot_items(in, editor::view::drawn_bots(in).size()) != nullptr;
    h.mix(told_apart ? botview::shown_motions_setting(in.motions()) : botview::shown_motions_scene(in.motions()));
    h.mix(told_apart);
    const Selection& selection = in.document.selection;
    h.mix(static_cast<std::uint64_t>(selection.kind));
    h.mix(selection.index);
    for (const std::string& id : selection.bots)
        h.mix_text(id);
    h.mix(static_cast<std::uint64_t>(in.document.layout));
    h.mix(in.settings.timeline_open);
    h.mix(std::bit_cast<std::uint64_t>(in.timeline.playhead));
    h.mix(in.timeline.selected_key.bot);
    h.mix(in.timeline.selected_key.key);
    h.mix(in.timeline.selected_key.track);
    h.mix(reinterpret_cast<std::uintptr_t>(in.view.map.sight.get()));
    // The labels' letters: the font's size and the atlas texture they are cut from.
    const ImFont* font = ImGui::GetFont();
    h.mix_float(font->FontSize);
    h.mix(reinterpret_cast<std::uintptr_t>(font->ContainerAtlas->TexID));
    h.mix(static_cast<std::uint64_t>(font->ContainerAtlas->TexWidth) << 32 |
          static_cast<std::uint32_t>(font->ContainerAtlas->TexHeight));
    h.mix(view.fingerprint());
    return h.value();
}

// What only the layer's shared parts draw besides what every bot is drawn from: the picked bot's sight trace, as the
// frame last worked it out (again after every edit of a big arena). A change of it draws those parts again, no bot.
std::uint64_t shared_parts_stamp(const view::WorldInputs& in)
{
    base::Stamp h;
    h.mix(in.view.sight.lines.has_value());
    h.mix(static_cast<std::uint64_t>(in.view.sight.at.time_since_epoch().count()));
    return h.value();
}

} // namespace

void draw_bots(const view::WorldInputs& in, const ViewPainter& view)
{
    const auto bots = editor::view::drawn_bots(in);
    const botview::Motions motions = in.motions();
    fit_boxes(in, motions, bots.size());
    std::vector<bool> off(bots.size());
    std::vector<botview::ShownMotion> shown(bots.size());
    for (std::size_t b = 0; b < bots.size(); ++b) {
        const std::uint64_t made = botview::bot_made(motions, b);
        shown[b] = botview::shown_motion(motions, b);
        off[b] = off_view(in, view, bot_box(in, motions, b, bots[b], made, shown[b]), b);
    }
    for (std::size_t b = 0; b < bots.size(); ++b)
        if (!off[b])
            draw_bot_marker(in, view, b, bots[b], shown[b]);
    draw_sight_trace(in, view);
    draw_measured_paths(in, view);
    for (std::size_t b = 0; b < bots.size(); ++b)
        if (!off[b])
            draw_playhead_ring(in, view, b, bots[b], shown[b]);
    draw_picked_bot(in, view, bots);
    for (std::size_t b = 0; b < bots.size(); ++b)
        if (!off[b])
            draw_bot_at_playhead(in, view, b, bots[b], shown[b]);
}

const std::vector<std::shared_ptr<const history::SnapshotItem>>* bot_items(const view::WorldInputs& in,
                                                                           std::size_t count)
{
    const arena::DerivedMotions* derived = in.run_preview.derived_motions.get();
    if (!derived || derived->revision != in.document.revision || derived->bots_at.size() != count)
        return nullptr;
    return &derived->bots_at;
}

void paint_bots(const view::WorldInputs& in, float origin_x, float origin_y, ImDrawList& into)
{
    // An opened arena's bots wait for the compiles its opening handed out (see longest_crowd_wait).
    if (in.view.crowd_wait.until)
        return;
    const auto started = std::chrono::steady_clock::now();
    const ViewPainter view(in.camera, origin_x, origin_y, &into);
    view::ViewState::BotParts& kept = in.view.bot_parts;
    view::DrawnLayer& layer = in.view.bots_layer;
    const botview::Motions motions = in.motions();
    const std::optional<std::uint64_t> scene = bots_scene_stamp(in, view);
    const std::uint64_t generation = botview::held_motions_generation(motions, in.view.bots_hold);
    const auto bots = editor::view::drawn_bots(in);
    const auto* items = bot_items(in, bots.size());
    // Without items the scene's stamp holds the revision: any edit moved it.
    const auto same_items = [&] {
        if (!items)
            return true;
        if (kept.items.size() != items->size())
            return false;
        for (std::size_t b = 0; b < items->size(); ++b)
            if (kept.items[b] != (*items)[b].get())
                return false;
        return true;
    };
    const std::uint64_t shared = shared_parts_stamp(in);
    if (scene && kept.scene == scene && kept.generation == generation && kept.shared_stamp == shared && same_items()) {
        view::add_layer(layer, into);
        return;
    }
    // Anything but the compiled entries moved: every bot is drawn again. Otherwise only those whose entries were
    // made since they were drawn.
    const bool every = !scene || kept.scene != scene || kept.bots.size() != bots.size();
    if (every) {
        kept.bots.resize(bots.size());
        kept.made.assign(bots.size(), view::ViewState::BotParts::never_drawn);
        kept.items.assign(bots.size(), nullptr);
        kept.revisions.assign(bots.size(), 0);
    }
    fit_boxes(in, motions, bots.size());
    ImDrawList scratch(ImGui::GetDrawListSharedData());
    const ViewPainter part_view(in.camera, origin_x, origin_y, &scratch);
    // A frame of the first drawing draws bots not drawn yet while its drawing has taken less than the budget, and at
    // least the floor however long that takes, so that a frame whose own work is slow still shows progress. A frame
    // that draws every bot again during it (the camera or the playhead moving all along) may draw as many more as
    // frames have gone by, so that every bot is in view after a few frames however it goes.
    const std::size_t first_floor =
        overlay::bots_first_drawn_per_frame * (every ? kept.first_frames + 1 : std::size_t{1});
    // While compiles are out (an opening hands out every bot's) the bots drawn now are drawn again as theirs come in,
    // and the frame that takes them draws every bot drawn before: this frame draws the floor alone. Asked once past
    // the floor, when the bots looked up so far have asked for their compiles.
    std::optional<bool> compiles_out;
    const auto over_budget = [&] {
        if (!compiles_out) {
            const arena::CompiledMotions& compiled = botview::compiled_motions(motions.bot_view);
            compiles_out = compiled.background && compiled.background->outstanding() > 0;
        }
        return *compiles_out || std::chrono::steady_clock::now() - started >= kept.first_budget;
    };
    std::size_t first_drawn = 0;
    bool left_undrawn = false;
    // Whether only the bots' items moved, and how many bots were drawn again: items replaced by writes recorded with
    // no edit draw nothing, and the layer stays as it was laid out.
    const bool items_alone = !every && kept.generation == generation && kept.shared_stamp == shared;
    std::size_t redrawn = 0;
    for (std::size_t b = 0; b < bots.size(); ++b) {
        const std::uint64_t made = botview::bot_made(motions, b);
        const history::SnapshotItem* item = items ? (*items)[b].get() : nullptr;
        if (!every && kept.made[b] == made && kept.items[b] == item)
            continue;
        // The only writes that reach a bot with no edit (which raises the revision) are what the editor derives:
        // each compiled motion, which no drawing reads but through the entries (`made`), and the start randomness's
        // largest offset, which only the picked bot draws. Recorded a frame or more after they were written (and the
        // bot drawn from them), they give the bot a new item and nothing else.
        if (!every && kept.made[b] == made && item && kept.items[b] &&
            kept.revisions[b] == in.document.revision && !bot_selected(in, b)) {
            kept.items[b] = item;
            continue;
        }
        std::array<view::LayerPart, 3>& parts = kept.bots[b];
        // Looked up once for the bot's box and its three parts, each of which reads it.
        const botview::ShownMotion shown = botview::shown_motion(motions, b);
        const bool off = off_view(in, view, bot_box(in, motions, b, bots[b], made, shown), b);
        // Once one bot is left for later all after it are, so that the bots come in their order.
        if (kept.first_drawing && !off && kept.made[b] == view::ViewState::BotParts::never_drawn &&
            ++first_drawn > first_floor && (left_undrawn || over_budget())) {
            // Drawn in a later frame; what an earlier drawing left of it (under another camera) goes now.
            if (every)
                for (view::LayerPart& part : parts)
                    part.pieces.clear();
            left_undrawn = true;
            continue;
        }
        view::draw_part(parts[0], scratch, into, [&](ImDrawList&) {
            if (!off)
                draw_bot_marker(in, part_view, b, bots[b], shown);
        });
        view::draw_part(parts[1], scratch, into, [&](ImDrawList&) {
            if (!off)
                draw_playhead_ring(in, part_view, b, bots[b], shown);
        });
        view::draw_part(parts[2], scratch, into, [&](ImDrawList&) {
            if (!off)
                draw_bot_at_playhead(in, part_view, b, bots[b], shown);
        });
        // Read before the drawing, which reads the same entries: bot_made already made any that were missing.
        kept.made[b] = made;
        kept.items[b] = item;
        kept.revisions[b] = in.document.revision;
        ++redrawn;
    }
    if (items_alone && redrawn == 0 && !left_undrawn) {
        view::add_layer(layer, into);
        return;
    }
    view::draw_part(kept.shared[0], scratch, into, [&](ImDrawList&) {
        draw_sight_trace(in, part_view);
        draw_measured_paths(in, part_view);
    });
    view::draw_part(kept.shared[1], scratch, into, [&](ImDrawList&) { draw_picked_bot(in, part_view, bots); });
    std::vector<const view::LayerPart*> order;
    order.reserve(3 * bots.size() + 2);
    for (std::size_t pass = 0; pass < 3; ++pass) {
        for (std::size_t b = 0; b < bots.size(); ++b)
            order.push_back(&kept.bots[b][pass]);
        if (pass < 2)
            order.push_back(&kept.shared[pass]);
    }
    view::lay_out(layer, order);
    // Read after the drawing, which may have filled what they count.
    kept.scene = bots_scene_stamp(in, view);
    kept.shared_stamp = shared_parts_stamp(in);
    kept.generation = botview::held_motions_generation(motions, in.view.bots_hold);
    // The next frame comes through here again for the bots still to draw (the window asks for it: see
    // BotParts::left_in_frame).
    kept.left_in_frame = left_undrawn ? std::optional(ImGui::GetFrameCount()) : std::nullopt;
    if (left_undrawn) {
        kept.generation.reset();
        ++kept.first_frames;
    } else {
        kept.first_drawing = false;
    }
    view::add_layer(layer, into);
}

bool recorded_only(const base::json::Value& bot)
{
    const auto variants = arena::BotRef(bot).variants();
    if (variants.empty())
        return false;
    return std::all_of(variants.begin(), variants.end(), [](const base::json::Value& variant) {
        const arena::VariantRef ref(variant);
        return ref.recording() || ref.timed();
    });
}

} // namespace editor::overlay
