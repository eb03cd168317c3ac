#pragma once
// Information rows: a row's label followed by a read-only value instead of a control. The bot panel's line for a
// bot without variants and the path panel's "Points" (the arena settings' "Type" and "Votes" are with the settings
// window's rows). Each is drawn inside its caller's row; none reads or changes the document.
#include <cstddef>
#include <string>
#include <string_view>

namespace editor::variants {

// An empty label cell, then "Holds its spot" in grey.
void holds_spot_row();

} // namespace editor::variants

namespace editor::ui {

// "<count> · <length> u long", the length rounded to a whole number (halves away from zero).
std::string points_value(std::size_t count, double length);
// "Points" and its value in light grey.
void points_row(std::size_t count, double length);

} // namespace editor::ui
