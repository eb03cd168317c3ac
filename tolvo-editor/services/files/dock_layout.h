#pragma once
// The dock's layout as settings.json keeps it: which tab stands in which of the five tab groups, which tab each
// group shows, the two column splits and the bottom strip's height. Reading is lenient inside the layout (unknown
// tab names are dropped) and every load repairs what it read, so the dock can always rely on a well-formed layout.
#include "base/json/raw_error.h"
#include "base/json/raw_value.h"
#include "base/json/writer.h"
#include "base/result.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace editor {

enum class DockTab : std::uint8_t { Arenas, Properties, Outline, Play, Record, Check };

// "Arenas", "Properties", "Outline", "Play", "Record", "Check": the tab's name in the file.
std::string_view dock_tab_name(DockTab tab);
// The tab of an exact, case-sensitive name; nothing for any other text.
std::optional<DockTab> dock_tab_named(std::string_view name);

struct Group {
    std::vector<DockTab> tabs;
    std::uint64_t active = 0; // index into tabs of the tab shown; 0 when empty
    bool operator==(const Group&) const = default;
};

// A value-initialised Layout is the default layout: the arena list alone on the left, the properties over the four
// other tabs on the right, no bottom strip.
struct Layout {
    // By position: left top, left bottom, right top, right bottom, bottom strip.
    std::vector<Group> groups = {
        {{DockTab::Arenas}, 0},
        {{}, 0},
        {{DockTab::Properties}, 0},
        {{DockTab::Outline, DockTab::Play, DockTab::Record, DockTab::Check}, 0},
        {{}, 0},
    };
    float left_split = 0.62f;
    float right_split = 0.55f;
    float bottom_height = 220;
    bool operator==(const Layout&) const = default;
};

} // namespace editor

namespace editor::settings {

// A list of texts, each kept as its tab when it names one (in order, repeats kept for the repair); anything but a
// list of texts is refused.
base::Result<std::vector<DockTab>, base::json::RawError> read_tabs(const base::json::RawValue& value);

// The `dock` member: absent members take the default layout's, a group's absent `tabs` is empty and its absent
// `active` 0, unknown members are skipped; a member twice or of the wrong type is refused. Not yet repaired.
base::Result<Layout, base::json::RawError> read_layout(const base::json::RawValue& value);

// Writes the layout as an object: groups (each tabs, active), left_split, right_split, bottom_height.
void write_layout(const Layout& layout, base::json::Writer& out);

// Removes from `tabs` every tab already in `seen` and adds each tab walked to `seen`; the others keep their order.
void keep_first_tabs(std::vector<DockTab>& tabs, std::vector<DockTab>& seen);

// Exactly five groups, each tab at most once (its first place in group order, then list order, is kept), each
// `active` within its group (0 when empty), splits clamped into 0.15 to 0.85 (not finite: 0.5), the bottom strip's
// height into 120 to 600 (not finite: 220). A tab in no group stays out.
void repair_layout(Layout& layout);

} // namespace editor::settings
