#pragma once
// The CS2 movement model: the movement values of the embedded cs-movement.json (tick rate, cvars, hulls, speed
// factors, duck timing, fitted constants and the top speed of every weapon), as the simulations read them.
#include "arena-format/values.h"
#include "base/json/parse_error.h"
#include "base/json/value.h"
#include "base/result.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace arena::movement {

// A collision box relative to the player's position, the point between the feet.
struct HullBox {
    V3 mins;
    V3 maxs;
    bool operator==(const HullBox&) const = default;
};

struct WeaponSpeed {
    double speed = 0;
    // The top speed while scoped.
    std::optional<double> scoped;
    bool operator==(const WeaponSpeed&) const = default;
};

// The player's build and timing, whatever the weapon: the values that the parameters of every weapon take over from
// the model as they are.
struct PlayerConstants {
    double step_height = 0;
    HullBox standing_hull;
    HullBox crouched_hull;
    double eye_standing = 0;
    double eye_crouched = 0;
    double walk_factor = 0;
    double crouch_factor = 0;
    // Seconds to duck fully and to stand up again.
    double duck_down = 0;
    double duck_up = 0;
    // Extra gravity of the take-off tick, in ticks.
    double jump_tick_gravity = 0;
    // The share of the hulls' height difference by which a duck in the air lifts the feet.
    double air_duck_lift = 0;
    // Ticks a change of keys takes to act.
    double input_latency = 0;
    bool operator==(const PlayerConstants&) const = default;
};

// The values of the model that the simulations use; units, sources and notes are left in the document.
struct MovementModel : PlayerConstants {
    // Ticks per second.
    double tick_rate = 0;
    // Cvar name to value, in name order.
    std::map<std::string, double, std::less<>> cvars;
    // Weapon item name to its speeds, in name order.
    std::map<std::string, WeaponSpeed, std::less<>> weapons;
};

// The movement document as written: every value with its unit, source, whether it is a known game default, and the
// members no reader knows (`extra`, in document order; a name given twice keeps its first place and its last value).
namespace table {

struct Entry {
    double value = 0;
    std::optional<std::string> unit;
    std::string source;
    // A known game default; false: still to be measured in game.
    bool checked = false;
    std::optional<std::string> note;
    base::json::Object extra;
};

struct Hull {
    V3 mins;
    V3 maxs;
    std::string source;
    bool checked = false;
    base::json::Object extra;
};

template <typename T> struct Pair {
    T standing;
    T crouched;
    base::json::Object extra;
};

struct SpeedFactors {
    Entry walk;
    Entry crouch;
    base::json::Object extra;
};

struct DuckTiming {
    Entry down;
    Entry up;
    base::json::Object extra;
};

struct WeaponSpeed {
    double speed = 0;
    std::optional<double> scoped;
    std::string source;
    bool checked = false;
    base::json::Object extra;
};

} // namespace table

struct MovementTable {
    // Not compared with anything: a later format that keeps these members reads the same.
    std::int32_t format = 0;
    std::optional<std::string> about;
    table::Entry tick_rate;
    // Keyed by name, in name order; a name given twice keeps the later value.
    std::map<std::string, table::Entry, std::less<>> cvars;
    table::Entry step_height;
    table::Pair<table::Hull> hull;
    table::Pair<table::Entry> eye_height;
    table::SpeedFactors speed_factor;
    table::DuckTiming duck;
    table::Entry jump_tick_gravity;
    table::Entry air_duck_lift;
    table::Entry input_latency;
    std::map<std::string, table::WeaponSpeed, std::less<>> weapons;
    base::json::Object extra;
};

// The table of a movement document's text, or the first error (a member missing, given twice or of the wrong kind)
// with the line and column where reading stopped.
base::Result<MovementTable, base::json::ParseError> read_table(std::string_view text);

// The values of a table that the simulations use.
MovementModel model_of(const MovementTable& table);

// The model of a movement document's text: read_table, then model_of.
base::Result<MovementModel, base::json::ParseError> read_model(std::string_view text);

// The text of cs-movement.json as compiled into the program.
std::string_view embedded_model_text();

// The model of the embedded document, read on the calling thread's first call and kept for the thread's life. The
// embedded document always reads; if it did not, the process would stop with "shared/cs-movement.json is valid".
const MovementModel& thread_model();

} // namespace arena::movement
