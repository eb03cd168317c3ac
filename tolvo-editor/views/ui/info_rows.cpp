#include "tolvo-editor/views/ui/info_rows.h"

#include "tolvo-editor/gui/icons.h"
#include "tolvo-editor/gui/palette.h"
#include "tolvo-editor/views/settings_window/rows.h"
#include "tolvo-editor/views/ui/property_rows.h"

#include <imgui.h>

#include <cmath>
#include <fmt/format.h>

namespace editor {

namespace {

ImVec4 grey() { return gui::palette::muted_text.vec4(); }
ImVec4 light() { return gui::palette::label_text.vec4(); }
// The votes mark: a skull, for the headshot votes the figure counts.
constexpr icons::Icon votes_icon = 39;

void value_label(std::string_view text, const ImVec4& colour)
{
    ImGui::PushStyleColor(ImGuiCol_Text, colour);
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    ImGui::PopStyleColor();
}

} // namespace

void variants::holds_spot_row()
{
    ui::row("", [] { value_label("Holds its spot", grey()); });
}

std::string ui::points_value(std::size_t count, double length)
{
    // The shortest form of the rounded length: a whole number shows no decimal point.
    return fmt::format("{} · {} u long", count, std::round(length));
}

void ui::points_row(std::size_t count, double length)
{
    row("Points", [&] { value_label(points_value(count, length), light()); });
}

std::string arena_panel::type_value(std::string_view template_id, std::string_view template_name)
{
    return std::string(template_id == "blank" ? std::string_view("Arena") : template_name);
}

void arena_panel::type_row(std::string_view template_id, std::string_view template_name)
{
    label_cell("Type");
    ImGui::AlignTextToFramePadding();
    value_label(type_value(template_id, template_name), light());
}

void arena_panel::votes_row(std::string value)
{
    label_cell("Votes");
    const ImVec2 start = ImGui::GetCursorPos();
    // The mark stands in the middle of the 22-point row; only it explains the figure.
    ImGui::SetCursorPosY(start.y + 5);
    ImGui::Dummy(ImVec2(12, 12));
    const bool hovered = ImGui::IsItemHovered();
    icons::paint_icon(*ImGui::GetWindowDrawList(), ImGui::GetItemRectMin(), ImGui::GetItemRectMax(), votes_icon,
                      gui::palette::label_text.u32());
    if (hovered)
        ImGui::SetTooltip("%.*s", static_cast<int>(votes_explanation.size()), votes_explanation.data());
    ImGui::SameLine();
    ImGui::SetCursorPosY(start.y);
    ImGui::AlignTextToFramePadding();
    value_label(value, light());
}

} // namespace editor
