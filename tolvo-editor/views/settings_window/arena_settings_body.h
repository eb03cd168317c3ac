#pragma once
// What the Arena settings window shows inside: the arena's name and the eight sections on the left, the chosen
// section's rows in a scrolling area on the right. The window around it and the sections' rows are drawn by others:
// the window calls this with the rows of a section.
#include <cstdint>
#include <functional>
#include <string_view>

namespace editor::arena_settings {

// "Untitled" for an empty name.
std::string_view settings_title(std::string_view name);

// Draws the body for `section` (0 to 7; changed in place by a click on a row) and runs `section_rows` inside the
// right column's scrolling area, which keeps its own scroll position per section.
void arena_settings_body(std::string_view name, std::uint8_t& section,
                         const std::function<void(std::uint8_t)>& section_rows);

} // namespace editor::arena_settings
