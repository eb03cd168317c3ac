#include "tolvo-editor/views/world/overlay.h"

#include "tolvo-editor/views/world/view_state.h"
#include "tolvo-editor/views/world/world_inputs.h"
#include "tolvo-editor/views/world/layers.h"
#include "tolvo-editor/views/shared/overlay_boxes.h"
#include "tolvo-editor/views/world/bomb.h"
#include "tolvo-editor/views/world/drawn_layer.h"
#include "tolvo-editor/views/world/handles.h"
#include "tolvo-editor/views/world/overlay_objects.h"
#include "tolvo-editor/views/world/overlay_shapes.h"
#include "tolvo-editor/views/world/picking.h"
#include "tolvo-editor/views/world/playhead_overlay.h"
#include "tolvo-editor/views/world/props_view.h"
#include "tolvo-editor/views/world/target_sets.h"
#include "tolvo-editor/views/world/world_parts_view.h"
#include "tolvo-editor/document/arena_facts.h"
#include "tolvo-editor/document/objects/bomb.h"
#include "tolvo-editor/document/objects/bot.h"
#include "tolvo-editor/document/objects/path.h"
#include "tolvo-editor/document/objects/point.h"
#include "tolvo-editor/document/objects/prop.h"
#include "tolvo-editor/document/objects/route.h"
#include "tolvo-editor/document/objects/spawn.h"
#include "tolvo-editor/document/objects/variant.h"
#include "tolvo-editor/document/objects/wall.h"
#include "tolvo-editor/document/objects/world_part.h"
#include "tolvo-editor/document/objects/zeduva.h"
#include "tolvo-editor/document/objects/zone.h"
#include "tolvo-editor/document/shapes.h"
#include "tolvo-editor/gui/atlas_discs.h"
#include "tolvo-editor/gui/palette.h"

#include "cs2-render/gpu/camera.h"
#include "arena-format/enums.h"
#include "arena-format/json/access.h"

#include "base/stamp.h"

#include <imgui.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <optional>
#include <span>
#include <vector>

