#include "tolvo-editor/views/world/world_checks.h"


#include "cs2-assets/map/entities.h"
#include "sim/compile/compile_motion.h"
#include "arena-format/json/access.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace editor::world {

namespace {

using base::json::Value;
using validate::ProblemEntry;
using validate::ProblemSeverity;
namespace json = ::arena::json;

constexpr std::array<std::string_view, 5> kinds = {"Smoke", "Fire", "Door", "Vent", "Glass"};
constexpr std::array<std::string_view, 5> difficulties = {"Easy", "Normal", "Hard", "Expert", "Nightmare"};

// Seconds the hidden thrower is busy with one throw, and from its start to the landing.
constexpr double throw_busy = 2.0;
constexpr double throw_landing = 1.425;

template <std::size_t N>
bool one_of(std::string_view text, const std::array<std::string_view, N>& list)
{
    return std::find(list.begin(), list.end(), text) != list.end();
}

std::optional<std::string_view> text_of(const Value* value)
{
    const auto* text = value ? value->get_if<std::string>() : nullptr;
    return text ? std::optional<std::string_view>(*text) : std::nullopt;
}

std::optional<std::string_view> object_id(const Value& part)
{
    const std::string_view id = json::id_of(part);
    return id.empty() ? std::nullopt : std::optional<std::string_view>(id);
}

void add(std::vector<ProblemEntry>& problems, ProblemSeverity severity, std::string_view code,
         std::optional<std::string_view> id, std::string message)
{
    problems.push_back(validate::problem_entry(severity, code, id, std::move(message)));
}

bool has_member(const Value& value, std::string_view name) { return json::field(value, name) != nullptr; }

// The plural and the allowed states of an entity kind, as the state message lists them.
struct KindStates {
    std::string_view plural;
    std::vector<std::string_view> states;
};
KindStates states_of(std::string_view kind)
{
    if (kind == "Door")
        return {"doors", {"Open", "Closed", "Locked"}};
    return {kind == "Glass" ? "windows" : "vents", {"Intact", "Broken"}};
}

void check_part(const Value& part, const std::vector<MapEntity>* entities, std::vector<ProblemEntry>& problems)
{
    const std::string_view kind = json::str_field(part, "Kind");
    const auto id = object_id(part);
    if (!one_of(kind, kinds)) {
        add(problems, ProblemSeverity::Error, "world_kind", id,
            fmt::format("World part {} has no kind it can be (Smoke, Fire, Door, Vent, Glass).", json::id_of(part)));
        return;
    }
    const std::string label = part_label(part);
    const auto pos = json::xyz_field(part, "Pos");
    if (!pos) {
        add(problems, ProblemSeverity::Error, "world_pos", id, fmt::format("{} has no position.", label));
        return;
    }
    const bool spawned = kind == "Smoke" || kind == "Fire";
    if (spawned) {
        if (has_member(part, "Entity"))
            add(problems, ProblemSeverity::Error, "world_entity_spawned", id,
                fmt::format("{}: a smoke or fire is spawned, it names no map entity (remove Entity).", label));
        if (has_member(part, "State"))
            add(problems, ProblemSeverity::Error, "world_state", id,
                fmt::format("{}: a smoke or fire takes no state.", label));
    } else if (has_member(part, "State")) {
        const KindStates allowed = states_of(kind);
        const auto state = text_of(json::field(part, "State"));
        if (!state || std::find(allowed.states.begin(), allowed.states.end(), *state) == allowed.states.end())
            add(problems, ProblemSeverity::Error, "world_state", id,
                fmt::format("{}: {} take {}.", label, allowed.plural, fmt::join(allowed.states, ", ")));
    }
    if (has_member(part, "From")) {
        const auto from = text_of(json::field(part, "From"));
        if (!from || !one_of(*from, difficulties))
            add(problems, ProblemSeverity::Error, "world_from", id,
                fmt::format("{}: \"from difficulty\" has no difficulty (Easy, Normal, Hard, Expert or Nightmare; or "
                            "none: every difficulty).",
                            label));
    }
    if (spawned || !entities)
        return;
    const std::string_view name = text_of(json::field(part, "Entity")).value_or("");
    const MapEntity* entity = find_entity(kind, name, {pos->x, pos->y, pos->z}, *entities);
    const std::string_view what = kind == "Door" ? "door" : "vent or window that can break";
    if (!entity) {
        add(problems, ProblemSeverity::Warning, "world_not_found", id,
            name.empty() ? fmt::format("{}: no {} within 64 u: nothing happens in game (pick one with \u2316).", label, what)
                         : fmt::format("{}: the map has no {} named '{}': nothing happens in game.", label, what, name));
        return;
    }
    if (!entity->by_class)
        add(problems, ProblemSeverity::Warning, "world_may_not_break", id,
            fmt::format("{}: {} looks like a vent or window, but the map gives it no health the editor can see: it may "
                        "not break in game.",
                        label, entity->targetname.empty() ? entity->classname : fmt::format("'{}'", entity->targetname)));
}

// One throw of the hidden thrower: its time, its rank among throws of the same time (event throws, then fires,
// then smokes) and the part it is for (none for an event's throw).
struct ThrowJob {
    double time = 0;
    int rank = 0;
    std::optional<std::size_t> part;
};

void check_thrower(const Value& arena, std::vector<ProblemEntry>& problems)
{
    const auto parts = json::array_at_path(arena, "World");
    std::size_t smokes = 0, fires = 0, event_throws = 0;
    std::vector<ThrowJob> jobs;
    for (const auto& [row, action] : event_actions(arena))
        if (has_member(*action, "Throw") || has_member(*action, "SpawnSmoke") || has_member(*action, "SpawnFire")) {
            ++event_throws;
            jobs.push_back({0, 0, std::nullopt});
        }
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string_view kind = json::str_field(parts[i], "Kind");
        if (kind != "Smoke" && kind != "Fire")
            continue;
        const bool fire = kind == "Fire";
        ++(fire ? fires : smokes);
        const int period = fire ? 5 : 17;
        for (int t = 0; t < 34; t += period)
            jobs.push_back({double(t), fire ? 1 : 2, i});
    }
    std::stable_sort(jobs.begin(), jobs.end(), [](const ThrowJob& a, const ThrowJob& b) {
        return a.time != b.time ? a.time < b.time : a.rank < b.rank;
    });
    double free_at = 0, largest_wait = 0;
    std::vector<std::vector<double>> landings(parts.size());
    for (const ThrowJob& job : jobs) {
        const double start = std::max(job.time, free_at);
        largest_wait = std::max(largest_wait, start - job.time);
        free_at = start + throw_busy;
        if (job.part)
            landings[*job.part].push_back(start + throw_landing);
    }
    bool fire_gap = false;
    for (std::size_t i = 0; i < parts.size(); ++i)
        if (json::str_field(parts[i], "Kind") == "Fire")
            for (std::size_t k = 1; k < landings[i].size(); ++k)
                fire_gap = fire_gap || landings[i][k] - landings[i][k - 1] > 5.5;
    if (!fire_gap && !(largest_wait > 4.5))
        return;
    const std::string reason = fire_gap ? std::string("a fire goes out before the next one lands")
                                        : fmt::format("one waits {:.1f} s to be thrown", largest_wait);
    add(problems, ProblemSeverity::Warning, "world_thrower_busy", std::nullopt,
        fmt::format("One hidden thrower throws every smoke and fire ({} smoke(s), {} fire(s), {} event throw(s)): {}. "
                    "It keeps up with 2 fires, 1 fire and 1 smoke, or 3 smokes.",
                    smokes, fires, event_throws, reason));
}

