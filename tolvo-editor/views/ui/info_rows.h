#pragma once
// Information rows: a settings row's label cell followed by a read-only value instead of a control. The bot
// panel's line for a bot without variants, the path panel's "Points", the arena settings' "Type" and "Votes".
// Each is drawn inside its caller's row; none reads or changes the document.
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

namespace editor::arena_panel {

// What the arena's template makes it: "Arena" for the blank template, else the template's name.
std::string type_value(std::string_view template_id, std::string_view template_name);
// "Type" and the template's value in light grey.
void type_row(std::string_view template_id, std::string_view template_name);
// The tooltip of the votes mark.
inline constexpr std::string_view votes_explanation =
    "What players voted: the share of headshot votes against weak-shot votes, and how many voted";
// "Votes", a 12 by 12 mark that explains the figure while the pointer is on it, then `value` in light grey.
void votes_row(std::string value);

} // namespace editor::arena_panel
