/*
 * Checks an arena's world parts (smokes, fires, doors, vents, glass) and the events acting on
 * them, and appends what it finds to the caller's problem list. check_world is the way in: it
 * looks at each part alone, then at the parts together, first as a timed queue of throws, then by
 * distance between fires and smokes, spawns and bots, and last at what events do to parts. The
 * passes share no state but that list and read the arena without changing it, so their order
 * decides only the order of the entries. Map entities are optional, and only the single-part
 * checks use them.
 */
#include "tolvo-editor/views/world/world_checks.h"

#include "tolvo-editor/document/objects/bot.h"
#include "tolvo-editor/document/objects/event.h"
#include "tolvo-editor/document/objects/spawn.h"
#include "tolvo-editor/document/objects/world_part.h"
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
using ::arena::ActionKind;
using ::arena::WorldKind;
using ::arena::WorldState;
using arena::WorldPartRef;

// The names a part's "from difficulty" may hold. The message in check_part spells the same five
// out by hand, so a change here needs one there too.
constexpr std::array<std::string_view, 5> difficulties = {"Easy", "Normal", "Hard", "Expert", "Nightmare"};

// Seconds the hidden thrower is busy with one throw, and from its start to the landing.
constexpr double throw_busy = 2.0;
constexpr double throw_landing = 1.425;

// Compares exactly, case included: "hard" is not found in a list that holds "Hard".
template <std::size_t N>
bool one_of(std::string_view text, const std::array<std::string_view, N>& list)
{
    return std::find(list.begin(), list.end(), text) != list.end();
}

// Takes a null pointer, so a key lookup can be passed straight in; a value that is not a string
// gives none, as a missing one does. The view points into the value's own string and must not
// outlive it.
std::optional<std::string_view> text_of(const Value* value)
{
    const auto* text = value ? value->get_if<std::string>() : nullptr;
    return text ? std::optional<std::string_view>(*text) : std::nullopt;
}

// An empty Id becomes none, so a problem is not tied to an object with an empty name.
std::optional<std::string_view> object_id(WorldPartRef part)
{
    const std::string_view id = part.id();
    return id.empty() ? std::nullopt : std::optional<std::string_view>(id);
}

void add(std::vector<ProblemEntry>& problems, ProblemSeverity severity, std::string_view code,
         std::optional<std::string_view> id, std::string message)
{
    problems.push_back(validate::problem_entry(severity, code, id, std::move(message)));
}

// The plural and the allowed states of an entity kind, as the state message lists them.
struct KindStates {
    std::string_view plural;
    std::vector<std::string_view> states;
};
// Meant for the map entity kinds alone: whatever is neither Door nor Glass is answered as vents,
// so check_part sorts smokes and fires out before it calls this.
KindStates states_of(WorldKind kind)
{
    const auto text = [](WorldState state) { return arena::world_state_text(state); };
    if (kind == WorldKind::Door)
        return {"doors", {text(WorldState::Open), text(WorldState::Closed), text(WorldState::Locked)}};
    return {kind == WorldKind::Glass ? "windows" : "vents", {text(WorldState::Intact), text(WorldState::Broken)}};
}

