/*
 * Draws the labelled rows for a World entry's start settings and turns a click into a queued
 * WorldEdit instead of writing the document. A row shows the text it was handed, its menu compares
 * the options with that text, and only a different choice is queued. The panel that owns the
 * vector applies it after drawing, so the values it read beforehand still hold for the later rows.
 */
#include "tolvo-editor/views/ui/world_rows.h"

#include "tolvo-editor/document/labels.h"
#include "tolvo-editor/views/ui/property_rows.h"
#include "tolvo-editor/views/shared/ui_widgets.h"
#include "tolvo-editor/gui/theme.h"
#include "tolvo-editor/gui/shown_text.h"

#include <imgui.h>

#include <array>
#include <fmt/format.h>

namespace editor::ui {

// ImGui edits a local copy, so the caller's state stays as it was and the change travels in the
// return value alone. The widget id is the same for every label, so two of these in one window
// need different ids pushed around them, as show_world_part does with the entry's index.
std::optional<bool> enabled_toggle(std::string_view label, bool enabled, const char* hover)
{
    title_cell(label);
    bool on = enabled;
    const bool changed = ImGui::Checkbox("at the start##enabled", &on);
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("%s", hover);
    return changed ? std::optional<bool>(on) : std::nullopt;
}

std::optional<base::json::Value> enabled_value(bool enabled)
{
    return enabled ? std::nullopt : std::optional<base::json::Value>(false);
}

} // namespace editor::ui

namespace editor::world {

namespace {

constexpr std::array<std::string_view, 5> difficulties = {"Easy", "Normal", "Hard", "Expert", "Nightmare"};
using arena::WorldPartField;
using ::arena::WorldKind;
using ::arena::WorldState;

} // namespace

void enabled_row(std::string_view label, bool enabled, std::size_t index, std::vector<WorldEdit>& edits)
{
    if (auto on = ui::enabled_toggle(label, enabled, "Off: nothing is applied until an event's Enable"))
        edits.push_back(WorldEdit{index, WorldPartField::Enabled, ui::enabled_value(*on)});
}

// The current choice is drawn selected, and a click on it queues nothing. A From text outside the
// list, say "Insane", marks no line, and the row shows "from Insane up" until another is picked.
void from_menu(const std::string& from, std::size_t index, std::vector<WorldEdit>& edits)
{
    if (ImGui::Selectable("at every difficulty", from.empty()) && !from.empty())
        edits.push_back(WorldEdit{index, WorldPartField::From, std::nullopt});
    for (std::string_view difficulty : difficulties) {
        const std::string text = fmt::format("from {} up", difficulty);
        if (ImGui::Selectable(text.c_str(), from == difficulty) && from != difficulty)
            edits.push_back(WorldEdit{index, WorldPartField::From, base::json::Value(std::string(difficulty))});
    }
}

void from_row(std::string_view label, const std::string& from, std::size_t index, std::vector<WorldEdit>& edits)
{
    ui::title_cell(label);
    const std::string face = from.empty() ? std::string("at every difficulty") : fmt::format("from {} up", from);
    // These two ids keep one entry's combo apart from another's, and both are popped whether the
    // list is open or not.
    ImGui::PushID("world_from");
    ImGui::PushID(static_cast<int>(index));
    ImGui::SetNextItemWidth(170);
    if (ImGui::BeginCombo("##from", face.c_str())) {
        from_menu(from, index, edits);
        ImGui::EndCombo();
    }
    ImGui::PopID();
    ImGui::PopID();
}

std::vector<std::string_view> state_options(std::string_view kind)
{
    const auto part = arena::world_kind(kind);
    const auto text = [](WorldState state) { return arena::world_state_text(state); };
    if (part == WorldKind::Door)
        return {"", text(WorldState::Open), text(WorldState::Closed), text(WorldState::Locked)};
    if (part == WorldKind::Vent || part == WorldKind::Glass)
        return {text(WorldState::Intact), text(WorldState::Broken)};
    // A kind without start states gets an empty list, so its menu has nothing to choose.
    return {};
}

void state_menu(std::string_view kind, const std::string& state, std::size_t index, std::vector<WorldEdit>& edits)
{
    for (std::string_view option : state_options(kind)) {
        const std::string text(labels::door_state_title(kind, option));
        // For a Door in state Open, clicking "" queues a removal, clicking Closed queues that
        // text, and clicking Open queues nothing.
        if (ImGui::Selectable(text.c_str(), option == state) && option != state)
            edits.push_back(WorldEdit{index, WorldPartField::State,
                                      option.empty() ? std::nullopt
                                                     : std::optional<base::json::Value>(std::string(option))});
    }
}

void world_state_row(std::string_view label, std::size_t index, std::string_view kind, const std::string& state,
                     std::vector<WorldEdit>& edits)
{
    ui::title_cell(label);
    const std::string face(labels::door_state_title(kind, state));
    ImGui::PushID("world_state");
    ImGui::PushID(static_cast<int>(index));
    ImGui::SetNextItemWidth(170);
    if (ImGui::BeginCombo("##state", face.c_str())) {
        state_menu(kind, state, index, edits);
        ImGui::EndCombo();
    }
    ImGui::PopID();
    ImGui::PopID();
}

bool world_entity_row(std::string_view label, const std::string& status, std::uint32_t colour)
{
    ui::title_cell(label);
    const bool clicked = ui::small_button("⌖ Pick");
    // Hover is asked about the item drawn last, so this has to stay between the button and the
    // status text.
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("Pick the door / vent in the view");
    ImGui::SameLine();
    // The note font may be absent; the pop below repeats this test to keep the font stack
    // balanced.
    ImFont* note = gui::fonts().note;
    if (note)
        ImGui::PushFont(note);
    ImGui::AlignTextToFramePadding();
    // 0xe8a33d splits into 232, 163 and 61, which divided by 255 give about 0.91, 0.64 and 0.24.
    // The "%s" keeps a percent sign in an entity name from being read as a format.
    ImGui::TextColored(ImVec4(((colour >> 16) & 0xff) / 255.0f, ((colour >> 8) & 0xff) / 255.0f, (colour & 0xff) / 255.0f, 1),
                       "%s", gui::shown_text(status).c_str());
    if (note)
        ImGui::PopFont();
    return clicked;
}

} // namespace editor::world
