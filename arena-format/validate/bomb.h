#pragma once
// The rules about an arena's Bomb and the members that must agree with it, held once: both the typed arena and the
// arena as JSON (as the editor holds it, possibly unfinished) are read into the same facts and judged by the same
// rules, in the same words.
#include "arena-format/arena.h"
#include "arena-format/validate/findings.h"
#include "base/json/value.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace arena::validate {

// What the bomb's rules read of an arena.
struct BombFacts {
    struct Planter {
        std::string id;
        bool found = false;              // a bot of the arena has that Id
        bool disabled = false;           // that bot starts disabled ...
        bool enabled_by_event = false;   // ... and an event's Enable names it
        bool released_by_events = false; // its Release is Event
    };
    struct EventRow {
        std::optional<std::string> id; // none: the row has none
        std::size_t position = 0;      // among all the rows, from 0
        std::string event;             // the event's name
    };
    bool has_bomb = false;
    bool win_defused = false;
    bool fail_exploded = false;
    std::vector<EventRow> bomb_events; // the rows that wait for a bomb event
    std::optional<Planter> planter;
    bool player_ct = false;
    std::optional<double> timer;
    std::optional<double> plant_at;
    std::optional<V3> at; // none: missing or not a point
    bool after_fail_ends = false; // AfterFail is a value other than Restart
    std::optional<double> time_limit;
    std::string map;
    std::optional<BombSite> site; // none: a site this format doesn't name
};

BombFacts bomb_facts(const Arena& arena);
// The same from the arena as JSON: a member that is missing or of another type reads as absent; a "Bomb" that is
// not an object is no bomb.
BombFacts bomb_facts(const base::json::Value& arena);

// Each rule, for a caller that tells them apart (the editor routes each to where it is mended).
enum class BombRule : std::uint8_t {
    NoBombWin, NoBombFail, NoBombEvent, Planter, Win, Team, Timer, PlantAt, At,
    DisabledPlanter, EventPlanter, AfterFail, TimeLimit, Site,
};
struct BombFinding {
    BombRule rule;
    bool warning = false;
    std::string text;
    bool operator==(const BombFinding&) const = default;
};

// Whose words the findings are in: the format's own checks name the members an arena's writer types; the editor
// tells its author what the rules mean in its own terms, and names a row without an Id by its place in the list.
enum class BombWording : std::uint8_t { Format, Editor };

// The broken rules in their order; warnings only with `warnings`.
std::vector<BombFinding> bomb_findings(const BombFacts& facts, bool warnings,
                                       BombWording wording = BombWording::Format);

// Appends the bomb's problems, and when warnings are collected its warnings.
void check_bomb(const Arena& arena, Findings& findings);

} // namespace arena::validate
