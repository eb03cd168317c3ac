/*
 * Builds translucent overlay shapes as flat triangle lists. The basic shapes (sphere, ring, disc,
 * dome, puff, trail) compute their corners and append them through put, three vertices to a
 * triangle, without an index list. The grenade effects are composed of discs, domes and puffs
 * chosen by item name and by the seconds since it went off. arena_markers walks an arena and turns
 * its fail walls and target grids into panels and spheres in a new list. Nothing is kept between
 * calls except the sphere mesh, which is built on first use and then shared.
 */
#include "cs2-render/helper/process/scene/markers.h"

#include "cs2-render/helper/process/scene/faces.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

namespace {

using namespace render::markers;

constexpr float two_pi = float(2 * std::numbers::pi);

// Adds one vertex. Callers must call it in multiples of three, because a stray vertex would shift
// the corners of every triangle appended after it.
void put(Vertices& out, render::Vec3 p, const Colour& c)
{
    out.push_back({{p.x, p.y, p.z}, {c[0], c[1], c[2], c[3]}});
}

// The mesh is a function-local static, so it is computed on the first call and later spheres only
// scale and move it.
const std::vector<render::faces::Triangle>& unit_sphere()
{
    static const std::vector<render::faces::Triangle> triangles = [] {
        // The golden ratio: with it, the twelve corners below form a regular icosahedron with
        // edges of equal length.
        constexpr float t = 1.618034f;
        const std::array<render::faces::Point, 12> vertices = {{{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0},
                                                                 {0, -1, t}, {0, 1, t}, {0, -1, -t}, {0, 1, -t},
                                                                 {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}}};
        const std::array<render::faces::Face, 20> faces = {
            {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11}, {1, 5, 9},  {5, 11, 4},
             {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6},  {3, 6, 8},
             {3, 8, 9},  {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}}};
        // Each split turns one triangle into four, so the 20 faces become 80 here and 320 on the
        // next line.
        const auto once = render::faces::split_triangles(render::faces::face_triangles(faces, vertices));
        return render::faces::split_triangles(once);
    }();
    return triangles;
}

// A disc in the plane of `s1` and `s2`: the centre in `colour`, a ring at `inner` of the radius in `inner_colour`,
// and the rim fading to nothing; 32 segments of three triangles.
void fading_disc(Vertices& out, render::Vec3 centre, render::Vec3 s1, render::Vec3 s2, float radius, float inner,
                 const Colour& inner_colour, const Colour& colour)
{
    // The rim keeps red, green and blue and drops only the alpha, so the fade does not drift
    // toward another hue.
    const Colour rim{colour[0], colour[1], colour[2], 0};
    // Segment 32 lands on a full turn, which closes the disc onto segment 0 up to rounding.
    auto at = [&](float r, int i) {
        const float a = float(i) / 32 * two_pi;
        return centre + (s1 * std::cos(a) + s2 * std::sin(a)) * r;
    };
    // Each segment is one wedge from the centre to the inner ring, then two triangles for the band
    // out to the rim: 9 vertices, or 288 for the disc.
    for (int i = 0; i < 32; ++i) {
        const render::Vec3 i0 = at(inner * radius, i), i1 = at(inner * radius, i + 1), r0 = at(radius, i),
                           r1 = at(radius, i + 1);
        put(out, centre, colour);
        put(out, i0, inner_colour);
        put(out, i1, inner_colour);
        put(out, i0, inner_colour);
        put(out, i1, inner_colour);
        put(out, r1, rim);
        put(out, i0, inner_colour);
        put(out, r1, rim);
        put(out, r0, rim);
    }
}

} // namespace

void render::markers::sphere(Vertices& out, Vec3 centre, float radius, Colour colour)
{
    for (const auto& triangle : unit_sphere())
        for (const auto& p : triangle)
            put(out, centre + Vec3{p[0], p[1], p[2]} * radius, colour);
}

void render::markers::ring(Vertices& out, Vec3 centre, float radius, Colour colour)
{
    // The band is a sixth of the radius but at least 3 wide: radius 60 gives an inner edge of 50,
    // radius 12 gives 9. For a radius below 3 the inner edge stops at 0 and the ring becomes a
    // full disc.
    const float inner = std::max(radius - std::max(radius / 6, 3.0f), 0.0f);
    const float z = centre.z + 1;
    auto at = [&](float r, int i) {
        const float a = float(i) / 48 * two_pi;
        return Vec3{centre.x + r * std::cos(a), centre.y + r * std::sin(a), z};
    };
    for (int i = 0; i < 48; ++i) {
        put(out, at(radius, i), colour);
        put(out, at(radius, i + 1), colour);
        put(out, at(inner, i + 1), colour);
        put(out, at(radius, i), colour);
        put(out, at(inner, i + 1), colour);
        put(out, at(inner, i), colour);
    }
}

