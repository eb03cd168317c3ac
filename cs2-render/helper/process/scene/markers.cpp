#include "cs2-render/helper/process/scene/markers.h"

#include "cs2-render/helper/process/scene/faces.h"

#include <charconv>
#include <cmath>
#include <numbers>

namespace {

using namespace render::markers;

constexpr float two_pi = float(2 * std::numbers::pi);

void put(Vertices& out, render::Vec3 p, const Colour& c)
{
    out.push_back({{p.x, p.y, p.z}, {c[0], c[1], c[2], c[3]}});
}

const std::vector<render::faces::Triangle>& unit_sphere()
{
    static const std::vector<render::faces::Triangle> triangles = [] {
        constexpr float t = 1.618034f;
        const std::array<render::faces::Point, 12> vertices = {{{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0},
                                                                 {0, -1, t}, {0, 1, t}, {0, -1, -t}, {0, 1, -t},
                                                                 {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}}};
        const std::array<render::faces::Face, 20> faces = {
            {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11}, {1, 5, 9},  {5, 11, 4},
             {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6},  {3, 6, 8},
             {3, 8, 9},  {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}}};
        const auto once = render::faces::split_triangles(render::faces::face_triangles(faces, vertices));
        return render::faces::split_triangles(once);
    }();
    return triangles;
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

void render::markers::wall_panel(Vertices& out, const arena::Wall& wall)
{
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
            const Colour colour = (target.color ? hex_colour(*target.color, 0.85f) : std::nullopt)
                                      .value_or(Colour{1.0f, 140.0f / 255, 0.0f, 0.85f});
            const float radius = float(target.size.value_or(8));
            for (std::uint64_t cell = 0; cell < target.grid->cells(); ++cell) {
                const arena::V3 at = target.grid->cell_position(cell);
                sphere(out, {float(at.x), float(at.y), float(at.z)}, radius, colour);
            }
        }
    return out;
}
