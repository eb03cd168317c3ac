#pragma once
// The fixed entries of the preview bar's difficulty and speed drop-downs, drawn into the open drop-down as
// selectable values bound to the owner's value. Each gives whether a click changed the value.
#include <cstdint>
#include <string>

namespace editor::preview {

// "Easy", "Normal", "Hard", "Expert", "Nightmare", "Smart": 0 to 5.
bool difficulty_choices(std::uint8_t& chosen);
// 0.25, 0.5, 1 and 2, each shown as "{}×".
bool speed_choices(double& speed);

} // namespace editor::preview

namespace editor::ui {

// One selectable entry of a fixed list: highlighted when `bound` equals `value`; a click sets it when it differs
// (a NaN bound always differs) and gives true. Clicking the entry already chosen changes nothing.
bool choice_entry(const std::string& label, std::uint8_t& bound, std::uint8_t value);
bool choice_entry(const std::string& label, double& bound, double value);
bool choice_entry(const std::string& label, float& bound, float value);

} // namespace editor::ui
