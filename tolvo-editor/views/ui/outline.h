#pragma once
// The Outline tab: every object of the open arena by kind, with a visibility eye and a fold per kind, the bots split
// by layout when there are several, in-place renaming, and the ADD buttons that pick a tool for kinds that have no
// objects yet. Rows only report what was asked; the frame's last action is carried out after the tab is drawn.
#include "tolvo-editor/document/document.h"
#include "tolvo-editor/document/selection.h"
#include "tolvo-editor/document/tool.h"
#include "tolvo-editor/services/files/settings.h"
#include "tolvo-editor/views/shared/actions.h"
#include "tolvo-editor/views/shared/checks.h"
#include "tolvo-editor/views/shared/outline_state.h"
#include "tolvo-editor/views/ui/properties_tab.h"
#include "base/json/value.h"

#include <cstddef>
#include <cfloat>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace editor::outline {

// What the Outline tab is drawn with: the document, its own state (the name being typed), the settings that hold the
// hidden and folded layers (saved through `actions` after a change), the problem marks of its rows, the active tool,
// whether the run preview shows the player's view (its layers are the player's), and what it asks of the shell.
struct OutlineTab {
    OpenDocument& document;
    views::Outline& outline;
    Settings& settings;
    const views::Checks& checks;
    const Tool& tool;
    bool player_view = false;
    views::Actions& actions;
    ui::PanelActions& panel;
};

namespace action {
struct ToggleShown {
    ObjectKind kind;
};
struct ToggleFold {
    std::string layer; // a kind's layer name or "bot_layout_<n>"
};
struct Select {
    ObjectKind kind;
    std::size_t index;
    bool fly = false;
};
struct ToggleBulk {
    std::size_t index;
};
struct StartRename {
    ObjectKind kind;
    std::size_t index;
};
struct FinishRename {
    bool commit;
};
struct Delete {
    ObjectKind kind;
    std::size_t index;
};
struct ShowLayout {
    std::int64_t layout;
};
} // namespace action
using Action = std::variant<action::ToggleShown, action::ToggleFold, action::Select, action::ToggleBulk,
                            action::StartRename, action::FinishRename, action::Delete, action::ShowLayout>;

// The swatch colour of an object of a kind (zones by role, walls and points by marker or wake role), 0xRRGGBB.
std::uint32_t kind_colour(ObjectKind kind, const base::json::Value& object);

// "Layout A" for 0 (and below), up to "Layout Z" for 25; "Layout L26" from 26 on.
std::string layout_label(std::int64_t layout);

// Toggles a kind's layer in the hidden layers and saves; a selection of a kind now hidden is let go.
void show_kind(OutlineTab& tab, ObjectKind kind);

void apply_action(OutlineTab& tab, const Action& action);

void outline_tab(OutlineTab& tab);

// The problem level the Problems list gives the object with this "Id" (tag 0) or one of its keys (tag 1); none
// when it has none.
std::optional<std::uint8_t> problem_level(const views::Checks& checks, std::string key, std::uint8_t tag);

// A row's text label in the list's secondary grey, at 11.5, within `width`: a longer one ends in "…".
void row_label(std::string_view text, float width = FLT_MAX);

} // namespace editor::outline

