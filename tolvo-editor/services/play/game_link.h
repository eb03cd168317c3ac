#pragma once
// The game server as the editor last heard of it: the link to its worker and what it answered (made on first use,
// play/game.h), its last status with its capability list when it gave one, its last capture answer, and the take
// of that recording that waits to be used: its number as chosen in the capture box, and the recording's kind word
// with a copy of the take's result, which the view shows until the take is used or forgotten.
#include "base/json/value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace editor::local_server {
struct Thrown;
}

namespace editor::play {

struct GameState;
struct ZeduvaCheck;

// The results of a throw check for one arena.
using CheckResults = std::vector<std::pair<ZeduvaCheck, local_server::Thrown>>;

struct ShownTake {
    std::string kind;
    base::json::Value result;
};

struct GameLink {
    std::shared_ptr<GameState> game;
    std::optional<std::vector<std::string>> server_capabilities;
    std::optional<base::json::Value> capture;
    std::optional<std::int64_t> chosen_take;
    std::optional<ShownTake> shown_take;
};

} // namespace editor::play
