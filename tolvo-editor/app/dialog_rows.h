#pragma once
// Rows of the editor's dialogs: the Settings dialog's CS2 folder, mouse look speed and autosave rows, the keyboard
// shortcuts list and the staff notices list.
#include "contract/notices.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace editor::settings_dialog {

// Opens the system's folder chooser with the title; the chosen folder comes into the field in a later frame.
using FolderPicker = std::function<void(std::string_view title)>;
using Cs2Finder = std::function<std::vector<std::filesystem::path>()>;

// The folder field (330 wide), "Choose…" (the system's folder chooser; greyed with its reason when there is none)
// and "Detect" (the first install found, or the error "No CS2 install found in the usual places.").
void folder_row(std::string& path, std::string& error, const FolderPicker& pick, const Cs2Finder& find);

// "Mouse look speed" with a slider from 0.3 to 3.0.
void mouse_speed_row(float& mouse_sensitivity);

// "Autosave": the drop-down of autosave_items.
void autosave_row(float& autosave_secs);

// The autosave choices as selectable entries bound to the setting; true when a click changed it.
bool autosave_choices(float& autosave_secs);
// (value, text) of the autosave choices: 5, 10, 30, 60 s after the last change, and 0 "Off: only when you save".
std::vector<std::pair<float, std::string>> autosave_items();
// The closed drop-down's face: "<n> s after the last change", or "Off: only when you save" for 0 and below.
std::string autosave_face(float autosave_secs);

} // namespace editor::settings_dialog

namespace editor::keys {

struct ShortcutRow {
    std::string key;
    std::string action;
    bool operator==(const ShortcutRow&) const = default;
};
struct ShortcutGroup {
    std::string_view title;
    std::vector<ShortcutRow> rows;
};

// "Camera", "Tools" (one row per tool of the tool table), "Selection", "Fields", "Arena".
std::vector<ShortcutGroup> shortcut_groups();

// Draws the groups: each a grey title and a two-column grid of key caps and what they do.
void shortcuts_list();

} // namespace editor::keys

namespace editor::home {

// The heading line of a notice: Staff unpublished your arena “name”.
std::string notice_heading(const contract::OwnerNotice& notice);
// Its date in UTC: "2026-03-05".
std::string notice_date(const contract::OwnerNotice& notice);

// Each notice: its heading, its reason, the sets' hint and its date.
void staff_notices(std::span<const contract::OwnerNotice> notices);

} // namespace editor::home