void render::markers::soft_disc(Vertices& out, Vec3 centre, float radius, Colour colour)
{
    // The x and y axes span the disc, so it lies level. Passing the same colour for centre and
    // ring is what keeps the inner half solid.
    fading_disc(out, centre + Vec3{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, radius, 0.5f, colour, colour);
}

void render::markers::dome(Vertices& out, Vec3 centre, float a, float b, Colour colour)
{
    // Ring 0 is the base, at full radius and the centre's height; ring 8 is the tip, where the
    // radius shrinks to nothing and the height reaches b. A negative b mirrors the shape downward
    // and so also reverses the winding of its triangles.
    auto at = [&](int ring, int segment) {
        const float phi = float(ring) / 8 * float(std::numbers::pi / 2);
        const float theta = float(segment) / 32 * two_pi;
        return centre + Vec3{a * std::cos(phi) * std::cos(theta), a * std::cos(phi) * std::sin(theta), b * std::sin(phi)};
    };
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 32; ++j) {
            for (const Vec3& p : {at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i, j), at(i + 1, j + 1), at(i + 1, j)})
                put(out, p, colour);
        }
}

void render::markers::puff(Vertices& out, Vec3 centre, float radius, Vec3 eye, Colour colour)
{
    const Vec3 d = normalize(eye - centre);
    // A level vector at right angles to the view. It vanishes when the eye is straight above or
    // below the centre, and the x axis then stands in.
    Vec3 s1{-d.y, d.x, 0};
    s1 = length(s1) > 0 ? normalize(s1) : Vec3{1, 0, 0};
    Vec3 s2 = cross(d, s1);
    // If d itself is zero or not a number, as when the eye sits on the centre, both fallbacks
    // apply and the disc lies flat. Testing for greater than zero also turns away NaN lengths.
    s2 = length(s2) > 0 ? normalize(s2) : Vec3{0, 1, 0};
    fading_disc(out, centre, s1, s2, radius, 0.55f, {colour[0], colour[1], colour[2], colour[3] / 2}, colour);
}

void render::markers::trail(Vertices& out, std::span<const TrailPoint> points, std::uint32_t colour, float opacity,
                            double now, Vec3 eye)
{
    if (points.size() < 2)
        return;
    opacity = std::clamp(opacity, 0.0f, 1.0f);
    const float r = float((colour >> 16) & 0xff) / 255, g = float((colour >> 8) & 0xff) / 255,
                b = float(colour & 0xff) / 255;
    auto alpha_at = [&](const TrailPoint& p) {
        // Closeness to the eye: 0 up to 24 units away, 0.5 at 60, and 1 from 96 on.
        const float near = std::clamp((length(p.position - eye) - 24) / 72, 0.0f, 1.0f);
        // Runs from 1 when the point is passed to 0 after 1.5 s. At 0.75 s it is 0.5, which the
        // next line turns into a factor of 0.65; a point later than now counts as fresh.
        const float age = std::clamp(float((now - p.time) / -1.5 + 1), 0.0f, 1.0f);
        return near * (age * 0.7f + 0.3f) * opacity;
    };
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const TrailPoint& p0 = points[i];
        const TrailPoint& p1 = points[i + 1];
        const float a0 = alpha_at(p0), a1 = alpha_at(p1);
        // A segment is dropped only when both ends are invisible; with one visible end it still
        // has to fade across its length.
        if (!(a0 > 0) && !(a1 > 0))
            continue;
        const Vec3 middle = (p0.position + p1.position) * 0.5f;
        // Perpendicular to both the segment and the line of sight, so the ribbon shows its width
        // to the eye. It is zero when the two points coincide or the segment points straight at
        // the eye, and such a segment has no direction to widen in.
        const Vec3 across = cross(p1.position - p0.position, eye - middle);
        if (!(length(across) > 0))
            continue;
        const Vec3 w = normalize(across) * 1.5f;
        const Colour c0{r, g, b, a0}, c1{r, g, b, a1};
        put(out, p0.position - w, c0);
        put(out, p0.position + w, c0);
        put(out, p1.position + w, c1);
        put(out, p0.position - w, c0);
        put(out, p1.position + w, c1);
        put(out, p1.position - w, c1);
    }
}

