#pragma once
// The overlay's shared drawing of movement: a recorded or compiled path coloured by how the player moves along it
// (standing or running, walking, crouching, in the air), its jump and crouch marks with their post arrows, and the
// wire sphere that targets, points and bursts are drawn as.
#include "base/json/value.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace editor::overlay {

class ViewPainter;

// One sample of a path: where, the yaw in degrees, and whether in the air and crouched.
struct PathSample {
    double x = 0, y = 0, z = 0, yaw = 0;
    bool airborne = false;
    bool crouched = false;
};

// The samples of a recording's "Frames" (::arena::json::read_frames), one per frame.
std::vector<PathSample> recording_samples(const base::json::Value* recording);

// The colour (0xRRGGBB) of the segment that ends at sample j: pale violet in the air, orange crouched, cyan at
// walking speed (5 to 165 units a second over the samples two either side), else the path's own colour.
std::uint32_t segment_colour(std::span<const PathSample> samples, std::size_t j, double rate, std::uint32_t rgb);

// The path's segments, lifted by `lift`, each in its segment colour, 3 wide (a stretch of one colour that runs
// straight on the screen as one line: see ViewPainter::polyline); nothing for fewer than two samples.
void draw_motion_path(const ViewPainter& view, std::span<const PathSample> samples, std::uint32_t rgb, double lift,
                      double rate);
// The jump take-offs and landings and the starts of crouching along the path.
void draw_path_events(const ViewPainter& view, std::span<const PathSample> samples);
// A post at sample i from height a to b above it, with a head pointing up (a < b) or down, across the path.
void draw_post_arrow(const ViewPainter& view, std::span<const PathSample> samples, std::size_t i, double a, double b,
                     std::uint32_t rgb);
// Six horizontal circles and eight upright great circles around the centre.
void draw_wire_sphere(const ViewPainter& view, std::array<float, 3> centre, float radius, std::uint32_t colour);

} // namespace editor::overlay
