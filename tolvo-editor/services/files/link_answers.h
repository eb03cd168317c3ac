#pragma once
// The game-server plugin's answers to the editor's commands, as the editor reads them: the progress and result of a
// check in game, and the state of a play. The plugin is outside this program, so every member may be absent (and
// takes its default) and unknown members are skipped; a member twice or of the wrong type refuses the whole answer.
#include "base/json/parse_error.h"
#include "base/result.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace editor::local_server {

struct CheckStatus {
    std::string id;
    std::string state; // "running", "done", "stopped"; anything else: the server lost the check
    std::uint32_t done = 0;
    std::uint32_t total = 0;
    std::string driver;
    std::optional<std::string> current;
    bool operator==(const CheckStatus&) const = default;
};

// One bot variant's path as really walked.
struct RealPath {
    std::string bot;
    std::string variant;
    std::string driver;
    std::optional<std::string> note;
    float max_gap = 0; // "maxGap"
    std::uint32_t over = 0;
    // Time, the planned position (x, y, z) and the real position (x, y, z).
    std::vector<std::array<float, 7>> samples;
    bool operator==(const RealPath&) const = default;
};

struct CheckResult {
    std::string id;
    std::string arena;
    std::uint64_t seed = 0;
    std::uint32_t rate = 0;
    std::vector<RealPath> paths;
    bool operator==(const CheckResult&) const = default;
};

// One zeduva as thrown in game.
struct Thrown {
    std::string zeduva;
    std::string state; // "landed" when the grenade landed
    std::optional<std::array<double, 3>> target;
    std::optional<std::array<double, 3>> release_pos; // "releasePos"
    std::optional<std::array<double, 3>> release_velocity; // "releaseVelocity"
    std::optional<double> flight;
    std::optional<std::vector<std::array<double, 4>>> path;
    std::optional<double> det;
    std::optional<std::string> note;
    bool operator==(const Thrown&) const = default;
};

struct ThrowResult {
    std::string id;
    std::vector<Thrown> throws;
    bool operator==(const ThrowResult&) const = default;
};

struct RunResult {
    std::uint32_t n = 0;
    std::optional<std::string> result; // "Win", "Fail", or as the plugin says
    std::optional<std::string> reason;
    double seconds = 0;
    std::uint32_t kills = 0;
    std::uint32_t deaths = 0;
    std::uint32_t bots = 0;
    bool operator==(const RunResult&) const = default;
};

struct PlayReport {
    std::uint32_t play = 0;
    std::string driver;
    std::string arena;
    std::string phase; // "Idle" once no play runs
    std::vector<RunResult> runs;
    std::optional<std::string> error;
    bool operator==(const PlayReport&) const = default;
};

// Each reads one whole answer text. The error's text is the reader's message, followed by " at line <l> column <c>"
// when the place is known.
base::Result<CheckStatus, base::json::ParseError> read_check_status(std::string_view text);
base::Result<CheckResult, base::json::ParseError> read_check_result(std::string_view text);
base::Result<ThrowResult, base::json::ParseError> read_throw_result(std::string_view text);
base::Result<PlayReport, base::json::ParseError> read_play_report(std::string_view text);

// The horizontal gap of a sample between where the bot was and where its plan was.
float sample_gap(const std::array<float, 7>& sample);

} // namespace editor::local_server
