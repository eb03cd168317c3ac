#pragma once
// The point lists the overlay draws arena members through: a spawn's view wedge, a bot's view arc, upright circles,
// the raised points of paths and the flights of zeduvas; and the path a saved solution took, with its kills.
#include "arena-format/values.h"
#include "base/json/value.h"

#include <array>
#include <span>
#include <vector>

namespace editor::view {
struct WorldInputs;
}

namespace editor::overlay {

class ViewPainter;
using Point3 = std::array<float, 3>;

// Appends the n + 1 points of a 90° arc of radius 640 about the centre, from yaw − half-angle in steps of 90° / n,
// at the centre's height.
void wedge_points(std::vector<Point3>& points, Point3 centre, double yaw, double half_angle, int steps);
// The points of an arc about the centre at angles yaw − half-angle + i · 7.5° for i in [first, last].
std::vector<Point3> arc_points(Point3 centre, double yaw, double half_angle, float radius, int first, int last);
// The points centre + r cos(a) d + r sin(a) up, a = i / 20 of a turn, for i in [first, last].
std::vector<Point3> upright_circle_points(Point3 centre, Point3 direction, float radius, int first, int last);
// The points of a zeduva's recorded flight: elements 1, 2 and 3 of each frame that is an array of four or more
// numbers there; other frames are skipped.
std::vector<Point3> flight_points(std::span<const base::json::Value> frames);
// The positions raised 4 units.
std::vector<Point3> raised_points(std::span<const ::arena::V3> positions);

// The shown solution's recording as a line with a ring every Rate-th frame, its start and end rings and a marker
// with the bot and time of each kill; nothing without a shown solution or for fewer than two frames.
void draw_solution_path(const view::WorldInputs& in, const ViewPainter& view);

} // namespace editor::overlay
