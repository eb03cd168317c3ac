#pragma once
// The pages of the Arena settings window: for each of its eight sections the title, the one-line explanation and the
// section's rows, which read the open arena and change it through the member writes and the after-edit step. The
// rows fill pending slots while they are drawn; each section applies them after its last row, so changes show from
// the next frame on.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace editor::app {
struct App;
}

namespace editor::arena_settings {

struct SectionInfo {
    std::string_view title;
    std::string_view explanation;
};
inline constexpr std::array<SectionInfo, 8> SECTIONS{{
    {"General", "The arena's name, its tags, what it's ranked as and the brief the player reads."},
    {"Player", "Who the player is: team, weapons, health, and where they start."},
    {"Win & lose", "What wins the run, what fails it, and what happens after a fail."},
    {"Pacing", "When bots come out, in what order, and how many at a time."},
    {"Difficulty", "How hard the bots are, and whether the player may change it."},
    {"Solutions", "Recorded clears the player can watch as a ghost."},
    {"Locks", "The practice settings the player can't change in this arena."},
    {"Advanced", "The arena's id and revision, and saving it as a template."},
}};

// The section whose lower-cased title starts with `prefix` (compared as given); General when none does.
std::uint8_t section_by_prefix(std::string_view prefix);

// The page of a section: title, explanation, 2 points, then the section's rows, disabled while `read_only`.
void section_page(std::uint8_t section, app::App& app, bool read_only);
// The rows of a section inside a frame that is disabled when `enabled` is false.
void section_body(bool enabled, app::App& app, std::uint8_t section);
// A display-only drop-down "category", 130 wide: the name or "None"; disabled when `enabled` is false.
void category_combo(bool enabled, const std::optional<std::string>& category);

} // namespace editor::arena_settings

namespace editor::arena_panel {
// Draws one section's rows into the current window.
void show_section(app::App& app, std::uint8_t section);
} // namespace editor::arena_panel