void render::markers::grenade_effect(Vertices& out, std::string_view item, double seconds, Vec3 position, Vec3 eye)
{
    // Written as a negation so that NaN is turned away along with negative times.
    if (!(seconds >= 0))
        return;
    const float t = float(seconds);
    if (item == "weapon_molotov" || item == "weapon_incgrenade") {
        // Stays between 0.7 and 1 and depends on the time alone, so the same moment gives the same
        // brightness.
        const float flicker = std::cos(7 * t) * std::sin(23 * t) * 0.15f + 0.85f;
        // The fire's radius grows from 33 at the start to 110 at half a second, then stays.
        const float g = (std::min(2 * t, 1.0f) * 0.7f + 0.3f) * 110;
        soft_disc(out, position, g, {1.0f, 122.0f / 255, 26.0f / 255, 0.55f * flicker});
        // The brighter core lies half a unit above the outer disc, so the two do not share a
        // plane.
        soft_disc(out, position + Vec3{0, 0, 0.5f}, 0.55f * g, {1.0f, 210.0f / 255, 60.0f / 255, 0.5f * flicker});
        return;
    }
    if (item == "weapon_flashbang" || item == "weapon_hegrenade") {
        if (t >= 0.35f)
            return;
        // Over the 0.35 s the radius grows from 24 to 120 while the alpha falls from 0.85 to 0;
        // halfway they are 72 and 0.425.
        const float u = t / 0.35f;
        const float radius = (0.8f * u + 0.2f) * 120, alpha = (1 - u) * 0.85f;
        const Colour colour = item == "weapon_flashbang" ? Colour{1, 1, 1, alpha}
                                                         : Colour{1, 160.0f / 255, 64.0f / 255, alpha};
        // One dome up and one down with the same radius close into a full sphere.
        dome(out, position, radius, radius, colour);
        dome(out, position, radius, -radius, colour);
        return;
    }
    if (item == "weapon_smokegrenade") {
        // Falls from 1 to 0 over the first second. Squaring it makes the cloud grow fast and then
        // settle: radius 36 at the start, 117 at half a second, 144 from one second on.
        const float v = 1 - std::min(t, 1.0f);
        const float big = ((1 - v * v) * 0.75f + 0.25f) * 144;
        const float grey[3] = {180.0f / 255, 183.0f / 255, 186.0f / 255};
        puff(out, position + Vec3{0, 0, 0.45f * big}, big, eye, {grey[0], grey[1], grey[2], 0.85f});
        // Cosine, sine and height of five smaller puffs, a fifth of a turn apart and starting at
        // 0.4 radians. Heights are fractions of the cloud's radius and alternate between 0.3 and
        // 0.42.
        const float around[5][3] = {{0.921061f, 0.38941833f, 0.3f},
                                    {-0.085735366f, 0.9963179f, 0.42f},
                                    {-0.9740484f, 0.22633985f, 0.3f},
                                    {-0.5162595f, -0.8564322f, 0.42f},
                                    {0.6549825f, -0.755644f, 0.3f}};
        for (const auto& [c, s, h] : around)
            puff(out, {position.x + 0.42f * big * c, position.y + 0.42f * big * s, position.z + h * big}, 0.52f * big, eye,
                 {grey[0], grey[1], grey[2], 0.6f});
    }
}

void render::markers::wall_panel(Vertices& out, const arena::Wall& wall)
{
    // The lowest and highest ends set level edges even when the wall slopes: ends at 0 and 64
    // without a Height give a panel from -16 to 192.
    const float bottom = float(std::min(wall.from.z, wall.to.z) - 16);
    const float top = float(std::max(wall.from.z, wall.to.z) + wall.height.value_or(128));
    const Colour colour{1.0f, 61.0f / 255, 90.0f / 255, 0.45f};
    const float fx = float(wall.from.x), fy = float(wall.from.y), tx = float(wall.to.x), ty = float(wall.to.y);
    for (const Vec3& p : {Vec3{fx, fy, bottom}, Vec3{tx, ty, bottom}, Vec3{tx, ty, top}, Vec3{fx, fy, bottom},
                          Vec3{tx, ty, top}, Vec3{fx, fy, top}})
        put(out, p, colour);
}

std::optional<Colour> render::markers::hex_colour(std::string_view text, float alpha)
{
    if (text.size() != 7 || text.front() != '#')
        return std::nullopt;
    std::string_view digits = text.substr(1);
    // A leading plus is taken, as a common number reader would.
    if (digits.front() == '+')
        digits.remove_prefix(1);
    unsigned value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    // The whole text must be consumed: "#12345g" parses up to the g without an error and is
    // refused only by the end check.
    if (error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return Colour{float((value >> 16) & 0xff) / 255, float((value >> 8) & 0xff) / 255, float(value & 0xff) / 255,
                  alpha};
}

Vertices render::markers::arena_markers(const arena::Arena& arena)
{
    Vertices out;
    if (arena.walls)
        for (const auto& wall : *arena.walls)
            if (wall.enabled.value_or(true) && wall.role == arena::WallRole::Fail)
                wall_panel(out, wall);
    if (arena.targets)
        for (const auto& target : *arena.targets) {
            if (!target.enabled.value_or(true) || !target.grid)
                continue;
            // A colour that cannot be read falls back to the same orange as a missing one.
            const Colour colour = (target.color ? hex_colour(*target.color, 0.85f) : std::nullopt)
                                      .value_or(Colour{1.0f, 140.0f / 255, 0.0f, 0.85f});
            const float radius = float(target.size.value_or(8));
            // Each cell costs a full sphere of 960 vertices, so a grid of 100 cells adds 96,000.
            for (std::uint64_t cell = 0; cell < target.grid->cells(); ++cell) {
                const arena::V3 at = target.grid->cell_position(cell);
                sphere(out, {float(at.x), float(at.y), float(at.z)}, radius, colour);
            }
        }
    return out;
}
