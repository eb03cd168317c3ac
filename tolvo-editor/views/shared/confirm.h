#pragma once
// What a confirmation dialog does once it is confirmed: the views ask the question, the shell carries it out.
#include <cstddef>
#include <string>
#include <variant>

namespace editor::views {

struct DeleteArena {
    std::string id; // on the web service
};
struct DeleteObject {
    std::string kind; // "spawn", "bot", "zeduva", ... "bomb"
    std::size_t index = 0;
};
struct MakeEditable {
    std::size_t bot = 0;
    std::size_t variant = 0;
};
struct SaveInMyLibrary {};
// Opens the changes kept on this computer for the arena with this id.
struct RestoreUnsaved {
    std::string id;
};
// Switches the view to this map, leaving the open arena's changes behind.
struct SwitchToMap {
    std::string map;
};
// Takes the newer revision someone else saved of the open arena (this id), keeping the player's own version.
struct ReloadNewerRevision {
    std::string id;
};
using ConfirmAction = std::variant<DeleteArena, DeleteObject, MakeEditable, SaveInMyLibrary, RestoreUnsaved,
                                   SwitchToMap, ReloadNewerRevision>;

} // namespace editor::views
