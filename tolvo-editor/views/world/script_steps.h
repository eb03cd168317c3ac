#pragma once
// The scripted-run steps of the 3D view that press in it: at fractions of the view, through the camera (click,
// altclick, drag, slide), or at world points, where the ray starts 40 units above the point and points straight down
// and the screen point handed along is the middle of the view (worldclick, worlddrag).
#include <ostream>
#include <string_view>

namespace editor::view {
struct WorldInputs;
} // namespace editor::view

namespace editor::view {

// click:x,y: a press at that fraction of the view, then the end of the gesture.
bool step_click(view::WorldInputs& in, std::string_view argument, std::ostream& out);
// altclick:x,y: the same with the Alt key held for the press (the fractions kept within the view).
bool step_altclick(view::WorldInputs& in, std::string_view argument, std::ostream& out);
// drag:x0,y0[,x1,y1]: a press at the first point, a move to the second when given, the end of the gesture.
bool step_drag(view::WorldInputs& in, std::string_view argument, std::ostream& out);
// slide:x0,y0,x1,y1,n: a press at the first point, n moves along the line to the second, the end of the gesture.
bool step_slide(view::WorldInputs& in, std::string_view argument, std::ostream& out);
// worldclick:x,y,z: a press above the point, then the end of the gesture.
bool step_worldclick(view::WorldInputs& in, std::string_view argument, std::ostream& out);
// worlddrag:x0,y0,z0,x1,y1,z1: a press above the first point, eight moves to the second, the end of the gesture.
bool step_worlddrag(view::WorldInputs& in, std::string_view argument, std::ostream& out);

// viewpoint:x,y,z: prints where the view shows the world point, in window pixels ("viewpoint: <x>,<y>"), or
// "viewpoint: behind" for a point behind the camera's near limit; for runs that read their screenshots.
bool step_viewpoint(view::WorldInputs& in, std::string_view argument, std::ostream& out);

// look:b[,around[,distance]]: puts the camera `distance` (120) from bot b's pose at the preview clock, `around`
// degrees (0) from where the bot faces, at the bot's height + 50, looking back level at it; nothing for a bot without
// a pose. A recorded variant's sample is printed ("look: bot <b> at <sample>").
bool step_look(view::WorldInputs& in, std::string_view argument, std::ostream& out);

// check: runs the check against the map and prints its report, a line each.
bool step_check(view::WorldInputs& in, std::string_view argument, std::ostream& out);

// characters[:on|off]: switches bot models on or off; without an argument prints whether characters are on and
// drawn, how many the character pass was last given and how many agents are posed ("characters: on=1 drawn=1
// posed=1 agents=1"). The run's "characters:wait" (a step again every 10 frames until characters_ready) is the
// shell's, which owns the script.
bool step_characters(view::WorldInputs& in, std::string_view argument, std::ostream& out);
// Whether the characters are drawn and the character pass holds them.
bool characters_ready(const view::WorldInputs& in);

} // namespace editor::view
