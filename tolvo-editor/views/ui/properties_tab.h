#pragma once
// What the Properties tab is drawn with: the open document, the views' shared state it reads and writes, what the
// arena overview shows besides the document, the common actions, and what its sections ask of the shell beyond
// them. The shell builds one each frame (app/wire_ui); tests build one over objects of their own.
#include "tolvo-editor/document/document.h"
#include "tolvo-editor/document/lookup.h"
#include "tolvo-editor/document/target_edits.h"
#include "tolvo-editor/services/backend/state.h"
#include "tolvo-editor/views/shared/actions.h"
#include "tolvo-editor/views/shared/checks.h"
#include "tolvo-editor/views/shared/outline_state.h"
#include "tolvo-editor/views/shared/pointer.h"
#include "tolvo-editor/views/shared/windows.h"
#include "cs2-assets/map/entities.h"

#include "base/json/value.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace editor::templates {
class TemplateLibrary;
}
namespace editor::problems {
struct PendingAction;
}

namespace editor::ui {

// What the sections ask of the shell besides the common actions: what the selection operations do, the sections
// other folders draw, the view's picks and layers, and the actions of problem rows, next steps and examples.
class PanelActions {
public:
    virtual ~PanelActions() = default;

    // The selection turned to the camera's yaw, the camera flown to it, the deletion of an object asked for (the selection kept unless of that kind), and a bot added to
    // or taken out of the multi-selection (Ctrl+click).
    virtual void face_camera() = 0;
    virtual void focus_selection() = 0;
    virtual void delete_object(ObjectKind kind, std::size_t index) = 0;
    virtual void toggle_bulk_bot(std::size_t index) = 0;
    // The bot panel of bot `index` (its rows read `bot`, a copy), and the panel of several selected bots.
    virtual void bot_section(std::size_t index, const base::json::Value& bot) = 0;
    virtual void bulk_section(bool enabled, std::span<const std::size_t> indexes) = 0;
    // Makes the kind's layer shown when it is hidden (the settings are saved).
    virtual void show_layer(ObjectKind kind) = 0;
    // The view's next click answers: a prop's new place (with an Id) or new props (without), a target set's grid
    // origin or zone, a World entry's map entity (by the entry's Id). Each replaces the pick before.
    virtual void pick_prop_place(std::optional<std::string> id) = 0;
    virtual void pick_target(targets_panel::StartPick pick) = 0;
    virtual void pick_entity(std::string part_id) = 0;
    // The view's next floor click places the bomb (its planter's spot).
    virtual void pick_bomb_spot() = 0;
    // Ends the pick the view waits for, if any (the picking of the bots that come out lives in the pointer).
    virtual void end_pick() = 0;
    // A problem row's click, and "Duplicate to edit" of an example (by its template key).
    virtual void problem_action(const problems::PendingAction& pending) = 0;
    virtual void duplicate_example(const std::optional<std::string>& template_key) = 0;
};

struct PropertiesTab {
    OpenDocument& document;
    views::Outline& outline;
    views::Pointer& pointer;
    views::Checks& checks;
    views::Windows& windows;
    const templates::TemplateLibrary* templates = nullptr; // none: every arena counts as blank
    std::string_view map_name; // the view's map, for an arena without one
    const backend::ArenaOrigin* origin = nullptr; // the open arena's place on the web service
    // The map's interactive entities as the loader registered them; none while no map is loaded.
    std::shared_ptr<const std::vector<assets::map::InteractiveEntity>> map_entities;
    views::Actions& actions;
    PanelActions& panel;
};

} // namespace editor::ui