// A part without a kind or a position gets that one error and no more, since the later checks
// choose their rules by the kind and look the entity up by the position. Past those two, problems
// add up: one part can be reported for its state, its difficulty and its entity at once.
void check_part(WorldPartRef part, const std::vector<MapEntity>* entities, std::vector<ProblemEntry>& problems)
{
    const auto kind = part.kind();
    const auto id = object_id(part);
    if (!kind) {
        add(problems, ProblemSeverity::Error, "world_kind", id,
            fmt::format("World part {} has no kind it can be (Smoke, Fire, Door, Vent, Glass).", part.id()));
        return;
    }
    const std::string label = part_label(part.value());
    const auto pos = part.position();
    if (!pos) {
        add(problems, ProblemSeverity::Error, "world_pos", id, fmt::format("{} has no position.", label));
        return;
    }
    // Smokes and fires are made in game while doors, vents and glass are already in the map. This
    // split decides whether Entity and a state are allowed at all, and whether the map is searched
    // below.
    const bool spawned = !arena::is_map_entity_kind(kind);
    if (spawned) {
        if (part.has_entity())
            add(problems, ProblemSeverity::Error, "world_entity_spawned", id,
                fmt::format("{}: a smoke or fire is spawned, it names no map entity (remove Entity).", label));
        if (part.has_state())
            add(problems, ProblemSeverity::Error, "world_state", id,
                fmt::format("{}: a smoke or fire takes no state.", label));
    } else if (part.has_state()) {
        const KindStates allowed = states_of(*kind);
        // A state that is present but yields no name is an error just like a wrong one. A door set
        // to Broken is refused here, since doors take only Open, Closed or Locked.
        const auto state = part.state_name();
        if (!state || std::find(allowed.states.begin(), allowed.states.end(), *state) == allowed.states.end())
            add(problems, ProblemSeverity::Error, "world_state", id,
                fmt::format("{}: {} take {}.", label, allowed.plural, fmt::join(allowed.states, ", ")));
    }
    // A part without the key is left alone, as it applies to every difficulty; the key being there
    // with no usable name is an error.
    if (part.has_from()) {
        const auto from = part.from_name();
        if (!from || !one_of(*from, difficulties))
            add(problems, ProblemSeverity::Error, "world_from", id,
                fmt::format("{}: \"from difficulty\" has no difficulty (Easy, Normal, Hard, Expert or Nightmare; or "
                            "none: every difficulty).",
                            label));
    }
    // Null entities mean there is no map to compare with, so the checks above still run and the
    // lookup is left out. An empty list is not null and does go on to the lookup.
    if (spawned || !entities)
        return;
    // A missing entity name is passed on as an empty one, and the warning below is worded by the
    // same test: with no name it speaks of the distance, with a name it quotes the name.
    const std::string_view name = part.entity_name().value_or("");
    const MapEntity* entity = find_entity(part.kind_text(), name, {pos->x, pos->y, pos->z}, *entities);
    const std::string_view what = kind == WorldKind::Door ? "door" : "vent or window that can break";
    if (!entity) {
        add(problems, ProblemSeverity::Warning, "world_not_found", id,
            name.empty() ? fmt::format("{}: no {} within 64 u: nothing happens in game (pick one with \u2316).", label, what)
                         : fmt::format("{}: the map has no {} named '{}': nothing happens in game.", label, what, name));
        return;
    }
    // An entity was found, but not by its class, so this is only a doubt. The message quotes the
    // targetname, or gives the classname when there is none.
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

// Plays the throws through one queue over 34 seconds and warns when the thrower falls behind.
// Three smokes start at 0, 2 and 4 s, so the longest wait is 4 s and passes; a fourth would start
// at 6 s, and a wait of 6 s is over the 4.5 s limit.
void check_thrower(const Value& arena, std::vector<ProblemEntry>& problems)
{
    const auto parts = arena::world_parts_of(arena);
    std::size_t smokes = 0, fires = 0, event_throws = 0;
    std::vector<ThrowJob> jobs;
    for (const auto& [row, value] : event_actions(arena)) {
        const arena::ActionRef action(*value);
        // An action holding more than one of these keys still counts as one throw. When an event
        // will fire is not known here, so its throw is put at time 0, ahead of the parts' own.
        if (action.key_value(ActionKind::Throw) || action.key_value(ActionKind::SpawnSmoke)
            || action.key_value(ActionKind::SpawnFire)) {
            ++event_throws;
            jobs.push_back({0, 0, std::nullopt});
        }
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const auto kind = parts[i].kind();
        if (kind != WorldKind::Smoke && kind != WorldKind::Fire)
            continue;
        const bool fire = kind == WorldKind::Fire;
        ++(fire ? fires : smokes);
        // Below 34 s this gives a fire seven throws (0, 5, ... 30) and a smoke two (0 and 17).
        const int period = fire ? 5 : 17;
        for (int t = 0; t < 34; t += period)
            jobs.push_back({double(t), fire ? 1 : 2, i});
    }
    // The stable sort keeps parts of the same kind in arena order in each round, so with equal
    // times and ranks the same fire goes first every time and the gaps measured below come out the
    // same on each run.
    std::stable_sort(jobs.begin(), jobs.end(), [](const ThrowJob& a, const ThrowJob& b) {
        return a.time != b.time ? a.time < b.time : a.rank < b.rank;
    });
    // Each throw starts at its due time or when the thrower is free again, whichever is later, so
    // a delay carries over to the throws behind it until there is slack. Landings are kept by part
    // index; event throws only take up time.
    double free_at = 0, largest_wait = 0;
    std::vector<std::vector<double>> landings(parts.size());
    for (const ThrowJob& job : jobs) {
        const double start = std::max(job.time, free_at);
        largest_wait = std::max(largest_wait, start - job.time);
        free_at = start + throw_busy;
        if (job.part)
            landings[*job.part].push_back(start + throw_landing);
    }
    // Looks at landings of the same fire one after another. With three fires a round takes 6 s but
    // is due every 5 s, so the first fire is thrown at 0, 6 and 12 s, and its gap of 6 s is over
    // 5.5. With two fires the gap stays at 5 s.
    bool fire_gap = false;
    for (std::size_t i = 0; i < parts.size(); ++i)
        if (parts[i].kind() == WorldKind::Fire)
            for (std::size_t k = 1; k < landings[i].size(); ++k)
                fire_gap = fire_gap || landings[i][k] - landings[i][k - 1] > 5.5;
    if (!fire_gap && !(largest_wait > 4.5))
        return;
    // When both limits are broken the message names the fire gap and leaves the wait out. The
    // entry carries no Id, because the load comes from all the throws together.
    const std::string reason = fire_gap ? std::string("a fire goes out before the next one lands")
                                        : fmt::format("one waits {:.1f} s to be thrown", largest_wait);
    add(problems, ProblemSeverity::Warning, "world_thrower_busy", std::nullopt,
        fmt::format("One hidden thrower throws every smoke and fire ({} smoke(s), {} fire(s), {} event throw(s)): {}. "
                    "It keeps up with 2 fires, 1 fire and 1 smoke, or 3 smokes.",
                    smokes, fires, event_throws, reason));
}

// Holds a copy of the Id next to the position, so the lists built from it do not depend on the
// refs they were read from.
struct Placed {
    std::string id;
    ::arena::V3 at;
};

// Tests an upright cylinder instead of a ball: the flat distance and the height difference each
// have their own limit, both inclusive, with the height counted up and down alike. With limits 126
// and 72, a point 100 away and 80 higher is outside.
bool within(const ::arena::V3& a, const ::arena::V3& b, double horizontal, double height)
{
    return std::hypot(a.x - b.x, a.y - b.y) <= horizontal && std::abs(a.z - b.z) <= height;
}

// Disabled parts and parts without a position are left out; check_part has already reported the
// latter.
std::vector<Placed> enabled_parts(const std::vector<WorldPartRef>& parts, WorldKind kind)
{
    std::vector<Placed> out;
    for (const WorldPartRef& part : parts)
        if (part.kind() == kind && part.enabled())
            if (auto at = part.position())
                out.push_back({std::string(part.id()), *at});
    return out;
}

// A bot's way: where it stands, then the path points of each variant that compiles.
std::vector<::arena::V3> bot_way(const Value& bot)
{
    std::vector<::arena::V3> way;
    if (auto at = arena::BotRef(bot).position())
        way.push_back(*at);
    // A variant that fails to compile, or compiles without a path, adds no points and is not
    // reported here. The result can be empty, and such a bot then matches no fire.
    for (const Value& variant : arena::BotRef(bot).variants()) {
        auto compiled = sim::compile::compile_bot_motion(bot, variant, nullptr);
        if (!compiled || !compiled->motion.path)
            continue;
        for (const auto& p : *compiled->motion.path)
            way.push_back({p[0], p[1], p[2]});
    }
    return way;
}

// Each fire gets at most one smoke warning and one spawn warning, naming the first match in arena
// order, but a separate warning for every bot whose way comes near it.
void check_fires(const Value& arena, std::vector<ProblemEntry>& problems)
{
    const auto parts = arena::world_parts_of(arena);
    const std::vector<Placed> fires = enabled_parts(parts, WorldKind::Fire);
    // Leaves before the bots are handled, since working out their ways compiles each variant of
    // each bot, which would be wasted without a fire to compare with.
    if (fires.empty())
        return;
    const std::vector<Placed> smokes = enabled_parts(parts, WorldKind::Smoke);
    std::vector<Placed> spawns;
    for (const arena::SpawnRef& spawn : arena::spawns_of(arena))
        if (auto at = spawn.position())
            spawns.push_back({std::string(spawn.id()), *at});
    // Worked out once, ahead of the loop over the fires, so that several fires do not compile the
    // same bots again.
    std::vector<std::pair<std::string, std::vector<::arena::V3>>> bots;
    for (const Value& bot : arena::bots_of(arena))
        bots.emplace_back(std::string(arena::BotRef(bot).id()), bot_way(bot));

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
std::optional<WorldPartRef> broken_vent(const std::vector<WorldPartRef>& parts, std::string_view id)
{
    // Only the first vent or window with the Id counts: if that one is not broken the answer is
    // none, even when a later part with the same Id is. Ids that are not text are skipped.
    const auto found = std::find_if(parts.begin(), parts.end(), [&](const WorldPartRef& part) {
        const auto kind = part.kind();
        return part.has_text_id() && part.id() == id && (kind == WorldKind::Vent || kind == WorldKind::Glass);
    });
    if (found == parts.end() || arena::world_state(found->state()) != WorldState::Broken)
        return std::nullopt;
    return *found;
}

// BreakVents and Disable are tested separately, so an action holding both keys is checked for
// both.
void check_events(const Value& arena, std::vector<ProblemEntry>& problems)
{
    const auto parts = arena::world_parts_of(arena);
    for (const auto& [row, value] : event_actions(arena)) {
        const arena::ActionRef action(*value);
        if (const Value* breaks = action.key_value(ActionKind::BreakVents)) {
            // The key being present without a text value stands for all vents and windows, so that
            // warning names no object; a text value is taken as the Id of the one to break.
            const auto target = text_of(breaks);
            if (!target) {
                add(problems, ProblemSeverity::Warning, "world_event_breaks", std::nullopt,
                    fmt::format("Event {} breaks every vent and window of the arena: broken until the map reloads.",
                                row));
            } else {
                add(problems, ProblemSeverity::Warning, "world_event_breaks", *target,
                    fmt::format("Event {} breaks {}: broken until the map reloads (a restart doesn't repair it).", row,
                                *target));
                // Comes on top of the warning just added, so breaking a part that starts broken
                // gives two entries.
                if (const auto part = broken_vent(parts, *target))
                    add(problems, ProblemSeverity::Warning, "world_event_broken", part->id(),
                        fmt::format("Event {} breaks {}, which is broken at the start already: it does nothing.", row,
                                    *target));
            }
        }
        if (const auto disabled = text_of(action.key_value(ActionKind::Disable)))
            if (const auto part = broken_vent(parts, *disabled))
                add(problems, ProblemSeverity::Warning, "world_event_broken", part->id(),
                    fmt::format("Event {} disables {}, broken at the start: Disable doesn't repair it.", row,
                                *disabled));
    }
}

} // namespace

// Flattens the event rows into one entry per action, in row order; a row with several actions
// repeats its label and a row with none leaves no entry. The pointers lead into the arena, so the
// list holds only while the arena is alive and unchanged.
std::vector<std::pair<std::string, const Value*>> event_actions(const Value& arena)
{
    std::vector<std::pair<std::string, const Value*>> out;
    const auto rows = arena::event_rows_of(arena);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // A row without a text Id is named by its index counted from zero, so the third row
        // becomes "#2".
        const std::string label = rows[i].has_text_id() ? std::string(rows[i].id()) : fmt::format("#{}", i);
        for (const arena::ActionRef& action : rows[i].actions())
            out.emplace_back(label, &action.value());
    }
    return out;
}

// Appends to the list and does not clear it, so entries from other checks stay in front.
void check_world(const Value& arena, const std::vector<MapEntity>* entities, std::vector<ProblemEntry>& problems)
{
    for (const WorldPartRef& part : arena::world_parts_of(arena))
        check_part(part, entities, problems);
    check_thrower(arena, problems);
    check_fires(arena, problems);
    check_events(arena, problems);
}

} // namespace editor::world
