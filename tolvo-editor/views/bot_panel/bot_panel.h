#pragma once
// The bot panel: the body of the Properties tab for one selected bot, its sections top to bottom (movement with its
// variants and randomness, and what it does when it sees you), and how a section's change of one bot becomes one
// undo step. Every section reads the snapshot taken before the frame and writes the live document through the
// document's named edits of a bot.
#include "tolvo-editor/views/bot_panel/panel_inputs.h"

#include "tolvo-editor/document/bot_writers.h"
#include "tolvo-editor/document/edit.h"
#include "base/json/value.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace editor::bot_panel {

// Changes bot `bot` with `change` as one undo step called `name`; nothing for a bot that no longer exists.
template <typename Change> void edit_bot(OpenDocument& document, std::string_view name, std::size_t bot, Change&& change)
{
    auto edit = begin_edit(document, name);
    if (base::json::Value* object = writers::bot(edit, bot))
        change(*object);
}

// The "When it sees you" rows: the reaction on sight (also in every variant's keys at the start), on losing the
// player and at the end of a variant, and the note of a looping bot.
void show_engage(PanelInputs& panel, std::size_t bot, const base::json::Value& snapshot);

// The whole panel for bot `bot`; disabled while the open arena is a built-in example.
void show(PanelInputs& panel, std::size_t bot, const base::json::Value& snapshot);

} // namespace editor::bot_panel
