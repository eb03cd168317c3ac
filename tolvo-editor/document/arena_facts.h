#pragma once
// The flat summary of the open arena that the arena checks read, made once at the start of every validation pass so
// that every check sees the same reading with the same defaults; and the label and colour of each zone role.
#include "tolvo-editor/document/problem_entry.h"
#include "base/json/value.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace editor::zones {

struct RoleStyle {
    std::string_view label;
    std::uint32_t rgb = 0; // 0xRRGGBB
    bool operator==(const RoleStyle&) const = default;
};
// A missing or empty role is a Fail zone; an unknown one is a grey "Zone".
RoleStyle role_style(std::string_view role);

} // namespace editor::zones

namespace editor::validate {

using Point3 = std::array<float, 3>;

enum class WinKind : std::uint8_t { Bots, Targets, Defuse, OwnClock, Zeduvas, Routes, Finish };

struct HoldPoint {
    Point3 pos {};
    float yaw = 0;
    bool crouch = false;
};
// One key of a bot's movement: where it holds (two or more points when it swings), where it walks to, where its
// side step ends.
struct KeyFact {
    std::string id;
    std::string label;
    std::vector<HoldPoint> holds;
    std::optional<Point3> walk_to;
    std::optional<Point3> side_step;
};

struct SpawnFact {
    std::string id;
    std::string label;
    Point3 pos {};
    float yaw = 0;
};

enum class OffsetState : std::uint8_t { None, FitsKnown, Unchecked };

struct BotFact {
    std::string id;
    std::string label;
    Point3 pos {};
    float yaw = 0;
    std::int64_t layout = 0;
    bool only_recorded = false; // every variant is a recording: it walks no keys and the path checks skip it
    OffsetState offset_state = OffsetState::None;
    double offset = 0;         // the asked offset, above 0 unless the state is None
    double fitting_offset = 0; // only with FitsKnown
    std::vector<KeyFact> keys;
};

enum class ZoneClass : std::uint8_t { Fail, Keep, Other };

struct ZoneFact {
    std::string id;
    std::string label;
    ZoneClass role_class = ZoneClass::Fail;
    Point3 min {};
    Point3 max {};
    float yaw = 0; // degrees about the box's centre
};

struct ZeduvaFact {
    std::string id;
    std::string label;
    std::optional<Point3> stand;
    bool recorded = false;
    bool cant_be_checked = false; // no target, only a note
};

struct RouteFact {
    std::string id;
    std::string label;
    bool recorded = false;
};

struct PathFact {
    std::string id;
    std::string label;
    std::size_t points = 0;
};

// A bot released by another object: whether that object is in the arena.
struct ReleaseLink {
    std::string bot_id;
    std::string bot_label;
    std::string reference; // "the bot b9", "itself", "entering the zone it names (none picked)"
    // What may be named instead: the arena's one list of the objects of that kind, never null.
    std::shared_ptr<const Choices> choices;
    bool found = false;
};

struct WakeTrigger {
    std::string id;
    std::string label;
    bool woken = false;
};

// One issue of compiling a bot's timeline, with where it lies when the compile says so.
struct TimelineIssue {
    std::string bot_id;
    std::string key_id;
    std::string text;
    std::string kind; // "compile" is an error, any other kind a warning
    std::variant<std::monostate, double, std::pair<std::uint32_t, double>> place;
};
// The facts' order of issues: bot id, key id, kind, text, each as bytes.
bool entry_before(const TimelineIssue& a, const TimelineIssue& b);

// Where one bot variant played in game left its plan.
struct RealPlace {
    double gap = 0;        // units
    double time = 0;       // seconds into the run
    double height_gap = 0; // units; may be NaN
};
struct RealPath {
    std::string bot_id;
    std::string variant_id;
    std::string driver;
    std::vector<RealPlace> places;
};

struct ArenaFacts {
    std::optional<double> win_count;
    bool win_is_kills = false;
    WinKind win_kind = WinKind::Bots;
    bool win_has_own_clock = false;
    std::vector<std::string> fail_whens { "Died" };
    double time_limit = 0;
    bool after_fail_to_checkpoint = false;
    bool respawn_endless = false;
    bool random_spawn = false;
    std::string player_weapon;
    std::size_t checkpoint_zones = 0;
    std::size_t finish_zones = 0;
    std::size_t enabled_targets = 0;
    bool has_bomb = false;
    bool event_can_win = false;
    std::size_t ghosts = 0;
    std::vector<SpawnFact> spawns;
    std::vector<BotFact> bots;
    std::vector<ZoneFact> zones;
    std::vector<ZeduvaFact> zeduvas;
    std::vector<RouteFact> routes;
    std::vector<Point3> path_points;
    std::vector<PathFact> paths;
    std::vector<ReleaseLink> release_links;
    std::vector<WakeTrigger> wake_triggers;
    std::vector<TimelineIssue> timeline_issues; // sorted by entry_before
    std::vector<RealPath> real_paths;
    // The document read, for the check families that read it itself: not a copy, so the facts are checked while the
    // document they were read from stands (a whole copy at every validation cost more than the checks).
    const base::json::Value* arena = nullptr;
};

// Reads an arena document; never fails: whatever is missing or of the wrong type takes its default. The timeline
// issues are kept sorted; the real paths in the order given.
ArenaFacts read_facts(const base::json::Value& arena, std::vector<TimelineIssue> timeline_issues = {},
                      std::vector<RealPath> real_paths = {});
// The facts keep the document they were read from, which a temporary would not outlive.
ArenaFacts read_facts(const base::json::Value&& arena, std::vector<TimelineIssue> timeline_issues = {},
                      std::vector<RealPath> real_paths = {}) = delete;

// The document the facts were read from (null when none was).
const base::json::Value& document_of(const ArenaFacts& facts);

// The number of bots that play at once: the most bots sharing one layout value; 0 without bots.
std::size_t peak_bots(std::span<const BotFact> bots);

} // namespace editor::validate
