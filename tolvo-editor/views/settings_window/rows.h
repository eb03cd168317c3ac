#pragma once
// The setting rows of the Arena settings window and the pieces they share: the label cell, the framed number cell,
// choice combos and their menus, toggle pairs and the weapon combo. Rows keep no state; they queue member writes or
// fill a section's slots, which the section applies after its last row.
#include "tolvo-editor/document/document.h"
#include "tolvo-editor/document/objects/arena_settings.h"
#include "tolvo-editor/views/settings_window/locks.h"
#include "tolvo-editor/views/ui/property_rows.h"
#include "base/json/value.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace editor::arena_panel {

using base::json::Value;
using Edits = std::vector<SettingEdit>;

struct Choice {
    std::string_view value;
    std::string_view text;
};
using Choices = std::array<Choice, 3>;
// The choices of the three-entry menus: the value the arena stores and the window's words for it.
inline constexpr Choices AFTER_FAIL{{{::arena::enum_name(::arena::AfterFail::Restart), "restart the arena"},
                                     {::arena::enum_name(::arena::AfterFail::Checkpoint), "go back to the last checkpoint"},
                                     {::arena::enum_name(::arena::AfterFail::Continue), "carry on"}}};
inline constexpr Choices TEAMS{{{::arena::enum_name(::arena::Team::T), "T"},
                                {::arena::enum_name(::arena::Team::CT), "CT"},
                                {::arena::enum_name(::arena::Team::Any), "Either"}}};
inline constexpr Choices ARMOR{{{::arena::enum_name(::arena::Armor::None), "None"},
                                {::arena::enum_name(::arena::Armor::Kevlar), "Kevlar"},
                                {::arena::enum_name(::arena::Armor::KevlarHelmet), "Kevlar + helmet"}}};
inline constexpr Choices AMMO{{{::arena::enum_name(::arena::Ammo::Normal), "Normal"},
                               {::arena::enum_name(::arena::Ammo::InfiniteReserve), "Infinite reserve"},
                               {::arena::enum_name(::arena::Ammo::InfiniteClip), "Infinite magazine"}}};
inline constexpr Choices DAMAGE{{{::arena::enum_name(::arena::Damage::Normal), "Normal"},
                                 {::arena::enum_name(::arena::Damage::NoSelf), "No self-damage"},
                                 {::arena::enum_name(::arena::Damage::Off), "None at all"}}};
// The face of a value: its text, empty for a value the table doesn't have.
std::string_view choice_face(const Choices& choices, std::string_view value);

// Every number a row writes: rounded to 0.001, whole values as integers.
Value arena_number(double v);

// The 58 by 22 label cell that starts every row.
void label_cell(std::string_view label);
// What the arena's template makes it: "Arena" for the blank template, else the template's name.
std::string type_value(std::string_view template_id, std::string_view template_name);
// "Type" and the template's value in light grey.
void type_row(std::string_view template_id, std::string_view template_name);
// The tooltip of the votes mark.
inline constexpr std::string_view votes_explanation =
    "What players voted: the share of headshot votes against weak-shot votes, and how many voted";
// "Votes", a 12 by 12 mark that explains the figure while the pointer is on it, then `value` in light grey.
void votes_row(std::string value);
// A note after a control: size 11 in grey (or the colour given).
void row_note(std::string_view text, std::uint32_t colour = 0xff8a8a8a);
// The framed number cell: the editor's number field with the unit as its label, the hover text; a new value in the
// frame of a change, already as the row's `rule` keeps it (typed, dragged or stepped alike). Text that is no number
// is refused with why.
std::optional<double> number_cell(const char* id, std::string_view unit, double value, float width,
                                  std::string_view hover, const ui::FieldRefusal& named, const ui::NumberRule& rule = {});
// A combo whose closed face is `face`; true while its popup is open (end it with ImGui::EndCombo).
bool begin_choice(const char* id, std::string_view face, float width, float popup_height = 0);
// The generic three-entry menu: a click on an entry other than the current queues its value.
void choice_menu(std::string_view current, Edits& edits, const arena::SettingMember& setting, const Choices& choices);
// Two selectable labels; a click on the one that isn't current queues its value.
void toggle_pair(std::string_view current, Edits& edits, const arena::SettingMember& setting,
                 const std::array<Choice, 2>& entries);

enum class WeaponMode : std::uint8_t { Primary, Pistol, Bots };
// The weapon combo: 120 wide, its face the item's display name or the mode's empty choice; the callback gets the
// picked item or none for the empty choice, only when it differs from the current item.
void weapon_combo(const char* id, std::string_view current, WeaponMode mode,
                  const std::function<void(std::optional<Value>)>& on_pick);

// What a spawn-pick menu chose this pass.
enum class SpawnMode : std::uint8_t { Unchanged, First, Random };

// The faces of the "Starts at" combo.
std::string starts_at_face(std::size_t spawns, bool random);
// The menu of the "Starts at" combo.
void spawn_pick_menu(bool random, SpawnMode& result);

// A win change: the kind and an optional count.
struct WinChange {
    std::string kind;
    std::optional<double> count;
};
void win_row(const std::string& when, std::optional<double> count, std::optional<WinChange>& change);
// A tool asked for by the fail menu, with the hint shown as a toast.
struct ToolRequest {
    bool wall = false; // else the zone tool
    std::string_view hint;
};
void fail_row(const std::vector<std::string>& rules, std::optional<std::string>& toggle,
              std::optional<ToolRequest>& tool);
void fail_menu(const std::vector<std::string>& rules, std::optional<std::string>& toggle,
               std::optional<ToolRequest>& tool);

} // namespace editor::arena_panel
