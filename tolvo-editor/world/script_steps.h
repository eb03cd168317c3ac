#pragma once
// The scripted-run steps of the 3D view that press at world points: the ray starts 40 units above the point and
// points straight down, and the screen point handed along is the middle of the view.
#include <ostream>
#include <string_view>

namespace editor::app {
struct App;
class FrameHost;
} // namespace editor::app

namespace editor::view {

// worldclick:x,y,z: a press above the point, then the end of the gesture.
bool step_worldclick(app::App& app, app::FrameHost& host, std::string_view argument, std::ostream& out);
// worlddrag:x0,y0,z0,x1,y1,z1: a press above the first point, eight moves to the second, the end of the gesture.
bool step_worlddrag(app::App& app, app::FrameHost& host, std::string_view argument, std::ostream& out);

// viewpoint:x,y,z: prints where the view shows the world point, in window pixels ("viewpoint: <x>,<y>"), or
// "viewpoint: behind" for a point behind the camera's near limit; for runs that read their screenshots.
bool step_viewpoint(app::App& app, app::FrameHost& host, std::string_view argument, std::ostream& out);

} // namespace editor::view
