#pragma once
// The checks a job's arena document passes before the helper draws it: a valid arena with names the game can have,
// a player spawn, bounded counts (bots, target cells), sizes and durations, finite numbers, and (once the map is loaded) every position
// within 4096 units of the map's box.
#include "arena-format/arena.h"

#include "base/json/raw_value.h"
#include "base/result.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace render::helper {

namespace refusal {
struct NotUtf8 {};
struct NotAnArena {
    std::vector<std::string> problems;
};
struct NoPlayerSpawn {};
struct NotAGameName {
    std::string kind; // "Map" or "Agent"
    std::string name;
};
struct TooManyBots {
    std::size_t count = 0;
};
struct TooManyTargetCells {
    std::uint64_t count = 0;
};
struct NumberTooLarge {
    std::string path;
};
struct TooLargeForStills {
    std::string path;
};
struct NotFinite {
    std::string path;
};
struct OutsideTheMap {
    std::string name;
};
struct SolutionTooLong {
    std::string id;
    double seconds = 0;
};
} // namespace refusal

using Refusal = std::variant<refusal::NotUtf8, refusal::NotAnArena, refusal::NoPlayerSpawn, refusal::NotAGameName,
                             refusal::TooManyBots, refusal::TooManyTargetCells, refusal::NumberTooLarge, refusal::TooLargeForStills,
                             refusal::NotFinite, refusal::OutsideTheMap, refusal::SolutionTooLong>;

std::string refusal_text(const Refusal& refusal);

// The loaded map's axis-aligned box.
struct MapBounds {
    std::array<float, 3> min{};
    std::array<float, 3> max{};
};

// Reads and checks the document text; with `bounds` the positions are tested against the map as well. The arena,
// or the first refusal.
base::Result<arena::Arena, Refusal> read_job_document(std::string_view text, const std::optional<MapBounds>& bounds);

// The checks of an arena already read, with the document's JSON value.
base::Result<void, Refusal> check_document(const arena::Arena& arena, const base::json::RawValue& value,
                                           const std::optional<MapBounds>& bounds);

namespace flight_problem {
struct NoFlight {};
struct NoReleasePosition {};
struct StartsAwayFromRelease {
    double distance = 0;
};
struct EndsAwayFromTarget {
    double distance = 0;
};
struct PointOutsideTheMap {
    std::size_t index = 0;
};
} // namespace flight_problem
using FlightProblem = std::variant<flight_problem::NoFlight, flight_problem::NoReleasePosition,
                                   flight_problem::StartsAwayFromRelease, flight_problem::EndsAwayFromTarget,
                                   flight_problem::PointOutsideTheMap>;
std::string flight_problem_text(const FlightProblem& problem);

// The zeduva's recorded flight when it starts at its release, ends at its target and stays near the map; the
// first problem otherwise.
base::Result<std::vector<std::array<double, 4>>, FlightProblem> check_zeduva_flight(
    const arena::Zeduva& zeduva, const std::optional<MapBounds>& bounds);

// Whether a map name is one the game can have: 1 to 64 of 0-9, _ and a-z. The job loop also uses it before
// building a path from the name.
bool is_game_map_name(std::string_view name);

} // namespace render::helper
