#pragma once
// Small details the editor's panels draw with: the hover text of a tool button, the frame around a dock tab's content,
// the rows of the Throws list, the weapon choice of the Events panel and the drop-down of the ranked difficulty. The
// panels decide when each is drawn.
#include "base/json/value.h"

#include <imgui.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace editor::panels {

// The tool bar's hover text: one unwrapped row of the name, then in grey the second text or else the key; below it
// the help, wrapped.
void tool_tooltip(std::string_view name, std::string_view key, const std::optional<std::string>& second,
                  std::string_view help);

// The tab's content inside a frame of `size` with margins 10, 10, 8, 10 (left, right, top, bottom) and neither fill
// nor stroke, its width fixed to the space available.
void dock_tab_frame(const char* id, ImVec2 size, const std::function<void()>& content);

// Each entry of the Throws tab's list on a row of the panel's width, drawn by `row` (with an id of its own) from a copy
// of the list: a row may change the list it came from.
template <typename Entry, typename Row> void throws_rows(const std::vector<Entry>& entries, Row&& row)
{
    const std::vector<Entry> copy = entries;
    for (std::size_t i = 0; i < copy.size(); ++i) {
        ImGui::PushID(static_cast<int>(i));
        row(copy[i]);
        ImGui::PopID();
    }
}

// The weapon names the Events panel offers, in their order: eight weapons, then the six grenades.
std::span<const std::string_view> event_weapons();
// The combo's closed label: the current text, or "weapon" for an empty one.
std::string weapon_combo_label(std::string_view current);
// The weapon picked in this frame, or none.
std::optional<std::string> weapon_combo(const char* id, const std::string& current);

// The ranked difficulty's entries: "(any)" and the six names. What a click yields: nothing when the entry is the one
// set; otherwise none (any difficulty) or the name.
std::span<const std::string_view> difficulty_names();
std::optional<std::optional<std::string>> pick_difficulty(std::string_view current, std::optional<std::string_view> clicked);
// The drop-down's entries drawn inside an open combo; the pick of this frame.
std::optional<std::optional<std::string>> difficulty_entries(std::string_view current);

} // namespace editor::panels
