#pragma once
// The pages of the Arena settings window: for each of its eight sections the title, the one-line explanation and the
// section's rows, which read the open arena and change it through the member writes and the after-edit step. The
// rows fill pending slots while they are drawn; each section applies them after its last row, so changes show from
// the next frame on.
#include "tolvo-editor/document/document.h"
#include "tolvo-editor/document/templates.h"
#include "tolvo-editor/services/backend/state.h"
#include "tolvo-editor/views/shared/actions.h"

#include "contract/notices.h"
#include "contract/training_filters.h"
#include "cs2-server-link/link.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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

// What the Solutions section asks of the game link.
class SolutionActions {
public:
    virtual ~SolutionActions() = default;

    // Asks the game server for the player's last clear; with `rerecord`, the clear replaces that solution.
    virtual void fetch_last_clear(std::optional<std::string> rerecord) = 0;
    // Shows the solution `id` in the view as its ghost, or none.
    virtual void show_solution(std::optional<std::string> id) = 0;
    // Plays the solution `id` on the game server.
    virtual void watch_solution(const std::string& id) = 0;
};

// The game link as the Solutions section reads it.
struct SolutionsState {
    // The server's hello while the link is up; null otherwise.
    const server_link::link::HelloInfo* hello = nullptr;
    bool fetching = false;
    std::optional<std::string> shown_solution;
    // The open arena's rules revision, which a solution recorded under other rules is stale against.
    std::optional<std::string> rules_revision;
};

// What the sections read and change: the open arena, the window's memory of half-typed texts, the templates, the
// service's view of the open arena (its origin, the player's list with its notices, the signed-in account and the
// catalogue), the game link's solutions and the actions the rows raise.
struct SectionInputs {
    OpenDocument& document;
    std::map<std::string, std::string, std::less<>>& memory;
    templates::TemplateLibrary* templates = nullptr;
    const backend::ArenaOrigin* origin = nullptr;
    std::span<const backend::ArenaRow> rows;
    const std::vector<contract::OwnerNotice>& notices;
    std::optional<std::string> account_id;
    const contract::TrainingFilters* filters = nullptr;
    SolutionsState solutions;
    views::Actions& actions;
    SolutionActions& solution_actions;
};

// The section whose lower-cased title starts with `prefix` (compared as given); General when none does.
std::uint8_t section_by_prefix(std::string_view prefix);

// The page of a section: title, explanation, 2 points, then the section's rows, disabled while `read_only`.
void section_page(std::uint8_t section, SectionInputs& in, bool read_only);
// The rows of a section inside a frame that is disabled when `enabled` is false.
void section_body(bool enabled, SectionInputs& in, std::uint8_t section);
// A display-only drop-down "category", 130 wide: the name or "None"; disabled when `enabled` is false.
void category_combo(bool enabled, const std::optional<std::string>& category);

} // namespace editor::arena_settings

namespace editor::arena_panel {
// Draws one section's rows into the current window.
void show_section(arena_settings::SectionInputs& in, std::uint8_t section);
} // namespace editor::arena_panel
