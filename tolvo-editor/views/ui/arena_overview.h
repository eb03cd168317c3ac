#pragma once
// What the Properties tab shows with nothing selected: the arena's name and origin, the example banner, the next
// steps of its template, its own problems, six cards that sum up its settings and open the Arena settings window
// there, and the buttons of the settings and events windows. It writes nothing into the document.
#include "tolvo-editor/views/ui/properties_tab.h"
#include "base/json/value.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace editor::ui {

// The sections of the Arena settings window, in its order; the first six have a card here.
inline constexpr std::array<std::string_view, 8> arena_settings_sections = {
    "General", "Player", "Win & lose", "Pacing", "Difficulty", "Solutions", "Locks", "Advanced"};

// The summary a card shows for a section (0 to 5) of the arena; empty for any other section.
std::string section_summary(const base::json::Value& arena, std::size_t section);
// "Win: " with the win phrase of "Rules.Win", the rule's number and unit filled in.
std::string win_summary(const base::json::Value& arena);
// "Arena · Mirage · draft": the template's title ("Arena" for blank), the map's title and the state.
std::string origin_line(std::string_view template_text, std::string_view map_title, bool example, bool draft,
                        bool remote);

// Whether the next steps are folded: 0 folded and 1 unfolded are the author's; 2 follows the steps: unfolded while a
// step is neither done nor manual, folded when all are done, and with only manual steps left unfolded only for an
// arena made in this run.
bool steps_folded(std::uint8_t fold, std::size_t steps, std::size_t done, bool only_manual_left, bool made_here);

void arena_overview(ui::PropertiesTab& tab);

} // namespace editor::ui
