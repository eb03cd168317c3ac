#pragma once
// The translucent shapes the helper draws over the map as plain triangle lists: spheres, flat rings, the arena's
// fail walls and target grids. Every builder appends whole triangles to one growing list.
#include "cs2-render/gpu/renderer.h"

#include "arena-format/arena.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace render::markers {

using Colour = std::array<float, 4>;
using Vertices = std::vector<gpu::OverlayVertex>;

// An icosphere of 320 triangles.
void sphere(Vertices& out, Vec3 centre, float radius, Colour colour);
// A flat band of 48 segments one unit above the centre, from max(r - max(r / 6, 3), 0) out to r.
void ring(Vertices& out, Vec3 centre, float radius, Colour colour);
// A flat disc one unit above the centre: solid to half its radius, fading to nothing at the rim; 32 segments.
void soft_disc(Vertices& out, Vec3 centre, float radius, Colour colour);
// Half an ellipsoid of horizontal radius `a` and height `b` (upward when positive, downward when negative).
void dome(Vertices& out, Vec3 centre, float a, float b, Colour colour);
// A disc turned toward the eye, solid at its centre and fading out to its rim.
void puff(Vertices& out, Vec3 centre, float radius, Vec3 eye, Colour colour);

struct TrailPoint {
    double time = 0;
    Vec3 position;
};
// A ribbon 3 units wide along the points, turned toward the eye, gone within 24 units of it and fading to 30 % over
// the 1.5 s after each point was passed; `colour` is 0xRRGGBB.
void trail(Vertices& out, std::span<const TrailPoint> points, std::uint32_t colour, float opacity, double now, Vec3 eye);

// The visible effect of a grenade `seconds` after it went off: fire, flash, explosion or smoke; nothing for other
// items or before it.
void grenade_effect(Vertices& out, std::string_view item, double seconds, Vec3 position, Vec3 eye);

// A fail wall's panel: from 16 below its lower end to its Height (128 by default) above its higher end.
void wall_panel(Vertices& out, const arena::Wall& wall);
// "#RRGGBB" in either letter case; none for any other text.
std::optional<Colour> hex_colour(std::string_view text, float alpha);
// The enabled fail walls' panels, then a sphere on every cell of every enabled target grid.
Vertices arena_markers(const arena::Arena& arena);

} // namespace render::markers
