#pragma once
// The Outline's and the tools' state around the open arena, which the Outline, the inspector and the bot panel read.
#include "tolvo-editor/document/rename.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace editor::views {

struct Outline {
    std::vector<std::string> new_arena_ids; // the arenas made since the editor started
    std::optional<std::size_t> open_example; // the built-in example shown, read-only; none for the player's arenas
    std::optional<PendingRename> pending_rename; // the Outline's name being typed
    std::optional<std::size_t> new_prop_model; // the listed model new props get; none: the first, Cube
    // The object rows the Outline gave a row's work (laid out, or asked whether it is in sight), over its life:
    // what a frame of a list of thousands costs.
    std::size_t rows_given_work = 0;
};

} // namespace editor::views
