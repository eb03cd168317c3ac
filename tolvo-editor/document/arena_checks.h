#pragma once
// The checks of the validation pass: each reads the arena facts (and, where it needs the map, the map probe) or the
// arena document and appends problems; the pass runs them in a fixed order and sorts the result, errors first.
#include "tolvo-editor/document/arena_facts.h"
#include "tolvo-editor/document/problem_entry.h"
#include "base/json/value.h"

#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace editor::validate {

using Problems = std::vector<ProblemEntry>;

// What the checks ask of the loaded map's collision data. The editor gives one only while a map with collision data
// is loaded; tests give boxes.
class MapProbe {
public:
    virtual ~MapProbe() = default;
    // The height of the floor under `point` within `reach` (a floor up to `reach` above it counts too, so that a
    // spot sunk into the map finds the surface it is under); none over a hole.
    virtual std::optional<float> floor_below(Point3 point, float reach) const = 0;
    // The free height above a floor point, as the player-hull test measures it (a standing player needs 16).
    virtual float headroom(Point3 floor_point) const = 0;
    // Whether the straight line between the two points is free.
    virtual bool sees(Point3 eye, Point3 target) const = 0;
    // Whether the straight segment hits the map.
    virtual bool blocked(Point3 from, Point3 to) const = 0;
    // True only when floor_below(p, reach) is none for every p at the point's height within `radius` of it
    // across: a spot far off the map is answered at once instead of ring by ring. False when not known.
    virtual bool no_floor_near(Point3 point, float radius, float reach) const
    {
        (void)point, (void)radius, (void)reach;
        return false;
    }
    // Told before floor_below(spot, reach) is asked of each of many spots, and headroom of the floors found: a probe
    // may answer them ahead, together. The answers are the same either way.
    virtual void ask_ahead(std::span<const Point3> spots, float reach) const { (void)spots, (void)reach; }
    // The free spot near `point` as find_free_spot searches it on this probe; a probe that searched it ahead answers
    // it from there.
    virtual std::optional<Point3> free_spot(Point3 point) const;
    // Told before free_spot is asked of each of many points: a probe may search them ahead, together. The answers
    // are the same either way.
    virtual void search_ahead(std::span<const Point3> points) const { (void)points; }
};

// How far above and below a spot the placement check looks for its floor.
inline constexpr float placement_reach = 32;

// A spot near `point` with a floor and room for a player: rings of radius 0 to 64 in steps of 4, 16 samples a ring;
// none when no sample passes.
std::optional<Point3> find_free_spot(const MapProbe& probe, Point3 point);

// Whether one spot stands on the map: adds at most one "placement" error, with "Snap out" when a good spot was found.
void check_placement(const MapProbe& probe, Problems& problems, std::string_view subject_id,
                     std::optional<std::string_view> detail_id, std::string_view label, bool on_variant_end,
                     Point3 spot);

void check_spawn(const ArenaFacts& facts, const MapProbe* probe, Problems& problems);
void check_spawns_used(const ArenaFacts& facts, const MapProbe* probe, Problems& problems);
void check_time_limit(const ArenaFacts& facts, const MapProbe* probe, Problems& problems);
void check_placements(const ArenaFacts& facts, const MapProbe* probe, Problems& problems);
void check_references(const ArenaFacts& facts, const MapProbe* probe, Problems& problems);
void check_win_and_recordings(const ArenaFacts& facts, const MapProbe* probe, Problems& problems);
void check_fail_zones(const ArenaFacts& facts, const MapProbe* probe, Problems& problems);
void check_slots(const ArenaFacts& facts, const MapProbe* probe, Problems& problems);
void check_out_at_once(const ArenaFacts& facts, const MapProbe* probe, Problems& problems);
void check_walls(const ArenaFacts& facts, const MapProbe* probe, Problems& problems);
void check_swings(const ArenaFacts& facts, const MapProbe* probe, Problems& problems);
void check_holders(const ArenaFacts& facts, const MapProbe* probe, Problems& problems);
void check_timeline_issues(const ArenaFacts& facts, const MapProbe* probe, Problems& problems);
void check_offsets(const ArenaFacts& facts, const MapProbe* probe, Problems& problems);
void check_rules(const ArenaFacts& facts, const MapProbe* probe, Problems& problems);
void check_spray(const ArenaFacts& facts, const MapProbe* probe, Problems& problems);
// The in-game path check: one "real_path" warning per variant whose real path left its plan.
void real_path_problem(const ArenaFacts& facts, const MapProbe* probe, Problems& problems);

// The bomb scenario against the rest of the arena, and, without a bomb, whatever waits for one.
void check_bomb(const base::json::Value& arena, Problems& problems);

// The families that need more than the document (the world parts need the loaded map's entities, the solutions
// the game's analysis, the compile failures the derived motions): the editor hands them in so that they run at
// their place in the order and are sorted with the rest.
struct OuterFamilies {
    std::function<void(Problems&)> after_arena_checks;
    std::function<void(const base::json::Value&, Problems&)> world;
    std::function<void(const base::json::Value&, Problems&)> solutions;
};

// Runs every family in order and sorts the list by severity, highest first, keeping the order of equals. The
// document's own families, and the world and solutions families, run only when the arena value isn't null.
Problems run_checks(const ArenaFacts& facts, const MapProbe* probe, const OuterFamilies& outer = {});

// (object id, on a key) → the worst severity among that object's warnings and errors; notes mark nothing.
using ProblemMarks = std::map<std::pair<std::string, bool>, std::uint8_t>;
ProblemMarks problem_marks(std::span<const ProblemEntry> problems);

// Whether the list keeps the arena from the game server: some entry is an error.
bool has_errors(std::span<const ProblemEntry> problems);

} // namespace editor::validate
