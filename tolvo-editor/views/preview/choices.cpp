/*
 * Both lists go through one template, so the three overloads highlight, compare and assign alike.
 * The loops bind every entry to the caller's own variable, so a click takes effect while the rest
 * of the list is still being drawn.
 */
#include "tolvo-editor/views/preview/choices.h"

#include "tolvo-editor/views/preview/preview.h"

#include <imgui.h>

namespace editor::ui {

namespace {

template <typename T>
bool entry(const std::string& label, T& bound, T value)
{
    const bool selected = bound == value;
    if (!ImGui::Selectable(label.c_str(), selected) || selected)
        return false;
    bound = value;
    return true;
}

} // namespace

bool choice_entry(const std::string& label, std::uint8_t& bound, std::uint8_t value)
{
    return entry(label, bound, value);
}
bool choice_entry(const std::string& label, double& bound, double value) { return entry(label, bound, value); }
bool choice_entry(const std::string& label, float& bound, float value) { return entry(label, bound, value); }

} // namespace editor::ui

namespace editor::preview {

bool difficulty_choices(std::uint8_t& chosen)
{
    bool changed = false;
    // The call stands to the left of `|| changed`: the other way round, short-circuiting would
    // leave the entries after a clicked one undrawn for that frame.
    for (std::uint8_t d = 0; d < 6; ++d)
        changed = ui::choice_entry(std::string(difficulty_name(d)), chosen, d) || changed;
    return changed;
}

bool speed_choices(double& speed)
{
    bool changed = false;
    for (const double choice : {0.25, 0.5, 1.0, 2.0})
        changed = ui::choice_entry(speed_text(choice), speed, choice) || changed;
    return changed;
}

} // namespace editor::preview
