/*
 * Reads a training map's entities, scripts and text files and gathers zeduvas, spawns, hint zones,
 * start settings and a summary of what was left out. Connections between entities are first
 * resolved into tables; walks over these yield timed inputs, which become console commands and
 * then teleport spots, merged when they nearly coincide. Hints and signs near a result then supply
 * its throw and its name. All walks draw on one shared event budget, and a flag per entity records
 * what was used, so the summary has to come last. Results are sorted only after naming, because
 * the bookkeeping beside them goes by index.
 */
#include "tolvo-editor/imports/maplogic.h"

#include "arena-format/text/code_points.h"
#include "arena-format/text/lower_case.h"
#include "base/ascii.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fmt/format.h>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>

namespace editor::maplogic {

namespace {

using assets::map::Entity;

// The events that all walks of one reading may record together, while `walk_limit` caps a single
// walk. Once the budget is used up, a walk that has anything to record stops at once and is listed
// as truncated.
constexpr std::uint64_t total_budget = 4194304;
constexpr std::size_t walk_limit = 4096;

// Whether a character beyond ASCII separates words: the spaces, punctuation and symbols of the blocks that map
// titles and hints use (Latin-1's signs, dashes and quotes, the trade mark and other letter-like signs, arrows,
// shapes, dingbats, the CJK and full-width punctuation, emoji). Letters and numbers of every script, and marks, stay inside words.
bool separates_words(char32_t c)
{
    // In ASCII everything but letters and digits separates, the underscore too: "de_dust2" gives
    // "de" and "dust2".
    if (c < 0x80)
        return !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'));
    if (c <= 0xBF) // ª ² ³ µ ¹ º ¼ ½ ¾ are letters and numbers; the rest of the block is signs
        return !(c == 0xAA || c == 0xB2 || c == 0xB3 || c == 0xB5 || c == 0xB9 || c == 0xBA
                 || (c >= 0xBC && c <= 0xBE));
    // The multiplication and division signs sit among the accented letters of Latin-1, which
    // otherwise belong to words.
    if (c == 0xD7 || c == 0xF7)
        return true;
    // Has to come before the table, whose range 0x2500 to 0x27BF would make separators of these
    // digits.
    if (c >= 0x2776 && c <= 0x2793) // the circled digits among the dingbats
        return false;
    struct Range {
        char32_t first, last;
    };
    // Both ends of a range are included, and a character in a gap stays inside words: 0x2102 lies
    // between the ranges that end at 0x2101 and begin at 0x2103.
    static constexpr Range separators[] = {
        {0x2000, 0x206F}, {0x20A0, 0x20CF}, {0x2100, 0x2101}, {0x2103, 0x2106}, {0x2108, 0x2109},
        {0x2114, 0x2114}, {0x2116, 0x2118}, {0x211E, 0x2123}, {0x2125, 0x2125}, {0x2127, 0x2127},
        {0x2129, 0x2129}, {0x212E, 0x212E}, {0x213A, 0x213B}, {0x2140, 0x2144}, {0x214A, 0x214D},
        {0x214F, 0x214F}, {0x2190, 0x23FF}, {0x2500, 0x27BF}, {0x2900, 0x2BFF},
        {0x2E00, 0x2E7F}, {0x3000, 0x3004}, {0x3008, 0x3020}, {0x3030, 0x3030}, {0x30FB, 0x30FB},
        {0xE000, 0xF8FF}, {0xFE00, 0xFE0F}, {0xFE10, 0xFE1F}, {0xFE30, 0xFE6F}, {0xFF01, 0xFF0F},
        {0xFF1A, 0xFF20}, {0xFF3B, 0xFF40}, {0xFF5B, 0xFF65}, {0xFFF0, 0xFFFF}, {0x1F000, 0x1FAFF},
    };
    return std::any_of(std::begin(separators), std::end(separators),
                       [c](const Range& r) { return c >= r.first && c <= r.last; });
}

// Unicode's white space: what ends a word of a console command outside quotes.
bool is_white_space(char32_t c)
{
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680
           || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

using Point = std::array<double, 3>;

double distance(const Point& a, const Point& b)
{
    const double dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

Point widen(const assets::map::Vec3& v)
{
    return {double(v[0]), double(v[1]), double(v[2])};
}

std::optional<std::string> message_of(const Entity& entity)
{
    auto found = entity.key_values.find("message");
    if (found == entity.key_values.end())
        return std::nullopt;
    auto text = found->second.as_text();
    return text ? std::optional<std::string>(std::string(*text)) : std::nullopt;
}

// Total order of 32-bit floats, as a sort key.
bool float_before(float a, float b)
{
    // Bits of non-negative floats already ascend as integers; those of negative floats run
    // backwards, so they are inverted and moved below zero. This gives -0.0 the key -1 and 0.0 the
    // key 0, and puts -2 before -1. A NaN gets a fixed place as well, whereas comparing with a
    // plain < would break the ordering that the sorts rely on.
    auto key = [](float f) {
        std::int32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        return bits < 0 ? ~bits ^ std::int32_t(0x80000000) : bits;
    };
    return key(a) < key(b);
}

// --- Chains: the tables that make the entity graph walkable, and the walks. ---

struct ChainLink {
    std::string input;
    std::string parameter;
    // Entity indices, shared by the links that name the same target. The pointer is set even when
    // nothing matched; the list is then empty.
    std::shared_ptr<const std::vector<std::size_t>> targets;
    float delay = 0;
};

struct Output {
    std::string name; // as first written
    std::vector<ChainLink> links;
};

// Outputs keep the order in which the entity first mentions them, while `index` finds them in any
// letter case: "OnTrigger" and "ontrigger" share one entry under the spelling that came first.
struct EntityOutputs {
    std::map<std::string, std::size_t> index; // lower-cased name -> outputs
    std::vector<Output> outputs;
};

// The first two vectors have one element per entity. `targeted` says that some connection aims at
// the entity. `driven` holds the pairs of entity and lower-cased output that another entity's
// input can fire; read_training_map starts no teleport chain at such a pair.
struct ChainTables {
    std::vector<EntityOutputs> outputs;
    std::vector<bool> targeted;
    std::set<std::pair<std::size_t, std::string>> driven;
};

// Tells how a chain goes on inside an entity: the outputs that an input sets off, or none if the
// chain ends there. The class must match exactly, the input in any letter case. A random pick
// returns all sixteen outputs, "OnCase01" to "OnCase16", since which one fires is not known here.
std::vector<std::string> outputs_fired_by(std::string_view classname, std::string_view input)
{
    const std::string in = base::ascii_lower(input);
    if (classname == "logic_relay" && in == "trigger")
        return {"OnTrigger"};
    if (classname == "logic_case" && (in == "pickrandom" || in == "pickrandomshuffle")) {
        std::vector<std::string> out;
        for (int i = 1; i <= 16; ++i)
            out.push_back(fmt::format("OnCase{:02}", i));
        return out;
    }
    if ((classname == "func_button" || classname == "func_rot_button") && in == "press")
        return {"OnPressed"};
    return {};
}

// Works in three passes: collect the entities under their names and classes, resolve each
// connection's target into a list of indices, then mark which entities are targeted and which
// outputs are driven. Resolving needs the complete name tables, because a connection may point at
// an entity further down the list.
ChainTables build_chain_tables(const std::vector<Entity>& entities)
{
    std::unordered_map<std::string, std::vector<std::size_t>> names, classes;
    for (std::size_t i = 0; i < entities.size(); ++i) {
        if (entities[i].targetname)
            names[base::ascii_lower(*entities[i].targetname)].push_back(i);
        classes[entities[i].classname].push_back(i);
    }
    std::vector<std::pair<std::string, std::vector<std::size_t>>> sorted(names.begin(), names.end());
    // Names with a common prefix become neighbours, so a pattern such as "door*" can start at the
    // first name not below "door" and stop at the first that no longer begins with it.
    std::sort(sorted.begin(), sorted.end());
    std::unordered_map<std::string, std::shared_ptr<const std::vector<std::size_t>>> cache;
    const auto none = std::make_shared<const std::vector<std::size_t>>();

    auto resolve = [&](std::size_t self, std::string_view written) -> std::shared_ptr<const std::vector<std::size_t>> {
        const std::string name = base::ascii_lower(base::trim_ascii(written));
        // This list depends on the sender, so it must bypass the cache, which is keyed by the
        // written name alone. It also has to precede the next test, which gives every other "!"
        // name the empty list.
        if (name == "!self")
            return std::make_shared<const std::vector<std::size_t>>(std::vector<std::size_t>{self});
        if (name.empty() || name.front() == '!')
            return none;
        if (auto found = cache.find(name); found != cache.end())
            return found->second;
        std::vector<std::size_t> out;
        if (name.back() == '*') {
            const std::string prefix = name.substr(0, name.size() - 1);
            if (!prefix.empty()) {
                auto at = std::lower_bound(sorted.begin(), sorted.end(), prefix,
                                           [](const auto& entry, const std::string& p) { return entry.first < p; });
                for (; at != sorted.end() && at->first.starts_with(prefix); ++at)
                    out.insert(out.end(), at->second.begin(), at->second.end());
                // Names were visited alphabetically; sorting the indices brings the targets back
                // into entity order. No index occurs twice, since an entity is filed under one
                // name.
                std::sort(out.begin(), out.end());
            }
        } else if (auto named = names.find(name); named != names.end()) {
            // A targetname wins over a class: the class table is consulted only when no entity
            // bears that name.
            out = named->second;
        } else if (auto of_class = classes.find(name); of_class != classes.end()) {
            out = of_class->second;
        }
        // One list object per written name, kept even if empty. The scans further down tell lists
        // apart by address, so handing out copies here would make them go through the same targets
        // again for each sender.
        auto shared = std::make_shared<const std::vector<std::size_t>>(std::move(out));
        cache.emplace(name, shared);
        return shared;
    };

    ChainTables tables;
    tables.outputs.resize(entities.size());
    tables.targeted.assign(entities.size(), false);
    for (std::size_t i = 0; i < entities.size(); ++i) {
        EntityOutputs& table = tables.outputs[i];
        for (const assets::map::EntityConnection& c : entities[i].connections) {
            const std::string key = base::ascii_lower(c.output);
            // The current size is the position the new output is about to take. If the key exists
            // already, its position stays and the link joins the earlier output.
            auto [at, added] = table.index.try_emplace(key, table.outputs.size());
            if (added)
                table.outputs.push_back({c.output, {}});
            ChainLink link{c.input, c.override_param, resolve(i, c.target), c.delay};
            table.outputs[at->second].links.push_back(std::move(link));
        }
    }
    // Many connections share one resolved list (a class name, a prefix): each list is scanned once per input that
    // can fire something, so the tables cost no more than the lists themselves. A sender is never driven by itself,
    // so the first sender of a list is driven when a second sender uses the same list.
    struct Scan {
        // The entity that was left out when the list was first gone through.
        std::size_t first_sender = 0;
        // Set once a second sender has been seen; after that no further sender can add anything
        // for this list and input.
        bool complete = false;
    };
    std::set<const std::vector<std::size_t>*> marked;
    std::map<std::pair<const std::vector<std::size_t>*, std::string>, Scan> scanned;
    auto drive = [&](std::size_t t, std::string_view input) {
        for (const std::string& fired : outputs_fired_by(entities[t].classname, input))
            tables.driven.emplace(t, base::ascii_lower(fired));
    };
    for (std::size_t s = 0; s < entities.size(); ++s)
        for (const Output& output : tables.outputs[s].outputs)
            for (const ChainLink& link : output.links) {
                // The raw pointer can serve as a key because the links in `tables` keep the list
                // alive.
                const std::vector<std::size_t>* list = link.targets.get();
                if (marked.insert(list).second)
                    for (std::size_t t : *list)
                        tables.targeted[t] = true;
                const std::string input = base::ascii_lower(link.input);
                // These are the inputs for which outputs_fired_by can return something. An input
                // added there must be added here too, or the outputs it fires would also be
                // treated as starts of chains.
                if (input != "trigger" && input != "pickrandom" && input != "pickrandomshuffle" && input != "press")
                    continue;
                auto [at, first] = scanned.try_emplace({list, input}, Scan{s, false});
                if (first) {
                    for (std::size_t t : *list)
                        if (t != s)
                            drive(t, link.input);
                } else if (!at->second.complete && at->second.first_sender != s) {
                    // For the list {3, 5}, first sender 3 has driven 5 but not itself. When 5 or
                    // some entity outside the list sends the same input, 3 is driven after all. A
                    // first sender that is not in the list has nothing to make up for.
                    if (std::find(list->begin(), list->end(), at->second.first_sender) != list->end())
                        drive(at->second.first_sender, link.input);
                    at->second.complete = true;
                }
            }
    return tables;
}

// One input sent during a walk, recorded in the order the walk reaches it, which need not be the
// order of time.
struct ChainEvent {
    int kind = 0; // 0: a connection without a target; 1: sent to `target`
    std::size_t target = 0;
    // Views into the chain tables, which outlive every walk: a long parameter sent to thousands of targets is held
    // once, not once per event.
    std::string_view input;
    std::string_view parameter;
    // The sum of the delays from the start of the chain to this input.
    float time = 0;
    // Set for what lies behind a logic_case reached in the walk: its outputs are alternatives, so
    // their commands must not be read as one sequence.
    bool random = false;
};

// The state shared by the walks of one reading. `visited` is all false between walks, and `budget`
// only falls. `truncated` is a set, so a chain that is walked twice and cut off twice counts once.
struct ChainWalker {
    const std::vector<Entity>& entities;
    const ChainTables& tables;
    std::uint64_t budget = total_budget;
    std::vector<bool> visited;
    std::set<std::pair<std::size_t, std::string>> truncated;
};

struct Walk {
    std::size_t limit;
    std::vector<ChainEvent> events;
    // The entities entered so far; walk_chain uses the list to reset their `visited` flags.
    std::vector<std::size_t> path;
};

// False when the walk stopped at its limit.
bool follow(ChainWalker& w, Walk& walk, std::size_t entity, std::string_view output, float time, bool random, int depth)
{
    // Goes depth first: an input is recorded, then whatever it fires in its target is followed
    // before the next target. An output the entity does not have ends the branch without counting
    // as a stop at the limit.
    const EntityOutputs& table = w.tables.outputs[entity];
    auto found = table.index.find(base::ascii_lower(output));
    if (found == table.index.end())
        return true;
    for (const ChainLink& link : table.outputs[found->second].links) {
        const float at = time + link.delay;
        // A link that resolved to no entity is recorded too, as kind 0, and counts against the
        // limit like the others.
        if (link.targets->empty()) {
            if (walk.events.size() >= walk.limit)
                return false;
            walk.events.push_back({0, 0, link.input, link.parameter, at, random});
            continue;
        }
        for (std::size_t target : *link.targets) {
            if (walk.events.size() >= walk.limit)
                return false;
            walk.events.push_back({1, target, link.input, link.parameter, at, random});
            // The first call has depth 1, so inputs are recorded down to depth 8 and nothing is
            // entered beyond that. An entity is entered at most once per walk, which ends loops of
            // relays. Its input has been recorded by then, so a second arrival still shows up as
            // an event.
            if (depth > 7 || w.visited[target])
                continue;
            const std::vector<std::string> fired = outputs_fired_by(w.entities[target].classname, link.input);
            if (fired.empty())
                continue;
            w.visited[target] = true;
            walk.path.push_back(target);
            const bool behind_case = random || w.entities[target].classname == "logic_case";
            // A false result passes up through all levels, so the whole walk ends with the events
            // it has at that moment.
            for (const std::string& next : fired)
                if (!follow(w, walk, target, next, at, behind_case, depth + 1))
                    return false;
        }
    }
    return true;
}

// The limit is the smaller of the remaining budget and `walk_limit`, so no walk can overdraw the
// budget. The flags are cleared along the path instead of across the whole vector, which keeps
// short walks cheap on large maps. This works after an early stop as well, because an entity joins
// the path as soon as it is marked.
std::vector<ChainEvent> walk_chain(ChainWalker& w, std::size_t start, std::string_view output)
{
    Walk walk{static_cast<std::size_t>(std::min<std::uint64_t>(w.budget, walk_limit)), {}, {start}};
    w.visited[start] = true;
    const bool finished = follow(w, walk, start, output, 0, false, 1);
    for (std::size_t e : walk.path)
        w.visited[e] = false;
    w.budget -= std::min<std::uint64_t>(w.budget, walk.events.size());
    if (!finished)
        w.truncated.emplace(start, base::ascii_lower(output));
    return std::move(walk.events);
}

bool is_command_entity(std::string_view classname)
{
    return classname == "point_servercommand" || classname == "point_clientcommand" ||
           classname == "point_broadcastclientcommand";
}

std::vector<MapCommand> commands_of_chain(ChainWalker& w, std::size_t start, std::string_view output)
{
    std::vector<MapCommand> out;
    const ChainEvent* previous = nullptr;
    // The events need a vector of their own that lives through the loop, because `previous` points
    // into it.
    const std::vector<ChainEvent> events = walk_chain(w, start, output);
    for (const ChainEvent& e : events) {
        if (e.kind != 1 || !is_command_entity(w.entities[e.target].classname) || base::ascii_lower(e.input) != "command")
            continue;
        // One connection can reach several command entities at once, for instance through a class
        // name, and the text then appears once per entity. Such repeats are taken once. The
        // comparison is with the last accepted text only, so A, B, A at one time stays three.
        if (previous && previous->parameter == e.parameter && previous->time == e.time)
            continue;
        previous = &e;
        for (MapCommand& command : split_console_commands(e.parameter, e.time)) {
            command.random = e.random;
            out.push_back(std::move(command));
        }
    }
    return out;
}

// Walks the chain again, which takes its events off the budget a second time. Besides the start,
// only cases, relays, buttons and command entities are marked; other targets of the chain, such as
// a sound, remain for the summary.
void mark_chain_read(ChainWalker& w, std::vector<bool>& read, std::size_t start, std::string_view output)
{
    read[start] = true;
    std::set<std::size_t> targets;
    for (const ChainEvent& e : walk_chain(w, start, output))
        if (e.kind == 1)
            targets.insert(e.target);
    for (std::size_t t : targets) {
        const std::string& c = w.entities[t].classname;
        if (c == "logic_case" || c == "logic_relay" || c == "func_button" || c == "func_rot_button" ||
            is_command_entity(c))
            read[t] = true;
    }
}

// --- Teleports into zeduvas, stand spots and spawns. ---

struct TeleportSpot {
    // Pitch and yaw mean something only if this is set.
    bool has_aim = false;
    double pitch = 0, yaw = 0;
    // None makes record_teleport treat the spot as a spawn.
    std::optional<std::string> grenade;
    Point position{};
};

std::optional<double> parse_number(const std::string& word)
{
    // strtod would read "0x10" as the hexadecimal number 16, so words with an x are turned away
    // first.
    if (word.empty() || word.find_first_of("xX") != std::string::npos)
        return std::nullopt;
    const std::string l = base::ascii_lower(word);
    const std::string_view body = (l[0] == '+' || l[0] == '-') ? std::string_view(l).substr(1) : std::string_view(l);
    // strtod also skips leading white space and accepts longer forms of "nan". Checking the first
    // character after the sign leaves plain decimals and the three words named here.
    if (body != "inf" && body != "infinity" && body != "nan" &&
        (body.empty() || !(std::isdigit(static_cast<unsigned char>(body[0])) || body[0] == '.')))
        return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(word.c_str(), &end);
    // The number must take up the whole word: "12abc" stops at the "a" and is rejected, and so is
    // a lone "." that converts to nothing.
    if (end != word.c_str() + word.size())
        return std::nullopt;
    return value;
}

// Arguments that are not numbers are passed over: "1", "a", "2", "3" with n = 3 gives 1, 2, 3. An
// infinity or NaN does parse, and it rejects the whole command even if it stands after the first n
// numbers.
std::optional<std::vector<double>> finite_numbers(const std::vector<std::string>& args, std::size_t n)
{
    std::vector<double> numbers;
    for (const std::string& arg : args)
        if (auto v = parse_number(arg))
            numbers.push_back(*v);
    if (numbers.size() < n || !std::all_of(numbers.begin(), numbers.end(), [](double v) { return std::isfinite(v); }))
        return std::nullopt;
    numbers.resize(n);
    return numbers;
}

// Pairs positions with aims in order of time. A position waits for the next aim, an aim that came
// first waits for the next position, and each spot is given the grenade held at the time of its
// position. `grenade_at_start` counts only if the commands choose no grenade themselves.
std::vector<TeleportSpot> teleport_spots(std::vector<MapCommand> commands, const std::optional<std::string>& grenade_at_start)
{
    // The sort must be stable: commands from one text share one time, and their written order
    // decides which aim belongs to which position.
    std::stable_sort(commands.begin(), commands.end(),
                     [](const MapCommand& a, const MapCommand& b) { return float_before(a.time, b.time); });
    std::vector<std::pair<float, std::string>> grenades;
    for (const MapCommand& c : commands)
        if (auto g = grenade_of_command(c))
            grenades.emplace_back(c.time, *g);
    auto grenade_at = [&](float t) -> std::optional<std::string> {
        // Picks the last grenade chosen at or before t, or the first one if all come later. With a
        // smoke at 0 and a flash at 2, t = 1 gives the smoke and t = 2 the flash; with a single
        // choice at 0.5, t = 0 gives that one.
        if (grenades.empty())
            return grenade_at_start;
        std::optional<std::string> found;
        for (const auto& [time, weapon] : grenades)
            if (!float_before(t, time))
                found = weapon;
        return found ? found : grenades.front().second;
    };
    std::vector<TeleportSpot> spots;
    // At most one of `pending` and `waiting_aim` is set at a time, because whichever command comes
    // second uses up the first.
    std::optional<std::pair<Point, float>> pending;
    std::optional<std::pair<double, double>> waiting_aim;
    for (const MapCommand& c : commands) {
        const bool pos = c.name == "setpos" || c.name == "setpos_exact";
        const bool ang = c.name == "setang" || c.name == "setang_exact";
        if (pos) {
            auto n = finite_numbers(c.args, 3);
            if (!n)
                continue;
            // A further position before any aim closes the earlier one as a spot without aim.
            if (pending)
                spots.push_back({false, 0, 0, grenade_at(pending->second), pending->first});
            pending.reset();
            const Point at{(*n)[0], (*n)[1], (*n)[2]};
            // Random positions are alternatives, so none is left pending for a later command.
            // Without a grenade they end up as spawns, not zeduvas.
            if (c.random) {
                spots.push_back({false, 0, 0, std::nullopt, at});
            } else if (waiting_aim) {
                spots.push_back({true, waiting_aim->first, waiting_aim->second, grenade_at(c.time), at});
                waiting_aim.reset();
            } else {
                pending = std::pair{at, c.time};
            }
        } else if (ang) {
            auto n = finite_numbers(c.args, 2);
            if (!n)
                continue;
            if (c.random) {
                // A random aim completes the last spot only if that still has the form a random
                // position leaves: no grenade and no aim. Otherwise the aim is dropped, so it
                // cannot change a finished spot.
                if (!spots.empty() && !spots.back().grenade && !spots.back().has_aim) {
                    spots.back().has_aim = true;
                    spots.back().pitch = (*n)[0];
                    spots.back().yaw = (*n)[1];
                }
            } else if (pending) {
                spots.push_back({true, (*n)[0], (*n)[1], grenade_at(pending->second), pending->first});
                pending.reset();
            } else {
                waiting_aim = std::pair{(*n)[0], (*n)[1]};
            }
        }
    }
    if (pending)
        spots.push_back({false, 0, 0, grenade_at(pending->second), pending->first});
    return spots;
}

struct WorkSpawn {
    FoundSpawn spawn;
    // True for an entity's chain, false for a script's text, which has no source entity.
    bool from_map = false;
    std::optional<std::size_t> source;
};

struct Work {
    // Runs parallel to the list of zeduvas, index for index, and holds the entities whose chains
    // teleport there. Neither list may be reordered alone while the other is in use.
    std::vector<std::vector<std::size_t>> sources; // per zeduva
    std::vector<WorkSpawn> spawns;
    // Positions with a grenade but no aim.
    std::vector<Point> stand_spots;
};

// The shorter way round the circle, from 0 to 180. For 359.95 and 0.02 the difference is 359.93,
// and the smaller of that and its complement is 0.07, so the two count as nearly equal.
double yaw_gap(double a, double b)
{
    double d = std::fmod(a - b, 360.0);
    if (d < 0)
        d += 360.0;
    return std::min(d, 360.0 - d);
}

// Sorts a spot into one of three lists: spawns if it has no grenade, stand spots if it has no aim,
// zeduvas otherwise. The result is true only for a zeduva, whether new or merged into an existing
// one, which tells the caller that the chain was put to use.
bool record_teleport(std::vector<FoundZeduva>& zeduvas, Work& work, const TeleportSpot& spot, bool from_map,
                     std::optional<std::size_t> source)
{
    if (!spot.grenade) {
        for (const WorkSpawn& s : work.spawns)
            if (distance({s.spawn.x, s.spawn.y, s.spawn.z}, spot.position) <= 1.0)
                return false;
        work.spawns.push_back({{spot.position[0], spot.position[1], spot.position[2], spot.has_aim ? spot.yaw : 0.0},
                               from_map, source});
        return false;
    }
    if (!spot.has_aim) {
        for (const Point& p : work.stand_spots)
            if (distance(p, spot.position) <= 1.0)
                return false;
        work.stand_spots.push_back(spot.position);
        return false;
    }
    std::size_t index = zeduvas.size();
    for (std::size_t i = 0; i < zeduvas.size(); ++i) {
        const FoundZeduva& z = zeduvas[i];
        // Spots that differ by no more than these tolerances are one zeduva, and the values
        // recorded first stay. Several buttons can thus lead to one entry and all become its
        // sources.
        if (z.grenade == *spot.grenade && distance(z.stand, spot.position) <= 1.0 &&
            std::abs(z.pitch - spot.pitch) <= 0.1 && yaw_gap(z.yaw, spot.yaw) <= 0.1) {
            index = i;
            break;
        }
    }
    if (index == zeduvas.size()) {
        FoundZeduva z;
        z.grenade = *spot.grenade;
        z.stand = spot.position;
        z.pitch = spot.pitch;
        z.yaw = spot.yaw;
        zeduvas.push_back(std::move(z));
        // Added together with the zeduva, so that `index` fits both lists.
        work.sources.emplace_back();
    }
    if (from_map && source) {
        auto& list = work.sources[index];
        if (std::find(list.begin(), list.end(), *source) == list.end())
            list.push_back(*source);
    }
    return true;
}

// A text that a trigger volume brings up. It is placed at the trigger's origin, not at the entity
// that shows the text.
struct Hint {
    std::string text;
    std::size_t trigger = 0;
    Point origin{};
    std::size_t shown_by = 0; // the entity that shows the text
    // The relays and cases of the walk that found the hint, shared by every hint of that walk.
    std::shared_ptr<const std::vector<std::size_t>> related;
};

std::vector<Hint> find_hints(ChainWalker& w)
{
    std::vector<Hint> hints;
    for (std::size_t i = 0; i < w.entities.size(); ++i) {
        const Entity& trigger = w.entities[i];
        // A trigger without an origin is left out, since its text could be matched to no zeduva
        // and given no zone.
        if (!trigger.classname.starts_with("trigger_") || !trigger.origin)
            continue;
        for (const Output& output : w.tables.outputs[i].outputs) {
            const std::vector<ChainEvent> events = walk_chain(w, i, output.name);
            auto related = std::make_shared<std::vector<std::size_t>>();
            for (const ChainEvent& r : events) {
                if (r.kind != 1)
                    continue;
                const std::string& c = w.entities[r.target].classname;
                if (c == "logic_relay" || c == "logic_case")
                    related->push_back(r.target);
            }
            // A walk that reaches one text many times (a fan, a loop through relays) shows it once: one hint per
            // text and walk keeps the hints, and the zones made of them, as many as the texts.
            std::set<std::size_t> shown;
            for (const ChainEvent& e : events) {
                if (e.kind != 1 || shown.count(e.target))
                    continue;
                const Entity& target = w.entities[e.target];
                const std::string input = base::ascii_lower(e.input);
                const bool shows = (target.classname == "game_text" && (input == "display" || input == "message")) ||
                                   (target.classname == "env_hudhint" && input == "showhudhint") ||
                                   (target.classname == "env_message" && (input == "message" || input == "showmessage"));
                if (!shows)
                    continue;
                const std::optional<std::string> message = message_of(target);
                if (!message || base::trim_ascii(*message).empty())
                    continue;
                shown.insert(e.target);
                hints.push_back(
                    {std::string(base::trim_ascii(*message)), i, widen(*trigger.origin), e.target, related});
            }
        }
    }
    return hints;
}

// Changes only labels without a lower-case ASCII letter, taking mixed case as intended. "TOP
// MID-CT" becomes "Top Mid-CT": words of three characters or more get title case, shorter ones
// stay.
std::string recased(std::string_view label)
{
    if (std::any_of(label.begin(), label.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
        return std::string(label);
    // Words are runs of letters and digits: a symbol beyond ASCII (an arrow, a star) parts them as "-" does.
    std::string out, word;
    for (std::size_t offset = 0; offset < label.size();) {
        const ::arena::text::CodePoint point = ::arena::text::code_point_at(label, offset);
        if (!separates_words(point.value)) {
            word.append(label.substr(offset, point.length));
        } else {
            // The finished word goes out before its separator, or the two would change places.
            push_title_word(word, out);
            out.append(label.substr(offset, point.length));
        }
        offset += point.length;
    }
    push_title_word(word, out);
    return out;
}

std::string joined(const std::vector<std::string>& parts, std::string_view with)
{
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i)
        out += (i ? std::string(with) : std::string()) + parts[i];
    return out;
}

// At least one letter or digit, of any script; symbols and punctuation beyond ASCII are none.
bool has_word_character(std::string_view text)
{
    for (std::size_t offset = 0; offset < text.size();) {
        const ::arena::text::CodePoint point = ::arena::text::code_point_at(text, offset);
        if (!separates_words(point.value))
            return true;
        offset += point.length;
    }
    return false;
}

std::optional<std::string> guess_map(std::string_view name, std::string_view title, std::span<const std::string> known)
{
    for (std::string_view text : {name, title}) {
        // Pairs of neighbouring words catch a title that splits a map's name: "Dust 2 smokes"
        // gives "dust", "2", "smokes" and also "dust2", which matches "de_dust2". The map's own
        // name is tried before the title, and among several matches the order of `known` decides.
        std::vector<std::string> words = split_words(base::ascii_lower(text));
        std::vector<std::string> all = words;
        word_pairs(all, words, 2);
        for (const std::string& id : known) {
            const auto underscore = id.find('_');
            const std::string part = base::ascii_lower(underscore == std::string::npos ? id : id.substr(underscore + 1));
            if (std::find(all.begin(), all.end(), part) != all.end())
                return id;
        }
    }
    return std::nullopt;
}

bool is_key_value_file(std::string_view text)
{
    // A "{" after a quoted string with only white space between.
    std::size_t at = 0;
    while ((at = text.find('"', at)) != std::string_view::npos) {
        const std::size_t close = text.find('"', at + 1);
        if (close == std::string_view::npos)
            return false;
        std::size_t next = close + 1;
        while (next < text.size() && base::is_ascii_white_space(text[next]))
            ++next;
        if (next < text.size() && text[next] == '{')
            return true;
        // Continues after the closing quote, so that it is not taken for the opening one of the
        // next string.
        at = close + 1;
    }
    return false;
}

std::vector<std::string> lines_of(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t begin = 0;
    // With <= rather than <, an empty text gives one empty line, and a text that ends in a line
    // break gives an empty last one. "a\r\nb" gives "a" and "b".
    while (begin <= text.size()) {
        std::size_t end = text.find('\n', begin);
        std::string_view line = text.substr(begin, end == std::string_view::npos ? text.npos : end - begin);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.emplace_back(line);
        if (end == std::string_view::npos)
            break;
        begin = end + 1;
    }
    return lines;
}

std::string normalised_path(std::string_view path)
{
    std::string out = base::ascii_lower(path);
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

} // namespace

std::span<const std::string> official_maps()
{
    static const std::vector<std::string> maps = {"de_mirage", "de_inferno", "de_dust2", "de_nuke", "de_ancient",
                                                  "de_anubis", "de_overpass", "de_train", "de_vertigo"};
    return maps;
}

std::vector<std::string> split_words(std::string_view text)
{
    std::vector<std::string> words;
    std::string word;
    for (std::size_t offset = 0; offset < text.size();) {
        const ::arena::text::CodePoint point = ::arena::text::code_point_at(text, offset);
        if (!separates_words(point.value)) {
            word.append(text.substr(offset, point.length));
        } else if (!word.empty()) {
            words.push_back(std::move(word));
            // A moved-from string has an unspecified value, so it is cleared before the next word
            // is gathered.
            word.clear();
        }
        offset += point.length;
    }
    if (!word.empty())
        words.push_back(std::move(word));
    return words;
}

// Appends each two neighbours joined: "top", "mid", "ct" with n = 2 adds "topmid" and "midct". The
// test on n keeps i + 1 in range. `out` must not be `words` itself, which is still being read
// while `out` grows.
void word_pairs(std::vector<std::string>& out, const std::vector<std::string>& words, std::size_t n)
{
    if (n < 2 || words.size() < n)
        return;
    for (std::size_t i = 0; i + n <= words.size(); ++i)
        out.push_back(words[i] + words[i + 1]);
}

// Collects flags from the words in any order and then decides the movement, eye height and click
// from their combination. Text that is not fully understood still yields a best reading, with
// `understood` false so that the caller can keep the wording.
ThrowTechnique parse_throw_hint(std::string_view text)
{
    std::string up = base::ascii_upper(text);
    bool jump = false, run = false, walk = false, crouch = false, left = false, right = false, button = false,
         unknown = false;
    for (const std::string& word : split_words(up)) {
        if (word == "JUMPTHROW" || word == "JUMP")
            jump = true;
        else if (word == "RUN" || word == "RUNNING")
            run = true;
        else if (word == "WALK" || word == "SHIFT" || word == "SHIFTWALK")
            walk = true;
        else if (word == "CROUCH" || word == "DUCK")
            crouch = true;
        else if (word == "LEFT")
            left = true;
        else if (word == "RIGHT")
            right = true;
        else if (word == "MOUSE" || word == "CLICK")
            button = true;
        else if (word != "THROW" && word != "REGULAR" && word != "NORMAL" && word != "AND")
            unknown = true;
    }
    ThrowTechnique t;
    // Running wins over walking without a jump, but a jump with walking stays a plain jump. "RUN
    // JUMPTHROW" gives "RunJump", and "CROUCH" alone gives "Stand" with the lower eye height.
    if (!jump)
        t.movement = run ? "Run" : walk ? "Walk" : "Stand";
    else
        t.movement = (walk || !run) ? "Jump" : "RunJump";
    t.eye_height = crouch ? 46 : 64;
    if (button && left && right)
        t.click = "Both";
    else if (button && right)
        t.click = "Right";
    // Left or right without "MOUSE" or "CLICK" may be a direction, and walking together with a
    // jump or a run is contradictory, so neither counts as understood. "LEFT CLICK JUMPTHROW"
    // passes; "LEFT JUMPTHROW" does not.
    t.understood = !unknown && !((left || right) && !button) && !(walk && (jump || run));
    return t;
}

// Goes through the text once, ending a word at white space and a command at ";", both only outside
// quotes. The end of the text closes the last command, even within an open quote. Empty commands,
// as in ";;", are dropped by push_command.
std::vector<MapCommand> split_console_commands(std::string_view text, float time)
{
    std::vector<MapCommand> out;
    std::vector<std::string> words;
    std::string word;
    bool in_word = false, quoted = false;
    auto end_word = [&] {
        if (in_word)
            words.push_back(std::move(word));
        word.clear();
        in_word = false;
    };
    auto end_command = [&] {
        end_word();
        push_command(time, words, out);
    };
    for (std::size_t offset = 0; offset < text.size();) {
        const ::arena::text::CodePoint point = ::arena::text::code_point_at(text, offset);
        const char32_t c = point.value;
        if (c == '"') {
            quoted = !quoted;
            // A quote begins a word even if nothing follows, so an empty pair of quotes is kept as
            // an empty argument. The quotes themselves are dropped and do not split: a"b c"d is
            // the single word "ab cd".
            in_word = true;
        } else if (!quoted && is_white_space(c)) {
            end_word();
        } else if (!quoted && c == ';') {
            end_command();
        } else {
            word.append(text.substr(offset, point.length));
            in_word = true;
        }
        offset += point.length;
    }
    end_command();
    return out;
}

std::optional<std::string> grenade_of_command(const MapCommand& command)
{
    if (command.name == "use") {
        if (command.args.empty())
            return std::nullopt;
        const std::string arg = base::ascii_lower(command.args.front());
        for (const char* g : {"weapon_smokegrenade", "weapon_flashbang", "weapon_hegrenade", "weapon_molotov",
                              "weapon_incgrenade", "weapon_decoy"})
            if (arg == g)
                return arg;
        return std::nullopt;
    }
    if (command.name == "slot6")
        return "weapon_hegrenade";
    if (command.name == "slot7")
        return "weapon_flashbang";
    if (command.name == "slot8")
        return "weapon_smokegrenade";
    if (command.name == "slot9")
        return "weapon_decoy";
    // Given for either side; read_training_map changes it to weapon_incgrenade once the start
    // commands have put the player on CT.
    if (command.name == "slot10")
        return "weapon_molotov";
    return std::nullopt;
}

std::string grenade_display_name(std::string_view weapon)
{
    if (weapon == "weapon_smokegrenade")
        return "Smoke";
    if (weapon == "weapon_flashbang")
        return "Flash";
    if (weapon == "weapon_hegrenade")
        return "HE";
    if (weapon == "weapon_molotov" || weapon == "weapon_incgrenade")
        return "Molotov";
    if (weapon == "weapon_decoy")
        return "Decoy";
    return "Grenade";
}

// Compares run by run, digits by their value and other text without regard to case, so "Smoke 2"
// comes before "Smoke 10". Numbers are never converted: with leading zeros removed the longer one
// is greater, and equal lengths compare as text, so no length can overflow.
int natural_order(std::string_view a, std::string_view b)
{
    auto compare = [](std::string_view x, std::string_view y) { return x < y ? -1 : x > y ? 1 : 0; };
    const auto ca = digit_runs(a), cb = digit_runs(b);
    for (std::size_t i = 0; i < std::min(ca.size(), cb.size()); ++i) {
        int c = 0;
        if (ca[i].digits && cb[i].digits) {
            std::string_view x = ca[i].text, y = cb[i].text;
            while (!x.empty() && x.front() == '0')
                x.remove_prefix(1);
            while (!y.empty() && y.front() == '0')
                y.remove_prefix(1);
            c = x.size() != y.size() ? (x.size() < y.size() ? -1 : 1) : compare(x, y);
        } else {
            c = compare(::arena::text::lower_case(ca[i].text), ::arena::text::lower_case(cb[i].text));
            if (c == 0 && ca[i].text.size() != cb[i].text.size())
                c = ca[i].text.size() < cb[i].text.size() ? -1 : 1;
        }
        if (c != 0)
            return c;
    }
    if (ca.size() != cb.size())
        return ca.size() < cb.size() ? -1 : 1;
    // Breaks the remaining ties by bytes, so that only identical texts compare equal: "a01" and
    // "a1" have equal runs, and "a01" comes first.
    return compare(a, b);
}

bool zeduva_before(const FoundZeduva& a, const FoundZeduva& b)
{
    // Ranks by display name, so both fire grenades share a place and replacing one by the other
    // does not alter the order.
    auto rank = [](const FoundZeduva& z) {
        const std::string d = grenade_display_name(z.grenade);
        return d == "Smoke" ? 0 : d == "Flash" ? 1 : d == "Molotov" ? 2 : d == "HE" ? 3 : d == "Decoy" ? 4 : 5;
    };
    if (rank(a) != rank(b))
        return rank(a) < rank(b);
    return natural_order(a.name, b.name) < 0;
}

// Takes the words over and leaves the vector empty for the next command. Only the name is
// lower-cased; arguments keep their case, which matters for text such as that of "say".
void push_command(float time, std::vector<std::string>& words, std::vector<MapCommand>& commands)
{
    if (words.empty())
        return;
    MapCommand command;
    command.name = ::arena::text::lower_case(words.front());
    command.args.assign(std::make_move_iterator(words.begin() + 1), std::make_move_iterator(words.end()));
    command.time = time;
    commands.push_back(std::move(command));
    words.clear();
}

void push_title_word(std::string& word, std::string& out)
{
    // Characters, not bytes: a UTF-8 continuation byte starts no character.
    std::size_t characters = 0;
    for (char c : word)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++characters;
    if (characters < 3) {
        out += word;
    } else {
        // Steps over the whole first character, which may take several bytes: in "ÉCOLE" it ends
        // at byte 2, and only the rest is lower-cased.
        std::size_t first = 1;
        while (first < word.size() && (static_cast<unsigned char>(word[first]) & 0xC0) == 0x80)
            ++first;
        out += word.substr(0, first);
        out += ::arena::text::lower_case(std::string_view(word).substr(first));
    }
    word.clear();
}

// Splits where digits and other characters meet: "de12b" gives "de", "12", "b". An empty text
// gives no runs.
std::vector<TextRun> digit_runs(std::string_view text)
{
    std::vector<TextRun> runs;
    for (char c : text) {
        const bool digit = c >= '0' && c <= '9';
        if (runs.empty() || runs.back().digits != digit)
            runs.push_back({digit, {}});
        runs.back().text += c;
    }
    return runs;
}

std::string clean_text(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // Control characters vanish without leaving a space, tabs and line breaks included.
        // Trimming comes last, since removing them can leave spaces at the ends.
        if (c < 32 || c == 127)
            continue;
        // C1 controls (U+0080 to U+009F) in UTF-8: 0xC2 followed by 0x80-0x9F.
        if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
            static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
            // Passes over the first byte of the pair; the loop's own step passes over the second.
            ++i;
            continue;
        }
        out += char(c);
    }
    return std::string(base::trim_ascii(out));
}

TrainingMapReading read_training_map(const assets::workshop::WorkshopMapContent& map, std::string_view title,
                                     std::span<const std::string> known_maps)
{
    const std::vector<Entity> entities = map.entities;
    const ChainTables tables = build_chain_tables(entities);
    // The walker refers to `entities` and `tables` instead of owning them, so both have to outlive
    // it.
    ChainWalker walker{entities, tables, total_budget, std::vector<bool>(entities.size(), false), {}};
    std::vector<bool> read(entities.size(), false);
    TrainingMapReading reading;
    reading.map_guess = guess_map(map.name, title, known_maps);

    // Zeduvas and spawns from the teleports of every chain start.
    Work work;
    for (std::size_t i = 0; i < entities.size(); ++i)
        for (const Output& output : tables.outputs[i].outputs) {
            // A driven output is reached by walking from its sender. Starting here as well would
            // count the delays from the middle of the chain and miss a grenade that was chosen
            // before this point.
            if (tables.driven.count({i, base::ascii_lower(output.name)}))
                continue;
            const std::vector<MapCommand> commands = commands_of_chain(walker, i, output.name);
            bool zeduva = false;
            // The call stands on the left of || so that it runs for every spot; the other way
            // round, the first zeduva would keep the later spots from being recorded.
            for (const TeleportSpot& spot : teleport_spots(commands, std::nullopt))
                zeduva = record_teleport(reading.zeduvas, work, spot, true, i) || zeduva;
            if (zeduva)
                mark_chain_read(walker, read, i, output.name);
        }
    for (const assets::workshop::ScriptScan& script : map.scripts) {
        // Strings of a script carry no times, so the last grenade chosen in one string holds for
        // the following ones: "use weapon_smokegrenade" followed by "setpos 1 2 3; setang 4 5"
        // makes a smoke. Each script starts without one.
        std::optional<std::string> carried;
        for (const std::string& text : script.strings) {
            const std::vector<MapCommand> commands = split_console_commands(text, 0);
            if (commands.empty())
                continue;
            for (const TeleportSpot& spot : teleport_spots(commands, carried))
                record_teleport(reading.zeduvas, work, spot, false, std::nullopt);
            for (auto c = commands.rbegin(); c != commands.rend(); ++c)
                if (auto g = grenade_of_command(*c)) {
                    carried = g;
                    break;
                }
        }
    }
    // A stand spot close to a zeduva tells nothing new. The check waits until the scripts are
    // read, because they may add the matching zeduva; what remains is counted in the summary.
    std::erase_if(work.stand_spots, [&](const Point& p) {
        return std::any_of(reading.zeduvas.begin(), reading.zeduvas.end(),
                           [&](const FoundZeduva& z) { return distance(z.stand, p) <= 1.0; });
    });

    // Hints: the nearest one within 96 of a zeduva tells how it is thrown.
    const std::vector<Hint> hints = find_hints(walker);
    auto mark_hint = [&](const Hint& h) {
        read[h.trigger] = true;
        read[h.shown_by] = true;
        for (std::size_t r : *h.related)
            read[r] = true;
    };
    for (FoundZeduva& z : reading.zeduvas) {
        const Hint* best = nullptr;
        double best_distance = 0;
        for (const Hint& h : hints) {
            const double d = distance(h.origin, z.stand);
            // `best` is tested first because the distance starts at 0 and means nothing until a
            // hint is chosen. On equal distances the earlier hint stays.
            if (d <= 96.0 && (!best || d < best_distance)) {
                best = &h;
                best_distance = d;
            }
        }
        if (!best) {
            z.notes.push_back("no hint on the map: thrown standing");
            continue;
        }
        const ThrowTechnique t = parse_throw_hint(best->text);
        z.technique = t.movement;
        z.eye_height = t.eye_height;
        z.click = t.click;
        z.hint = best->text;
        if (!t.understood)
            z.by_hand = best->text;
        mark_hint(*best);
    }

    // Names from the nearest sign to the chains that teleport to the zeduva.
    std::vector<std::size_t> signs;
    for (std::size_t i = 0; i < entities.size(); ++i)
        if (entities[i].classname == "point_worldtext" && entities[i].origin) {
            const auto message = message_of(entities[i]);
            if (message && has_word_character(base::trim_ascii(*message)))
                signs.push_back(i);
        }
    // Counts per display name, so unnamed zeduvas become "Smoke 1", "Smoke 2", "Flash 1" in the
    // order they were found.
    std::map<std::string, int> numbered;
    for (std::size_t zi = 0; zi < reading.zeduvas.size(); ++zi) {
        FoundZeduva& z = reading.zeduvas[zi];
        const std::string display = grenade_display_name(z.grenade);
        std::optional<std::size_t> sign;
        double best = 0;
        // The distance runs from the entity that starts the chain, such as a button, to the sign;
        // where the zeduva itself lies plays no part. One that came only from scripts has no
        // sources and gets a number.
        for (std::size_t source : work.sources[zi]) {
            if (!entities[source].origin)
                continue;
            for (std::size_t s : signs) {
                const double d = distance(widen(*entities[source].origin), widen(*entities[s].origin));
                if (d <= 48.0 && (!sign || d < best)) {
                    sign = s;
                    best = d;
                }
            }
        }
        if (sign) {
            std::vector<std::string> words;
            // The message is present, as `signs` took in only entities that have one.
            const std::string message = *message_of(entities[*sign]);
            std::string word;
            for (char c : message) {
                if (base::is_ascii_white_space(c)) {
                    if (!word.empty())
                        words.push_back(std::move(word));
                    word.clear();
                } else {
                    word += c;
                }
            }
            if (!word.empty())
                words.push_back(std::move(word));
            z.name = display + ": " + recased(joined(words, " "));
            read[*sign] = true;
        } else {
            z.name = fmt::format("{} {}", display, ++numbered[display]);
            z.notes.push_back("no name on the map");
        }
    }
    // The first bearer of a name keeps it, and later ones get their count: a second "Smoke: Top"
    // becomes "Smoke: Top 2".
    std::map<std::string, int> seen;
    for (FoundZeduva& z : reading.zeduvas) {
        const int k = ++seen[z.name];
        if (k > 1)
            z.name = fmt::format("{} {}", z.name, k);
    }

    // Start commands: the chains of logic_auto and the map's config files.
    std::vector<MapCommand> start;
    for (std::size_t i = 0; i < entities.size(); ++i) {
        if (entities[i].classname != "logic_auto")
            continue;
        for (const Output& output : tables.outputs[i].outputs) {
            std::vector<MapCommand> found = commands_of_chain(walker, i, output.name);
            if (!found.empty())
                mark_chain_read(walker, read, i, output.name);
            std::move(found.begin(), found.end(), std::back_inserter(start));
        }
    }
    for (const assets::workshop::TextFile& file : map.text_files) {
        const std::string path = normalised_path(file.name);
        if (!path.starts_with("cfg/") || !path.ends_with(".cfg"))
            continue;
        for (const std::string& line : lines_of(file.text)) {
            const auto comment = line.find("//");
            for (MapCommand& c : split_console_commands(std::string_view(line).substr(0, comment), 0))
                start.push_back(std::move(c));
        }
    }
    // Later settings overwrite earlier ones below, so the commands must be in order of time. At
    // equal times the stable sort leaves the entity chains before the config files, and the files
    // then have the last word.
    std::stable_sort(start.begin(), start.end(),
                     [](const MapCommand& a, const MapCommand& b) { return float_before(a.time, b.time); });
    for (MapCommand& c : start) {
        if (c.args.empty())
            continue;
        const std::string arg = base::ascii_lower(c.args.front());
        if (c.name == "mp_humanteam" && (arg == "t" || arg == "ct")) {
            reading.team = arg == "t" ? "T" : "CT";
        } else if (c.name == "mp_free_armor" && (arg == "2" || arg == "1" || arg == "0")) {
            reading.armor = arg == "2" ? "KevlarHelmet" : arg == "1" ? "Kevlar" : "None";
        } else if (c.name == "sv_infinite_ammo" && (arg == "2" || arg == "1" || arg == "0")) {
            reading.ammo = arg == "2" ? "InfiniteReserve" : arg == "1" ? "InfiniteClip" : "Normal";
        } else if (c.name == "sv_autobunnyhopping" && (arg == "1" || arg == "true" || arg == "0" || arg == "false")) {
            reading.auto_bhop = arg == "1" || arg == "true";
        } else {
            // An unlisted command or value is not marked as handled and so turns up among the
            // settings in the summary.
            continue;
        }
        c.handled = true;
    }
    // Has to wait for the start commands, which set the team. The names given above stay right,
    // since both fire grenades have the same display name.
    if (reading.team == "CT")
        for (FoundZeduva& z : reading.zeduvas)
            if (z.grenade == "weapon_molotov")
                z.grenade = "weapon_incgrenade";
    std::vector<std::string> said;
    for (MapCommand& c : start) {
        // A time that is no number is not early.
        if (c.name != "say" || !(c.time <= 5.0f) || said.size() >= 2)
            continue;
        const std::string text = clean_text(joined(c.args, " "));
        if (text.empty())
            continue;
        said.push_back(text);
        c.handled = true;
    }
    if (!said.empty()) {
        reading.brief = joined(said, "\n");
    } else {
        const std::string wanted = "maps/" + base::ascii_lower(map.name) + ".txt";
        for (const assets::workshop::TextFile& file : map.text_files) {
            if (normalised_path(file.name) != wanted)
                continue;
            if (!is_key_value_file(file.text)) {
                std::vector<std::string> kept;
                for (const std::string& line : lines_of(file.text)) {
                    std::string cleaned = clean_text(line);
                    if (!cleaned.empty() && kept.size() < 2)
                        kept.push_back(std::move(cleaned));
                }
                if (!kept.empty())
                    reading.brief = joined(kept, "\n");
            }
            // Only the first file of that name is considered, even if it gave no text.
            break;
        }
    }

    // Spawns: the teleports without a grenade, else the map's own player starts.
    for (const WorkSpawn& s : work.spawns)
        reading.spawns.push_back(s.spawn);
    if (reading.spawns.empty()) {
        for (std::size_t i = 0; i < entities.size(); ++i)
            if (entities[i].classname.starts_with("info_player_") && entities[i].origin && entities[i].angles) {
                const Point o = widen(*entities[i].origin);
                reading.spawns.push_back({o[0], o[1], o[2], double((*entities[i].angles)[1])});
                read[i] = true;
            }
    } else if (reading.zeduvas.empty()) {
        // Here the teleports did supply the spawns, so their source entities count as used. If
        // there are zeduvas as well, the summary reports these teleports instead.
        for (const WorkSpawn& s : work.spawns)
            if (s.from_map && s.source)
                read[*s.source] = true;
    }
    // Hints beyond the reach used above from every zeduva become boxes of 64 by 64 by 72 around
    // the trigger's origin: a height of 100 gives 64 to 136.
    for (const Hint& h : hints) {
        const bool near = std::any_of(reading.zeduvas.begin(), reading.zeduvas.end(),
                                      [&](const FoundZeduva& z) { return distance(h.origin, z.stand) <= 96.0; });
        if (near)
            continue;
        reading.hint_zones.push_back({h.text,
                                      {h.origin[0] - 32, h.origin[1] - 32, h.origin[2] - 36},
                                      {h.origin[0] + 32, h.origin[1] + 32, h.origin[2] + 36}});
        mark_hint(h);
    }

    // Comes after naming, because `work.sources` matches the zeduvas by index only until they are
    // moved.
    std::stable_sort(reading.zeduvas.begin(), reading.zeduvas.end(), zeduva_before);

    // What stays unread.
    static constexpr std::string_view prefixes[] = {"logic_", "trigger_", "math_", "game_", "point_servercommand",
                                                    "point_clientcommand", "point_worldtext", "env_hudhint",
                                                    "env_message", "info_player_"};
    // Tested before the effects: "env_hudhint" and "env_message" also begin with "env_" and would
    // otherwise be counted there.
    static constexpr std::string_view menu[] = {"game_text", "logic_case", "func_button", "env_hudhint",
                                                "env_message", "logic_relay", "logic_branch", "func_rot_button",
                                                "point_worldtext", "momentary_rot_button"};
    static constexpr std::string_view effect_words[] = {"sound", "particle", "light", "rope"};
    static constexpr std::string_view effect_prefixes[] = {"env_", "prop_", "func_brush", "func_wall_toggle",
                                                           "func_illusionary", "point_camera", "point_viewcontrol",
                                                           "info_target", "color_correction"};
    std::uint64_t menu_count = 0, effects_count = 0;
    std::map<std::string, std::uint64_t> other;
    for (std::size_t i = 0; i < entities.size(); ++i) {
        if (read[i])
            continue;
        const std::string& c = entities[i].classname;
        // An entity without connections that nothing targets and whose class has none of the
        // prefixes takes no part in the logic and is not mentioned.
        const bool considered = !entities[i].connections.empty() || tables.targeted[i] ||
                                std::any_of(std::begin(prefixes), std::end(prefixes),
                                            [&](std::string_view p) { return c.starts_with(p); });
        if (!considered)
            continue;
        if (std::find(std::begin(menu), std::end(menu), c) != std::end(menu) || c.starts_with("trigger_"))
            ++menu_count;
        else if (std::any_of(std::begin(effect_words), std::end(effect_words),
                             [&](std::string_view w) { return c.find(w) != std::string::npos; }) ||
                 std::any_of(std::begin(effect_prefixes), std::end(effect_prefixes),
                             [&](std::string_view p) { return c.starts_with(p); }))
            ++effects_count;
        else
            ++other[c];
    }
    // Drops a count of zero, so most calls below need no test of their own.
    auto line = [&](std::string text, std::uint64_t count) {
        if (count > 0)
            reading.summary.push_back({std::move(text), count});
    };
    line("the map's own menu: buttons, volumes, signs and hints that only work on the map itself", menu_count);
    line("sounds and effects: things the map switches on and off, lights, particles, sounds", effects_count);
    std::vector<std::string> settings;
    // Gathers distinct names in order of time. The text shows at most six, but the count covers
    // all: eight names give six, an ellipsis and the count 8.
    for (const MapCommand& c : start)
        if (!c.handled && c.name != "say" && std::find(settings.begin(), settings.end(), c.name) == settings.end())
            settings.push_back(c.name);
    if (!settings.empty()) {
        std::vector<std::string> first(settings.begin(), settings.begin() + std::min<std::size_t>(6, settings.size()));
        line(fmt::format("server settings the map makes at start ({}{}): an arena sets its own", joined(first, ", "),
                         settings.size() > 6 ? ", \u2026" : ""),
             settings.size());
    }
    const std::size_t scripts = map.scripts.size();
    line(scripts == 1 ? std::string("1 script: its positions were read, its rules were not")
                      : fmt::format("{} scripts: their positions were read, their rules were not", scripts),
         scripts);
    std::vector<std::pair<std::string, std::uint64_t>> items(other.begin(), other.end());
    // The items arrive in alphabetical order from the map, and the stable sort keeps that order
    // among equal counts.
    std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    std::vector<std::string> item_texts;
    std::uint64_t other_total = 0;
    for (const auto& [c, n] : items) {
        item_texts.push_back(n == 1 ? c : fmt::format("{} \u00d7{}", c, n));
        other_total += n;
    }
    line("other logic this version does not read: " + joined(item_texts, ", "), other_total);
    line("teleports with a grenade and no aim: a stand spot alone is not a zeduva", work.stand_spots.size());
    if (!reading.zeduvas.empty())
        line("teleports with no grenade: spawns are taken only from a map with no zeduvas", work.spawns.size());
    line(fmt::format("chains too long to follow to their end: each was read up to {} inputs", walk_limit),
         walker.truncated.size());
    line(fmt::format("files that could not be read ({})", joined(map.warnings, "; ")), map.warnings.size());
    return reading;
}

} // namespace editor::maplogic
