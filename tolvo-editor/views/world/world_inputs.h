#pragma once
// What the 3D view reads and changes, handed to it by the shell each frame (app/wire_world.cpp): the open document,
// the settings, the camera with the view's own redraw flags, the view's state between frames, the active tool and
// the pointer, the bots' shown motions and the timeline, the run preview, the game's files and the loaded map, what
// the game server showed, the checks' marks, and the actions the view raises.
#include "tolvo-editor/document/document.h"
#include "tolvo-editor/document/lookup.h"
#include "tolvo-editor/document/objects/bot.h"
#include "tolvo-editor/document/selection.h"
#include "tolvo-editor/document/tool.h"
#include "tolvo-editor/services/files/game_files.h"
#include "tolvo-editor/services/files/settings.h"
#include "tolvo-editor/services/maps/loaded_map.h"
#include "tolvo-editor/services/play/game_link.h"
#include "tolvo-editor/views/botview/bot_view.h"
#include "tolvo-editor/views/shared/actions.h"
#include "tolvo-editor/views/shared/bot_view_state.h"
#include "tolvo-editor/views/shared/pointer.h"
#include "tolvo-editor/views/shared/timeline_view.h"
#include "tolvo-editor/views/world/map_world.h"
#include "tolvo-editor/views/world/run_preview_state.h"
#include "tolvo-editor/toast.h"

#include "cs2-render/gpu/camera.h"
#include "arena-format/validate/reach.h"
#include "base/json/value.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace editor::templates {
class TemplateLibrary;
}
namespace editor::views {
class ViewRenderer;
}

namespace editor::view {

struct ViewState;

// What the view raises besides the chrome's actions: the clicks of the place tools that belong to the Props and
// Targets panels.
class WorldActions : public views::Actions {
public:
    // The Prop tool's click at the surface point `at`: a prop of the listed model, selected.
    virtual void add_prop(Double3 at) = 0;
    // The Targets tool's click at the floor point `at`: a grid of targets facing the spawn.
    virtual void place_targets(Double3 at) = 0;
};

struct WorldInputs {
    OpenDocument& document;
    Settings& settings;
    render::Camera& camera;
    // The view's own changes (the camera, a shown variant, a loaded model) ask for a redraw or a rebuilt scene
    // here; edits ask through the document.
    bool& view_dirty;
    bool& scene_dirty;
    ViewState& view;
    Tool& tool;
    views::Pointer& pointer;
    views::BotView& bot_view;
    timeline_ui::TimelineView& timeline;
    RunPreview& run_preview;
    services::GameFiles& game_files;
    services::LoadedMap& loaded_map;
    const play::GameLink& game_link;
    const validate::ProblemMarks& problem_marks;
    const templates::TemplateLibrary* templates;
    views::ViewRenderer* renderer; // none without a GPU
    const std::vector<base::json::Value>& training_preview;
    const std::filesystem::path& config_dir;
    bool modal_open;
    bool collision_overlay;
    WorldActions& actions;

    // The bots' shown motions as the bot view reads them, and as its edits change them (refusals toasted).
    botview::Motions motions() const
    {
        return {document.arena, bot_view, loaded_map.world_key, loaded_map.map_world.get(), document.revision};
    }
    botview::MotionEdit motion_edit();
};

// The bots the view draws and picks: the document's, no more than an arena holds. An arena past them is refused, its
// problems say so and none of its bots is compiled or checked; drawing the rest too cost each frame as much as they
// number.
inline std::span<const base::json::Value> drawn_bots(const WorldInputs& in)
{
    const std::span<const base::json::Value> bots = arena::bots_of(in.document.arena);
    return bots.first(std::min(bots.size(), ::arena::validate::most_bots));
}

// The objects of `kind` the view draws and picks: the bots among them as drawn_bots.
inline std::vector<const base::json::Value*> drawn_objects(const WorldInputs& in, ObjectKind kind)
{
    std::vector<const base::json::Value*> objects = objects_of_kind(in.document.arena, kind);
    if (kind == ObjectKind::Bot && objects.size() > ::arena::validate::most_bots)
        objects.resize(::arena::validate::most_bots);
    return objects;
}

// A toast of the view: information for 4 seconds unless told.
inline void show_toast(WorldInputs& in, std::string_view text, float seconds = 4, ToastKind kind = ToastKind::Info)
{
    in.actions.toast(std::string(text), seconds, kind);
}

inline botview::MotionEdit WorldInputs::motion_edit()
{
    return {document, bot_view, timeline, loaded_map.world_key,
            [this](std::string_view text) { show_toast(*this, text); }, loaded_map.map_world.get()};
}

} // namespace editor::view