namespace editor::overlay {

namespace {

using base::json::Value;
namespace json = ::arena::json;

constexpr double degrees = 0.017453292519943295;
constexpr float near_limit = 2.0f;

std::uint32_t rgb_at(std::uint32_t rgb, std::uint8_t alpha) { return straight(premultiply(rgb, alpha)); }
std::uint32_t table(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) { return straight({r, g, b, a}); }

Float3 f3(double x, double y, double z)
{
    return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
}

std::optional<std::array<double, 3>> array_of(const std::optional<::arena::V3>& p)
{
    if (!p)
        return std::nullopt;
    return std::array<double, 3>{p->x, p->y, p->z};
}

bool hidden(const view::WorldInputs& in, std::string_view layer)
{
    const auto kind = kind_by_layer(layer);
    return kind && !outline::layer_visible(in, *kind);
}

// A wall is coloured as the zone role it acts like: a marker, or a fail.
std::uint32_t wall_colour(const arena::WallRef& wall)
{
    return zones::role_style(::arena::enum_name(wall.is_marker() ? ::arena::WallRole::Marker : ::arena::WallRole::Fail)).rgb;
}
// The colour of a zone's role; a zone without one is a fail zone.
std::uint32_t zone_colour(const Value& zone) { return zones::role_style(arena::ZoneRef(zone).run_role()).rgb; }

// Where an object's problem dot goes; none without the member it stands on.
std::optional<std::array<double, 3>> dot_anchor(const Value& arena, const Value& object, ObjectKind kind)
{
    auto raised_point = [&](const std::optional<::arena::V3>& p, double up) -> std::optional<std::array<double, 3>> {
        if (!p)
            return std::nullopt;
        return std::array<double, 3>{p->x, p->y, p->z + up};
    };
    switch (kind) {
    case ObjectKind::Spawn:
        return raised_point(arena::SpawnRef(object).position(), 84);
    case ObjectKind::Bot:
        return raised_point(arena::BotRef(object).position(), 84);
    case ObjectKind::Zeduva:
        return raised_point(arena::ZeduvaRef(object).stand(), 84);
    case ObjectKind::Route: {
        const auto frames = json::read_frames(arena::RouteRef(object).recording());
        if (frames.empty())
            return std::nullopt;
        return std::array<double, 3>{frames.front().x, frames.front().y, frames.front().z + 84};
    }
    case ObjectKind::Zone: {
        const arena::Box box = arena::zone_shape(object);
        return std::array<double, 3>{(box.min.x + box.max.x) / 2, (box.min.y + box.max.y) / 2, box.max.z};
    }
    case ObjectKind::Wall: {
        const arena::WallRef wall(object);
        const auto from = array_of(wall.from()).value_or(std::array<double, 3>{});
        const auto to = array_of(wall.to()).value_or(std::array<double, 3>{});
        return std::array<double, 3>{(from[0] + to[0]) / 2, (from[1] + to[1]) / 2,
                                     std::max(from[2], to[2]) + wall.height()};
    }
    case ObjectKind::Point: {
        const arena::PointRef point(object);
        return raised_point(point.position(), point.radius() + 12);
    }
    case ObjectKind::Path:
        return raised_point(arena::PathRef(object).first_point(), 24);
    case ObjectKind::World:
        return raised_point(arena::WorldPartRef(object).position(), 48);
    case ObjectKind::Prop:
        return raised_point(arena::PropRef(object).position(), 48);
    case ObjectKind::Target:
        return targets_panel::anchor_point(arena, object);
    case ObjectKind::Bomb:
        return raised_point(arena::BombRef(object).spot(), 32);
    default:
        return std::nullopt;
    }
}

// 84 above the "To" of the recipe of the variant the bot view shows.
std::optional<std::array<double, 3>> recipe_end_dot(const view::WorldInputs& in, const Value& bot)
{
    const Value* variant = view::shown_variant(in.bot_view, bot);
    const auto to = variant ? arena::VariantRef(*variant).recipe().to() : std::nullopt;
    if (!to)
        return std::nullopt;
    return std::array<double, 3>{to->x, to->y, to->z + 84};
}

// What every problem dot is drawn from but the document and the marks: the hidden layers, the variants chosen to
// show (a bot's second dot stands over its shown variant's recipe end) and the projection; and the document's
// revision too while no items tell the bots apart.
std::uint64_t problem_dots_scene(const ViewPainter& view, const view::WorldInputs& in, bool told_apart)
{
    base::Stamp h;
    for (const KindInfo& info : object_kinds)
        h.mix(hidden(in, info.layer));
    h.mix(told_apart);
    h.mix(told_apart ? botview::shown_motions_setting(in.motions()) : botview::shown_motions_scene(in.motions()));
    h.mix(view.fingerprint());
    return h.value();
}

// A bot's marks, over it and over its recipe's end.
std::array<int, 2> bot_levels(const validate::ProblemMarks& marks, const Value& bot)
{
    std::array<int, 2> levels{-1, -1};
    const std::string id(json::id_of(bot));
    if (id.empty())
        return levels;
    for (bool on_key : {false, true})
        if (const auto mark = marks.find({id, on_key}); mark != marks.end())
            levels[on_key] = mark->second;
    return levels;
}

// The dots of one object the problem list may mark: red for an error, amber for a warning. A bot's second dot
// stands over the end of its shown variant's recipe; the others share one.
void draw_object_dots(const ViewPainter& view, const view::WorldInputs& in, const Value& object, ObjectKind kind)
{
    const std::string id(json::id_of(object));
    if (id.empty())
        return;
    ++in.view.problem_dots.objects_drawn;
    for (bool on_key : {false, true}) {
        const auto mark = in.problem_marks.find({id, on_key});
        if (mark == in.problem_marks.end())
            continue;
        const auto anchor = on_key && kind == ObjectKind::Bot ? recipe_end_dot(in, object)
                                                              : dot_anchor(in.document.arena, object, kind);
        const auto at = anchor ? view.project(f3((*anchor)[0], (*anchor)[1], (*anchor)[2])) : std::nullopt;
        if (!at)
            continue;
        const ImVec2 centre((*at)[0], (*at)[1]);
        if (view.unseen({centre.x - 9, centre.y - 9}, {centre.x + 9, centre.y + 9}))
            continue;
        // The dark ring is a disc under the coloured one: a stroked ring's anti-aliased edges take twice a
        // disc's triangles, and a big arena's thousands of dots are a good part of a frame's triangles. Both are
        // the atlas's discs (gui::atlas_disc_radii), a square each.
        gui::add_disc(*view.painter(), centre, 6.25f, table(0, 0, 0, 200));
        gui::add_disc(*view.painter(), centre, 4.75f,
                      mark->second >= 2 ? table(236, 91, 98, 255) : table(232, 163, 61, 255));
    }
}

} // namespace

void draw_problem_dots(const ViewPainter& view, const view::WorldInputs& in)
{
    if (in.problem_marks.empty() || !view.painter())
        return;
    for (const KindInfo& info : object_kinds) {
        if (hidden(in, info.layer))
            continue;
        for (const Value* object : editor::view::drawn_objects(in, info.kind))
            draw_object_dots(view, in, *object, info.kind);
    }
}

void paint_problem_dots(const view::WorldInputs& in, float origin_x, float origin_y, ImDrawList& into)
{
    view::ViewState::ProblemDots& kept = in.view.problem_dots;
    view::DrawnLayer& layer = in.view.problem_dots_layer;
    const ViewPainter view(in.camera, origin_x, origin_y, &into);
    const auto bots = editor::view::drawn_bots(in);
    const auto* items = bot_items(in, bots.size());
    const std::uint64_t scene = problem_dots_scene(view, in, items != nullptr);
    const bool every = kept.scene != scene || kept.bots.size() != bots.size();
    const bool marks_same = kept.marks == in.problem_marks;
    const bool marks_moved = every || !marks_same;
    const bool others_moved = marks_moved || kept.revision != in.document.revision;
    if (every) {
        kept.bots.assign(bots.size(), {});
        kept.bot_parts.resize(bots.size());
        for (view::LayerPart& part : kept.bot_parts)
            part.pieces.clear();
    }
    ImDrawList scratch(ImGui::GetDrawListSharedData());
    const ViewPainter part_view(in.camera, origin_x, origin_y, &scratch);
    const botview::Motions motions = in.motions();
    std::size_t redrawn = 0;
    if (!hidden(in, "bot"))
        for (std::size_t b = 0; b < bots.size(); ++b) {
            view::ViewState::ProblemDots::Bot now;
            view::ViewState::ProblemDots::Bot& was = kept.bots[b];
            now.item = items ? (*items)[b].get() : nullptr;
            // Without items the scene holds the revision: the bots as they were drawn are as they stand.
            const bool item_moved = every || now.item != was.item;
            now.levels = item_moved || marks_moved ? bot_levels(in.problem_marks, bots[b]) : was.levels;
            // Only a dot over a recipe's end follows the shown motion; the bot's entries say when that moved.
            now.made = now.levels[1] >= 0 ? botview::bot_made(motions, b) : 0;
            if (!every && now == was)
                continue;
            view::draw_part(kept.bot_parts[b], scratch, into,
                            [&](ImDrawList&) { draw_object_dots(part_view, in, bots[b], ObjectKind::Bot); });
            was = now;
            ++redrawn;
        }
    if (!every && !others_moved && redrawn == 0) {
        view::add_layer(layer, into);
        return;
    }
    if (others_moved) {
        // The kinds before the bots in their order, then those after them.
        for (std::size_t side = 0; side < 2; ++side)
            view::draw_part(kept.others[side], scratch, into, [&](ImDrawList&) {
                bool after_bots = false;
                for (const KindInfo& info : object_kinds) {
                    if (info.kind == ObjectKind::Bot) {
                        after_bots = true;
                        continue;
                    }
                    if (after_bots != (side == 1) || hidden(in, info.layer))
                        continue;
                    for (const Value* object : objects_of_kind(in.document.arena, info.kind))
                        draw_object_dots(part_view, in, *object, info.kind);
                }
            });
    }
    std::vector<const view::LayerPart*> order;
    order.reserve(bots.size() + 2);
    order.push_back(&kept.others[0]);
    for (const view::LayerPart& part : kept.bot_parts)
        order.push_back(&part);
    order.push_back(&kept.others[1]);
    view::lay_out(layer, order);
    kept.scene = scene;
    kept.revision = in.document.revision;
    if (!marks_same)
        kept.marks = in.problem_marks;
    view::add_layer(layer, into);
}

std::uint8_t premultiply_channel(std::uint8_t c, std::uint8_t a)
{
    const unsigned v = unsigned(c) * a + 128;
    return static_cast<std::uint8_t>((v + (v >> 8)) >> 8);
}

Premultiplied premultiply(std::uint32_t rgb, std::uint8_t alpha)
{
    return {premultiply_channel((rgb >> 16) & 0xff, alpha), premultiply_channel((rgb >> 8) & 0xff, alpha),
            premultiply_channel(rgb & 0xff, alpha), alpha};
}

std::uint32_t straight(Premultiplied colour)
{
    return gui::from_premultiplied(colour.r, colour.g, colour.b, colour.a).u32();
}

std::optional<std::uint32_t> hex_colour(std::string_view text)
{
    if (text.size() != 7 || text[0] != '#')
        return std::nullopt;
    std::uint32_t value = 0;
    for (char c : text.substr(1)) {
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                      : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (digit < 0)
            return std::nullopt;
        value = value << 4 | static_cast<std::uint32_t>(digit);
    }
    return value;
}

std::uint32_t opaque(std::uint32_t rgb) { return IM_COL32((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff, 255); }

ViewPainter::ViewPainter(const render::Camera& camera, float origin_x, float origin_y, ImDrawList* painter)
    : matrix_(camera.view_proj()), origin_x_(origin_x), origin_y_(origin_y), width_(camera.width),
      height_(camera.height), painter_(painter)
{
}

std::uint64_t ViewPainter::fingerprint() const
{
    std::uint64_t h = 0xcbf29ce484222325ull;
    const auto mix = [&h](float v) { h = (h ^ std::bit_cast<std::uint32_t>(v)) * 0x100000001b3ull; };
    for (float v : matrix_.m)
        mix(v);
    for (float v : {origin_x_, origin_y_, width_, height_})
        mix(v);
    if (painter_) {
        const ImVec2 low = painter_->GetClipRectMin(), high = painter_->GetClipRectMax();
        for (float v : {low.x, low.y, high.x, high.y})
            mix(v);
    }
    return h;
}

bool ViewPainter::within(Float3 point, float depth) const
{
    const render::Vec4 clip = matrix_ * render::Vec4{point[0], point[1], point[2], 1};
    return clip.w > near_limit && clip.w <= depth;
}

std::optional<std::array<float, 2>> ViewPainter::project(Float3 point) const
{
    const render::Vec4 clip = matrix_ * render::Vec4{point[0], point[1], point[2], 1};
    if (!(clip.w > near_limit))
        return std::nullopt;
    return std::array<float, 2>{origin_x_ + (clip.x / clip.w * 0.5f + 0.5f) * width_,
                                origin_y_ + (0.5f - clip.y / clip.w * 0.5f) * height_};
}

std::optional<std::pair<std::array<float, 2>, std::array<float, 2>>> ViewPainter::screen_segment(Float3 a,
                                                                                                Float3 b) const
{
    render::Vec4 ca = matrix_ * render::Vec4{a[0], a[1], a[2], 1};
    render::Vec4 cb = matrix_ * render::Vec4{b[0], b[1], b[2], 1};
    if (ca.w < near_limit && cb.w < near_limit)
        return std::nullopt;
    auto cut = [](render::Vec4& near_end, const render::Vec4& far_end) {
        const float t = (near_limit - near_end.w) / (far_end.w - near_end.w);
        near_end = {near_end.x + t * (far_end.x - near_end.x), near_end.y + t * (far_end.y - near_end.y),
                    near_end.z + t * (far_end.z - near_end.z), near_limit};
    };
    if (ca.w < near_limit)
        cut(ca, cb);
    else if (cb.w < near_limit)
        cut(cb, ca);
    auto screen = [&](const render::Vec4& c) {
        return std::array<float, 2>{origin_x_ + (c.x / c.w * 0.5f + 0.5f) * width_,
                                    origin_y_ + (0.5f - c.y / c.w * 0.5f) * height_};
    };
    return std::pair{screen(ca), screen(cb)};
}

bool ViewPainter::unseen(std::array<float, 2> low, std::array<float, 2> high) const
{
    if (!painter_)
        return true;
    const ImVec2 clip_low = painter_->GetClipRectMin(), clip_high = painter_->GetClipRectMax();
    return high[0] < clip_low.x || high[1] < clip_low.y || low[0] > clip_high.x || low[1] > clip_high.y;
}

void ViewPainter::screen_line(std::array<float, 2> from, std::array<float, 2> to, std::uint32_t colour,
                              float width) const
{
    // A line of no length has no direction to be widened along, so the painter's triangles for it cover nothing; a
    // standing bot's path is made of such lines, one a frame.
    if (from == to)
        return;
    // The scissor would hide a line wholly off the clip rectangle, but a crowd's markers off the sides of the view
    // would still cost the GPU their vertices every frame. The margin covers the line's width and its soft edge.
    const float margin = width + 2;
    if (unseen({std::min(from[0], to[0]) - margin, std::min(from[1], to[1]) - margin},
               {std::max(from[0], to[0]) + margin, std::max(from[1], to[1]) + margin}))
        return;
    painter_->AddLine(ImVec2(from[0], from[1]), ImVec2(to[0], to[1]), colour, width);
}

void ViewPainter::segment(Float3 a, Float3 b, std::uint32_t colour, float width) const
{
    if (const auto ends = screen_segment(a, b))
        screen_line(ends->first, ends->second, colour, width);
}

namespace {

using ScreenPoint = std::array<float, 2>;

// How far from the line a straight stretch is drawn as its points may stand, in screen points: well under what
// the line's soft edge shows.
constexpr double straight_within = 0.125;
// The most segments one line stands for: each new point is tested against the stretch's points so far.
constexpr std::size_t most_joined = 64;

// Whether every point of `inner` lies within straight_within of the line from `from` to `to`, and between its ends
// (a path that turns back on itself is not folded into one line).
bool runs_straight(ScreenPoint from, ScreenPoint to, std::span<const ScreenPoint> inner)
{
    // In doubles: a line to a far point has ends far off the screen.
    const double dx = double(to[0]) - from[0], dy = double(to[1]) - from[1];
    const double length2 = dx * dx + dy * dy;
    if (!(length2 > 0) || !std::isfinite(length2))
        return false;
    const double length = std::sqrt(length2);
    for (const ScreenPoint& q : inner) {
        const double qx = double(q[0]) - from[0], qy = double(q[1]) - from[1];
        const double along = qx * dx + qy * dy;
        if (!(along >= 0 && along <= length2) || std::abs(qx * dy - qy * dx) > straight_within * length)
            return false;
    }
    return true;
}

} // namespace

void ViewPainter::polyline(std::span<const Float3> points, std::uint32_t colour, float width) const
{
    polyline(points, std::span<const std::uint32_t>(&colour, 1), width);
}

void ViewPainter::polyline(std::span<const Float3> points, std::span<const std::uint32_t> colours, float width) const
{
    if (!painter_ || points.size() < 2 || colours.empty())
        return;
    // The stretch being joined: its first point, its last, and those between.
    std::optional<std::pair<ScreenPoint, ScreenPoint>> line;
    std::uint32_t line_colour = 0;
    std::vector<ScreenPoint> inner;
    const auto finish = [&] {
        if (line)
            screen_line(line->first, line->second, line_colour, width);
        line.reset();
        inner.clear();
    };
    for (std::size_t k = 1; k < points.size(); ++k) {
        const std::uint32_t colour = colours[colours.size() == 1 ? 0 : std::min(k - 1, colours.size() - 1)];
        const auto ends = screen_segment(points[k - 1], points[k]);
        if (!ends) {
            finish();
            continue;
        }
        const auto [from, to] = *ends;
        if (from == to)
            continue;
        // A segment joins the stretch where it starts at the stretch's end (its near end was not cut) in its
        // colour, and the whole stays straight.
        if (line && colour == line_colour && from == line->second && inner.size() < most_joined) {
            inner.push_back(line->second);
            if (runs_straight(line->first, to, inner)) {
                line->second = to;
                continue;
            }
            inner.pop_back();
        }
        finish();
        line = {from, to};
        line_colour = colour;
    }
    finish();
}

void ViewPainter::dashed_segment(Float3 a, Float3 b, std::uint32_t colour, float width) const
{
    // The dashes are measured on the screen, so a far line reads as dashed as a near one.
    const auto ends = screen_segment(a, b);
    if (!ends || !painter_)
        return;
    const auto [from, to] = *ends;
    // In doubles: the ends of a line to a far point lie far off the screen, where a float cannot hold a step of a
    // dash.
    const double dx = double(to[0]) - from[0], dy = double(to[1]) - from[1];
    const double length = std::hypot(dx, dy);
    if (!std::isfinite(length) || !(length > 0))
        return;
    // Only the stretch over the view (and a margin) is dashed: a line reaching far off the screen costs no more
    // than one across it. The pattern still counts from the first end.
    constexpr double margin = 16, dash = 12;
    double lo = 0, hi = length;
    const std::array<double, 2> low = {origin_x_ - margin, origin_y_ - margin};
    const std::array<double, 2> high = {origin_x_ + width_ + margin, origin_y_ + height_ + margin};
    const std::array<double, 2> start = {from[0], from[1]}, step = {dx, dy};
    for (int axis = 0; axis < 2; ++axis) {
        if (step[axis] == 0) {
            if (start[axis] < low[axis] || start[axis] > high[axis])
                return;
            continue;
        }
        const double t1 = (low[axis] - start[axis]) / step[axis] * length;
        const double t2 = (high[axis] - start[axis]) / step[axis] * length;
        lo = std::max(lo, std::min(t1, t2));
        hi = std::min(hi, std::max(t1, t2));
    }
    if (!(lo <= hi))
        return;
    // The dashes are placed from where the line enters the view and counted, not stepped along the whole line: far
    // out a step of 12 is lost in the rounding, and the stretch over the view never holds more dashes than the
    // view's diagonal.
    const double ux = dx / length, uy = dy / length;
    const double enter_x = start[0] + ux * lo, enter_y = start[1] + uy * lo;
    const double phase = std::clamp(std::floor(lo / dash) * dash - lo, -dash, 0.0);
    const double most = std::ceil(std::hypot(high[0] - low[0], high[1] - low[1]) / dash) + 1;
    const double count = std::min(std::ceil((hi - lo - phase) / dash), most);
    auto at = [&](double d) { return ImVec2(static_cast<float>(enter_x + ux * d), static_cast<float>(enter_y + uy * d)); };
    for (double n = 0; n < count; ++n) {
        const double d = phase + n * dash;
        painter_->AddLine(at(d), at(std::min(d + 7, length - lo)), colour, width);
    }
}

void ViewPainter::ring(Float3 centre, float radius, int segments, std::uint32_t colour, float width) const
{
    std::vector<Float3> points;
    for (int i = 0; i <= segments; ++i) {
        const double a = 2 * M_PI * i / segments;
        points.push_back(f3(centre[0] + radius * std::cos(a), centre[1] + radius * std::sin(a), centre[2]));
    }
    polyline(points, colour, width);
}

void ViewPainter::box_edges(const std::array<Float3, 8>& c, std::uint32_t colour, float width) const
{
    for (int i = 0; i < 4; ++i) {
        segment(c[i], c[(i + 1) % 4], colour, width);
        segment(c[4 + i], c[4 + (i + 1) % 4], colour, width);
        segment(c[i], c[4 + i], colour, width);
    }
}

void draw_stand_marker(const ViewPainter& view, std::array<double, 3> p, double yaw, std::uint32_t rgb)
{
    const auto [x, y, z] = p;
    std::array<Float3, 8> corners{};
    const double xs[4] = {x - 16, x + 16, x + 16, x - 16}, ys[4] = {y - 16, y - 16, y + 16, y + 16};
    for (int i = 0; i < 4; ++i) {
        corners[i] = f3(xs[i], ys[i], z);
        corners[4 + i] = f3(xs[i], ys[i], z + 72);
    }
    view.box_edges(corners, rgb_at(rgb, 204), 1.0f);
    const double c = std::cos(yaw * degrees), s = std::sin(yaw * degrees), h = z + 64;
    const std::uint32_t solid = opaque(rgb);
    const Float3 tip = f3(x + 56 * c, y + 56 * s, h);
    const Float3 left = f3(x + 40 * c - 5 * s, y + 40 * s + 5 * c, h);
    const Float3 right = f3(x + 40 * c + 5 * s, y + 40 * s - 5 * c, h);
    view.segment(f3(x, y, h), f3(x + 42 * c, y + 42 * s, h), solid, 2.0f);
    view.segment(left, tip, solid, 2.0f);
    view.segment(right, tip, solid, 2.0f);
    view.segment(left, right, solid, 2.0f);
}

void draw_wall(const ViewPainter& view, const Value& wall_value, std::uint32_t rgb)
{
    const arena::WallRef wall(wall_value);
    auto from = array_of(wall.from()), to = array_of(wall.to());
    if (!from || !to)
        return;
    const double height = wall.height();
    const double bottom = std::min((*from)[2], (*to)[2]) - 16, top = std::max((*from)[2], (*to)[2]) + height;
    auto at = [](const std::array<double, 3>& p, double z) { return f3(p[0], p[1], z); };
    const std::uint32_t solid = opaque(rgb);
    view.segment(at(*from, bottom), at(*to, bottom), solid, 2.5f);
    view.segment(at(*to, bottom), at(*to, top), solid, 2.5f);
    view.segment(at(*to, top), at(*from, top), solid, 2.5f);
    view.segment(at(*from, top), at(*from, bottom), solid, 2.5f);
    for (int k = 1; k <= 3; ++k) {
        const double z = bottom + k * (top - bottom) / 4;
        view.segment(at(*from, z), at(*to, z), rgb_at(rgb, 229), 1.0f);
    }
}

void draw_zone(const ViewPainter& view, const Value& zone, std::uint32_t rgb, bool fail)
{
    const arena::Box box = arena::zone_shape(zone);
    const double yaw = arena::zone_yaw(zone) * degrees;
    const double cx = (box.min.x + box.max.x) / 2, cy = (box.min.y + box.max.y) / 2;
    const double c = std::cos(yaw), s = std::sin(yaw);
    auto turned = [&](double x, double y, double z) {
        const double dx = x - cx, dy = y - cy;
        return f3(cx + dx * c - dy * s, cy + dx * s + dy * c, z);
    };
    const double xs[4] = {box.min.x, box.max.x, box.max.x, box.min.x};
    const double ys[4] = {box.min.y, box.min.y, box.max.y, box.max.y};
    std::array<Float3, 8> corners{};
    for (int i = 0; i < 4; ++i) {
        corners[i] = turned(xs[i], ys[i], box.min.z);
        corners[4 + i] = turned(xs[i], ys[i], box.max.z);
    }
    const std::uint32_t colour = rgb_at(rgb, 229);
    view.box_edges(corners, colour, 1.0f);
    if (!fail)
        return;
    const bool cylinder = arena::ZoneRef(zone).is_cylinder();
    const double floor = cylinder ? box.min.z : std::min(box.min.z + 16, box.max.z);
    const double span = (box.max.x - box.min.x) + (box.max.y - box.min.y);
    const int n = std::clamp(static_cast<int>(std::ceil(span / 45)), 1, 24);
    for (int i = 1; i < n; ++i) {
        const double l = i * span / n + (box.min.x - box.max.y);
        const double x0 = std::max(box.min.x, box.min.y + l), x1 = std::min(box.max.x, box.max.y + l);
        if (x1 - x0 <= 1)
            continue;
        view.segment(turned(x0, x0 - l, floor + 1), turned(x1, x1 - l, floor + 1), colour, 1.5f);
    }
}

void draw_grid(const ViewPainter& view)
{
    for (int i = -32; i <= 32; ++i) {
        const float at = static_cast<float>(i * 128);
        const std::uint32_t colour = i % 8 == 0 ? gui::palette::grid_major.u32() : gui::palette::grid_minor.u32();
        view.segment({at, -4096, 0}, {at, 4096, 0}, colour, 1.0f);
        view.segment({-4096, at, 0}, {4096, at, 0}, colour, 1.0f);
    }
}

void draw_overlay(const view::WorldInputs& in, float origin_x, float origin_y, ImDrawList* painter)
{
    const ViewPainter view(in.camera, origin_x, origin_y, painter);
    const view::ViewState* state = (&in.view);
    if (!state || !state->map.loaded())
        draw_grid(view);
    const Value& arena = in.document.arena;

    draw_spawns(in, view);
    // With thousands of bots their layer is most of a frame's work: it is kept as drawn while nothing it shows moved.
    if (!hidden(in, "bot")) {
        if (painter)
            paint_bots(in, origin_x, origin_y, *painter);
        else
            draw_bots(in, view);
    }
    draw_zeduvas(in, view);
    draw_routes(in, view);
    draw_paths(in, view);
    draw_points(in, view);
    if (!hidden(in, "zone"))
        for (const arena::ZoneRef& zone : arena::zones_of(arena))
            draw_zone(view, zone.value(), zone_colour(zone.value()), zone.fails());
    if (!hidden(in, "wall"))
        for (const arena::WallRef& wall : arena::walls_of(arena))
            draw_wall(view, wall.value(), wall_colour(wall));

    draw_drag_preview(in, view);
    draw_training_zeduvas(in, view);
    draw_pending_zeduva(in, view);

    if (!hidden(in, "world"))
        world::draw_parts(in, view);
    props_panel::draw_props(in, view);
    draw_solution_path(in, view);
    targets_panel::draw_sets(in, view);
    draw_bomb(in, view);

    // The first corner of a zone or wall waiting for its second click.
    if (state && state->pending) {
        const auto& p = state->pending->point;
        view.ring(f3(p[0], p[1], p[2] + 1), 10, 24, table(255, 255, 255, 255), 2.0f);
    }

    view::draw_handles(in, view);
    if (painter && !in.problem_marks.empty())
        paint_problem_dots(in, origin_x, origin_y, *painter);
    else
        draw_problem_dots(view, in);

    // The rings around the multi-selected bots and the selection.
    if (const PickedBots picked(in.document.selection); !picked.empty())
        for (const Value& bot : editor::view::drawn_bots(in)) {
            const arena::BotRef ref(bot);
            const std::string_view id = ref.id();
            if (id.empty() || !picked.contains(id))
                continue;
            if (auto p = ref.position())
                for (float r : {22.0f, 24.5f})
                    view.ring(f3(p->x, p->y, p->z + 1), r, 32, table(44, 114, 192, 204), 1.4f);
        }
    if (auto anchor = view::selection_anchor(in))
        for (float r : {22.0f, 24.5f, 27.0f})
            view.ring(f3((*anchor)[0], (*anchor)[1], (*anchor)[2] + 1), r, 32, table(55, 142, 240, 255), 1.6f);
}

} // namespace editor::overlay
