#pragma once
// The game server as the editor last heard of it: the link to its worker and what it answered (made on first use,
// play/game.h), its last status with its capability list when it gave one, its last capture answer, and the take
// of that recording that waits to be used: its number as chosen in the capture box, and the recording's kind word
// with a copy of the take's result, which the view shows until the take is used or forgotten.
#include "base/json/value.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace editor::app {
struct App;
}
namespace editor::local_server {
struct Thrown;
}

namespace editor::play {

struct GameState;
struct ZeduvaCheck;

// The results of a throw check for one arena.
using CheckResults = std::vector<std::pair<ZeduvaCheck, local_server::Thrown>>;
// Saves throw-check results in arenas the editor doesn't have open, by arena id; false when it started nothing.
using SaveChecksElsewhere = bool (*)(app::App&, std::vector<std::pair<std::string, CheckResults>>);
// Brings the Problems list up to date with the open arena before a play is sent.
using RefreshProblems = void (*)(app::App&, std::chrono::steady_clock::time_point);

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
    // Set by the shell: the web service sits above the game link, which hands it what it can't write itself.
    SaveChecksElsewhere save_checks_elsewhere = nullptr;
    // Set by the shell: the problems pass reads the 3D view's map, which the game link doesn't see.
    RefreshProblems refresh_problems = nullptr;
};

} // namespace editor::play