struct Placed {
    std::string id;
    ::arena::V3 at;
};

bool within(const ::arena::V3& a, const ::arena::V3& b, double horizontal, double height)
{
    return std::hypot(a.x - b.x, a.y - b.y) <= horizontal && std::abs(a.z - b.z) <= height;
}

std::vector<Placed> enabled_parts(std::span<const Value> parts, std::string_view kind)
{
    std::vector<Placed> out;
    for (const Value& part : parts)
        if (json::str_field(part, "Kind") == kind && json::enabled_of(part))
            if (auto at = json::xyz_field(part, "Pos"))
                out.push_back({std::string(json::id_of(part)), *at});
    return out;
}

// A bot's way: where it stands, then the path points of each variant that compiles.
std::vector<::arena::V3> bot_way(const Value& bot)
{
    std::vector<::arena::V3> way;
    if (auto at = json::xyz_field(bot, "Pos"))
        way.push_back(*at);
    for (const Value& variant : json::variants_of(bot)) {
        auto compiled = sim::compile::compile_bot_motion(bot, variant, nullptr);
        if (!compiled || !compiled->motion.path)
            continue;
        for (const auto& p : *compiled->motion.path)
            way.push_back({p[0], p[1], p[2]});
    }
    return way;
}

void check_fires(const Value& arena, std::vector<ProblemEntry>& problems)
{
    const auto parts = json::array_at_path(arena, "World");
    const std::vector<Placed> fires = enabled_parts(parts, "Fire");
    if (fires.empty())
        return;
    const std::vector<Placed> smokes = enabled_parts(parts, "Smoke");
    std::vector<Placed> spawns;
    for (const Value& spawn : json::array_at_path(arena, "Player.Spawns"))
        if (auto at = json::xyz_field(spawn, "Pos"))
            spawns.push_back({std::string(json::id_of(spawn)), *at});
    std::vector<std::pair<std::string, std::vector<::arena::V3>>> bots;
    for (const Value& bot : json::array_field(arena, "Bots"))
        bots.emplace_back(std::string(json::id_of(bot)), bot_way(bot));

    for (const Placed& fire : fires) {
        const auto smoke = std::find_if(smokes.begin(), smokes.end(),
                                        [&](const Placed& s) { return within(s.at, fire.at, 199, 160); });
        if (smoke != smokes.end())
            add(problems, ProblemSeverity::Warning, "world_smoke_on_fire", fire.id,
                fmt::format("Fire {} is within reach of smoke {}: a smoke puts a fire out in game, so it won't burn.",
                            fire.id, smoke->id));
        const auto spawn = std::find_if(spawns.begin(), spawns.end(),
                                        [&](const Placed& s) { return within(s.at, fire.at, 126, 72); });
        if (spawn != spawns.end())
            add(problems, ProblemSeverity::Warning, "world_fire_on_spawn", fire.id,
                fmt::format("Fire {} burns on the player spawn {}: the player starts in it.", fire.id, spawn->id));
        for (const auto& [bot, way] : bots)
            if (std::any_of(way.begin(), way.end(), [&](const ::arena::V3& p) { return within(p, fire.at, 110, 72); }))
                add(problems, ProblemSeverity::Warning, "world_fire_on_bot", fire.id,
                    fmt::format("Fire {} burns on bot {}'s way: it doesn't hurt the bots, but the bot walks through "
                                "fire.",
                                fire.id, bot));
    }
}

