#include "tolvo-editor/views/ui/info_rows.h"

#include "tolvo-editor/gui/palette.h"
#include "tolvo-editor/views/ui/property_rows.h"
#include "tolvo-editor/gui/shown_text.h"

#include <imgui.h>

#include <cmath>
#include <fmt/format.h>

namespace editor {

namespace {

ImVec4 grey() { return gui::palette::muted_text.vec4(); }
ImVec4 light() { return gui::palette::label_text.vec4(); }

void value_label(std::string_view text, const ImVec4& colour)
{
    ImGui::PushStyleColor(ImGuiCol_Text, colour);
    gui::text(text);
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

} // namespace editor
