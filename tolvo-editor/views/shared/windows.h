#pragma once
// The windows' own state: the Events window and the row it edits, the event field the view's next click answers,
// the Arena settings section and the texts it keeps between frames by id ("tag_add", "tag_hint", "save_tpl_name";
// a restart forgets them), the checklist's fold, the collision overlay and the further tools.
#include "tolvo-editor/document/events.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace editor::views {

struct Windows {
    bool events_open = false;
    std::size_t selected_event_row = 0;
    std::optional<events_panel::EventPick> event_pick;
    std::uint8_t arena_settings_section = 255;
    std::map<std::string, std::string, std::less<>> window_memory;
    std::uint8_t checklist_fold = 2;
    bool collision_overlay = false;
    bool more_tools_open = false;
};

} // namespace editor::views
