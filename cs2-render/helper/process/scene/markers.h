#pragma once
// The translucent shapes the helper draws over the map as plain triangle lists: spheres, flat rings, the arena's
// fail walls and target grids. Every builder appends whole triangles to one growing list.
#include "cs2-render/gpu/renderer.h"

#include "arena-format/arena.h"

#include <array>
#include <string_view>
#include <vector>

namespace render::markers {

using Colour = std::array<float, 4>;
using Vertices = std::vector<gpu::OverlayVertex>;

// An icosphere of 320 triangles.
void sphere(Vertices& out, Vec3 centre, float radius, Colour colour);
// A flat band of 48 segments one unit above the centre, from max(r - max(r / 6, 3), 0) out to r.
void ring(Vertices& out, Vec3 centre, float radius, Colour colour);
// A fail wall's panel: from 16 below its lower end to its Height (128 by default) above its higher end.
void wall_panel(Vertices& out, const arena::Wall& wall);
// "#RRGGBB" in either letter case; none for any other text.
std::optional<Colour> hex_colour(std::string_view text, float alpha);
// The enabled fail walls' panels, then a sphere on every cell of every enabled target grid.
Vertices arena_markers(const arena::Arena& arena);

} // namespace render::markers
