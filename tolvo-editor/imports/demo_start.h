#pragma once
// What the editor does with a demo once its reader delivered it: a finished zeduva (the command line asked for a
// grenade), a message, or the starting state of the demo import window with its preselections and warnings; and the
// texts of that window's rows.
#include "tolvo-editor/imports/demo_import.h"

#include "base/json/value.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace editor::imports {

// What the command line asked of the demo (the round number, the player's SteamID64, the grenade index).
struct DemoRequest {
    std::optional<std::uint32_t> round;
    std::optional<std::uint64_t> steam_id;
    std::optional<std::size_t> grenade;
};

// The demo import window's state.
struct DemoImportWindow {
    demo_import::DemoImportOptions options;
    std::vector<bool> ticked; // one per round
    std::optional<std::size_t> scroll_to; // the round to scroll into view once
    bool with_request = false;
    std::size_t round = 0; // the preselected round
    std::string file; // the demo's name as shown
    std::shared_ptr<const cs2_demo::Demo> demo;
};

struct FromGrenade {
    base::json::Value arena;
};
struct Failed {
    std::string message;
};
struct Pick {
    std::vector<std::string> warnings;
    std::unique_ptr<DemoImportWindow> window;
};
using DemoImportStart = std::variant<FromGrenade, Failed, Pick>;

DemoImportStart start_demo_import(cs2_demo::Demo demo, std::string name, const std::optional<DemoRequest>& request);

// ".dem", ".dem.zst" or ".zst" at the end of the file name, in any case.
bool is_demo_file(const std::filesystem::path& path);

// The text of a failure caught at a background thread's edge: its message, else "a panic".
std::string panic_text(const std::exception_ptr& failure);

// The window's rows: the indices of the ticked rounds, ascending; one round's list label; the names under each side
// at the first round's go-live (T first, then CT).
std::vector<std::size_t> ticked_rounds(const std::vector<bool>& ticked);
std::string round_label(const cs2_demo::Demo& demo, std::size_t round, const demo_import::DemoImportOptions& options);
std::array<std::vector<std::string>, 2> team_columns(const cs2_demo::Demo& demo);

} // namespace editor::imports
