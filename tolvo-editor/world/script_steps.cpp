#include "tolvo-editor/world/script_steps.h"

#include "tolvo-editor/app/app.h"
#include "tolvo-editor/debug/script.h"
#include "tolvo-editor/world/overlay.h"
#include "tolvo-editor/world/picking.h"
#include "tolvo-editor/world/view_state.h"

#include <fmt/format.h>

#include <vector>

namespace editor::view {

namespace {

constexpr Float3 down{0, 0, -1};

Float3 above(float x, float y, float z) { return {x, y, z + 40}; }

} // namespace

bool step_worldclick(app::App& app, app::FrameHost&, std::string_view argument, std::ostream& out)
{
    const std::vector<float> n = debug::float_list(argument);
    if (n.size() < 3) {
        out << "script: worldclick needs x,y,z\n";
        return true;
    }
    pick_in_view(app, above(n[0], n[1], n[2]), down, app.camera.width / 2, app.camera.height / 2);
    end_gesture(app);
    return true;
}

bool step_worlddrag(app::App& app, app::FrameHost&, std::string_view argument, std::ostream& out)
{
    const std::vector<float> n = debug::float_list(argument);
    if (n.size() < 6) {
        out << "script: worlddrag needs x,y,z,x,y,z\n";
        return true;
    }
    pick_in_view(app, above(n[0], n[1], n[2]), down, app.camera.width / 2, app.camera.height / 2);
    for (int i = 1; i <= 8; ++i) {
        const float t = static_cast<float>(i) * 0.125f;
        drag_to(app, above(n[0] + t * (n[3] - n[0]), n[1] + t * (n[4] - n[1]), n[2] + t * (n[5] - n[2])), down);
    }
    end_gesture(app);
    return true;
}

bool step_viewpoint(app::App& app, app::FrameHost&, std::string_view argument, std::ostream& out)
{
    const std::vector<float> n = debug::float_list(argument);
    if (n.size() < 3) {
        out << "script: viewpoint needs x,y,z\n";
        return true;
    }
    const auto& origin = state(app).origin;
    const overlay::ViewPainter view(app.camera, origin[0], origin[1], nullptr);
    if (auto point = view.project({n[0], n[1], n[2]}))
        out << fmt::format("viewpoint: {:.1f},{:.1f}\n", (*point)[0], (*point)[1]);
    else
        out << "viewpoint: behind\n";
    return true;
}

} // namespace editor::view
