#pragma once
// An import on its way into the editor: what the demo or training-map import found and made, and the save batch
// that creates its arenas in the player's library and gathers them in a set.
#include "base/json/value.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace editor::backend {

// What the loaded map has under one found zeduva's landing spot.
struct FloorResult {
    bool has_floor = false;
    double x = 0;
    double y = 0;
    double ground = 0;
};

struct ImportResult {
    std::string map;
    std::vector<std::array<double, 3>> found; // the landing spot of each zeduva found
    std::vector<std::size_t> ticked;          // indices into `found`
    std::string name;                         // the set's name; trimmed, else `fallback_name`
    std::string fallback_name;
    // The arenas of the import, made once the floor under each found zeduva is known.
    std::function<std::vector<base::json::Value>(const std::vector<FloorResult>&)> build_arenas;
    // The body of the set of the saved arenas, from the set's name and their ids.
    std::function<base::json::Value(const std::string&, const std::vector<std::string>&)> set_body;
    // The open ticket the import was prepared under: an arena opened after it makes the import stale.
    std::uint64_t ticket = 0;
};

struct ImportBatch {
    struct Slot {
        enum class State : std::uint8_t { pending, saved, failed } state = State::pending;
        std::string text; // the arena's id once saved, the message once failed
    };
    std::uint64_t ticket = 0;
    std::uint64_t open_ticket = 0; // the open ticket when the batch started: a later open keeps its arena
    std::vector<std::string> names;
    std::string name;
    std::vector<Slot> slots;
    std::string map;
    std::size_t left_out = 0;
    bool want_set = false;
    // The set's outcome: none until it answered, then an empty text when made, else the message.
    std::optional<std::optional<std::string>> set_failure;
    std::function<base::json::Value(const std::string&, const std::vector<std::string>&)> set_body;
};

// The saves of throw-check results into arenas the editor doesn't have open.
struct CheckRun {
    std::vector<std::string> messages;
    std::size_t remaining = 0;
};

} // namespace editor::backend
