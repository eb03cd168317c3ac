#pragma once
// The context menu of an Outline row (Rename, Fly to, Move to layout for a bot, Delete) and the bot layout move it
// offers. The menu only records what was asked in the row's action slot, which the Outline carries out after its
// rows; the layout items write the bot at once.
#include "tolvo-editor/views/ui/outline.h"
#include "base/json/value.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace editor::outline {

// "A" to "Z" for 0 to 25 (negative numbers as 0), "L26" from 26 on.
std::string layout_name(std::int64_t layout);

// The row menu's items, drawn while the row's context menu is open.
void row_menu(std::optional<Action>& asked, ObjectKind kind, std::size_t index, OpenDocument& document,
              const base::json::Value& object);
// The "Move to layout" submenu of a bot row: one button per layout in use (the bot's own disabled), then a new one.
void move_to_layout_menu(std::span<const std::int64_t> layouts, const base::json::Value& bot, OpenDocument& document,
                         std::size_t index);

} // namespace editor::outline