// The first vent or window part of that Id, when it is broken at the start.
const Value* broken_vent(std::span<const Value> parts, std::string_view id)
{
    const auto found = std::find_if(parts.begin(), parts.end(), [&](const Value& part) {
        const std::string_view kind = json::str_field(part, "Kind");
        return text_of(json::field(part, "Id")) == id && (kind == "Vent" || kind == "Glass");
    });
    if (found == parts.end() || json::str_field(*found, "State") != "Broken")
        return nullptr;
    return &*found;
}

void check_events(const Value& arena, std::vector<ProblemEntry>& problems)
{
    const auto parts = json::array_at_path(arena, "World");
    for (const auto& [row, action] : event_actions(arena)) {
        if (const Value* breaks = json::field(*action, "BreakVents")) {
            const auto target = text_of(breaks);
            if (!target) {
                add(problems, ProblemSeverity::Warning, "world_event_breaks", std::nullopt,
                    fmt::format("Event {} breaks every vent and window of the arena: broken until the map reloads.",
                                row));
            } else {
                add(problems, ProblemSeverity::Warning, "world_event_breaks", *target,
                    fmt::format("Event {} breaks {}: broken until the map reloads (a restart doesn't repair it).", row,
                                *target));
                if (const Value* part = broken_vent(parts, *target))
                    add(problems, ProblemSeverity::Warning, "world_event_broken", json::id_of(*part),
                        fmt::format("Event {} breaks {}, which is broken at the start already: it does nothing.", row,
                                    *target));
            }
        }
        if (const auto disabled = text_of(json::field(*action, "Disable")))
            if (const Value* part = broken_vent(parts, *disabled))
                add(problems, ProblemSeverity::Warning, "world_event_broken", json::id_of(*part),
                    fmt::format("Event {} disables {}, broken at the start: Disable doesn't repair it.", row,
                                *disabled));
    }
}

} // namespace

std::vector<std::pair<std::string, const Value*>> event_actions(const Value& arena)
{
    std::vector<std::pair<std::string, const Value*>> out;
    const auto rows = json::array_field(arena, "Events");
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Value* actions = json::field(rows[i], "Do");
        const auto* list = actions ? actions->get_if<base::json::Array>() : nullptr;
        if (!list)
            continue;
        const auto id = text_of(json::field(rows[i], "Id"));
        const std::string label = id ? std::string(*id) : fmt::format("#{}", i);
        for (const Value& action : *list)
            out.emplace_back(label, &action);
    }
    return out;
}

void check_world(const Value& arena, const std::vector<MapEntity>* entities, std::vector<ProblemEntry>& problems)
{
    for (const Value& part : json::array_at_path(arena, "World"))
        check_part(part, entities, problems);
    check_thrower(arena, problems);
    check_fires(arena, problems);
    check_events(arena, problems);
}

} // namespace editor::world
