#pragma once
// An arena made ready to open away from the frame that shows it: with thousands of bots, the look for members of a
// wrong type, the ids' repair and the first undo snapshot each read or copy the whole document, and a thread that
// fetched or read the arena can do them before the window installs it.
#include "tolvo-editor/document/history.h"
#include "tolvo-editor/document/member_types.h"
#include "base/json/value.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace editor {

struct PreparedArena {
    base::json::Value arena;                // with its ids given
    std::vector<arena::WrongType> wrong;    // as the arena came, before the ids were given
    bool ids_given = false;                 // whether the arena lacked or repeated ids
    std::size_t names_cut = 0;              // names longer than a name holds, cut (arena::most_name_characters)
    std::size_t texts_cut = 0;              // other texts longer than a text holds, cut (arena::most_text_characters)
    history::History history;               // nothing to undo; the current snapshot is `arena`
};

// Prepares `arena` on any thread: its names cut to what a name holds and its other texts to what a text holds, wherever the arena came from (a file, the
// service, a kept copy), since every list, heading and problem copies them; `wrong` is taken as its members of a wrong type when whoever has it looked already.
PreparedArena prepare_arena(base::json::Value arena, std::optional<std::vector<arena::WrongType>> wrong = std::nullopt);

} // namespace editor
