#pragma once
// The right end of the status bar: a summary of the open arena's errors and warnings that opens and closes the
// Problems window, with a line naming the selected object before it.
#include <cstdint>
#include <string>
#include <vector>

namespace editor::app {
struct App;
}

namespace editor::view {

// One coloured piece of the chip's text (colour packed as ImGui's RGBA).
struct ChipSection {
    std::string text;
    std::uint32_t colour = 0;
    bool operator==(const ChipSection&) const = default;
};
// "No problems" in grey, or "{E} error{s}", " · ", "{W} warning{s}" (red or amber only when the count is above 0).
std::vector<ChipSection> problems_chip_sections(std::size_t errors, std::size_t warnings);
// The chip's hover text, the longer one when there are errors.
std::string problems_chip_tooltip(std::size_t errors);

// The selected object's line, then the chip ending at `right` (the window's content edge) on the current row.
void problems_chip(app::App& app, float right);

} // namespace editor::view
