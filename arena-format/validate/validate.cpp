/*
 * Turns an arena into a list of texts saying what is wrong with it. The main entry point runs the
 * checks in a fixed order over one shared Findings, so the texts come out in that order and a
 * failed check does not stop the next. The id map and the id sets are built early, because the
 * checks of releases, events, solutions and rules look ids up in them. The sets view strings
 * inside the arena, which must stay unchanged meanwhile. Separate entry points test id lengths on
 * raw JSON, flatten nested steps and clean tags.
 */
#include "arena-format/validate/validate.h"

#include "arena-format/json/access.h"
#include "arena-format/json/names.h"
#include "arena-format/net/decimal_text.h"
#include "arena-format/recording/keys.h"
#include "arena-format/text/code_points.h"
#include "arena-format/text/lower_case.h"
#include "arena-format/text/message_number.h"
#include "arena-format/validate/bomb.h"
#include "arena-format/validate/event_rows.h"
#include "arena-format/validate/findings.h"
#include "arena-format/validate/id_registry.h"
#include "arena-format/validate/props.h"
#include "arena-format/validate/reach.h"
#include "arena-format/validate/release_loops.h"
#include "arena-format/validate/shared_checks.h"
#include "arena-format/validate/solutions.h"
#include "arena-format/validate/target_sets.h"
#include "base/white_space.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace {

using namespace arena;
using arena::validate::Findings;

using IdSet = std::unordered_set<std::string_view>;

// The limit for the arena's own Id and for Template; the ids of its objects are held to
// most_id_characters instead.
constexpr std::size_t longest_id = 64;
constexpr std::size_t most_flight_points = 512;
// In seconds; it bounds both the times of the path and Det.
constexpr double longest_flight = 25;
// Seconds by which Det may come before the last point's time.
constexpr double detonation_slack = 0.05;
// In seconds, so that a time equal to the length is not refused over a rounding error.
constexpr double recording_tolerance = 0.000001;

// Works for an item type with an id member. An absent list gives an empty set, so a lookup in it
// fails just as for an unknown id. The views point into the list, which must outlive the set.
template <typename T> IdSet ids_of(const std::optional<std::vector<T>>& list)
{
    IdSet ids;
    if (list) {
        for (const T& item : *list)
            ids.insert(item.id);
    }
    return ids;
}

void check_top_level(const Arena& arena, Findings& findings)
{
    // The length is counted in UTF-16 units, where a character outside the basic plane takes two:
    // 32 of those fit and 33 do not.
    if (base::is_blank(arena.id) || text::utf16_length(arena.id) > longest_id)
        findings.problem(fmt::format("Id is required (max {} characters)", longest_id));
    if (base::is_blank(arena.map))
        findings.problem("Map is required");
    if (base::is_blank(arena.name))
        findings.problem("Name is required");
    if (arena.format != 2)
        findings.problem("Format must be 2");
    // An absent Template is fine; one that is given must be neither blank nor too long.
    if (arena.template_id
        && (base::is_blank(*arena.template_id) || text::utf16_length(*arena.template_id) > longest_id))
        findings.problem(fmt::format("Template is a template id (1-{} characters)", longest_id));
}

// Ids longer than an id holds, counted for each kind with the first of them.
class IdLengths {
public:
    // Views of both arguments are kept, so the texts behind them must live until said() has been
    // called.
    void count(std::string_view id, std::string_view word)
    {
        // cut_name giving back the full size means that the id fits and is not counted.
        if (arena::cut_name(id, most_id_characters).size() == id.size())
            return;
        auto kind = std::find_if(kinds_.begin(), kinds_.end(), [&](const Kind& k) { return k.word == word; });
        // insert may move the vector's storage, so the iterator is taken from its result. The new
        // entry starts at 0 and the increment below makes it 1.
        if (kind == kinds_.end())
            kind = kinds_.insert(kinds_.end(), Kind { word, 0, id });
        ++kind->count;
    }

    // One sentence for each kind, in the order their first came.
    std::vector<std::string> said() const
    {
        std::vector<std::string> out;
        // The first id is quoted in its cut form, so a huge id does not make a huge text.
        for (const Kind& kind : kinds_)
            out.push_back(fmt::format("{} ids are longer than an id holds ({} characters): {} of them, the first '{}'",
                kind.word, most_id_characters, kind.count, arena::cut_name(kind.first, most_id_characters)));
        return out;
    }

private:
    struct Kind {
        std::string_view word;
        std::size_t count = 0;
        std::string_view first;
    };
    std::vector<Kind> kinds_;
};

// Ids longer than an id holds are said once for each kind, with the first of them: its objects are spoken of by
// their ids in every other line, which the reader keeps short.
void check_id_lengths(const Arena& arena, Findings& findings)
{
    IdLengths lengths;
    for (const validate::IdEntry& entry : validate::id_registry(arena))
        lengths.count(entry.id, entry.kind);
    // Variants and then solutions come after the registry, the order id_length_problems keeps as
    // well.
    if (arena.bots)
        for (const Bot& bot : *arena.bots)
            if (bot.variants)
                for (const Variant& variant : *bot.variants)
                    lengths.count(variant.id, "variant");
    if (arena.solutions)
        for (const Solution& solution : *arena.solutions)
            lengths.count(solution.id, "solution");
    for (std::string& text : lengths.said())
        findings.problem(std::move(text));
}

// Builds the map that later checks look ids up in. The first object to use an id keeps it: with
// 'a' met on a bot, then a zone, then a wall, the texts name bot and zone, then bot and wall, and
// the map says bot. Blank ids are not entered, so two of them read as two missing ids and not as a
// duplicate.
validate::IdMap check_ids(const Arena& arena, Findings& findings)
{
    validate::IdMap ids;
    for (const validate::IdEntry& entry : validate::id_registry(arena)) {
        if (base::is_blank(entry.id)) {
            findings.problem(fmt::format("{}: Id is required", entry.kind));
        } else if (auto first = ids.kind_of(entry.id)) {
            findings.problem(fmt::format("duplicate id '{}' ({} and {})", entry.id, *first, entry.kind));
        } else {
            ids.enter(entry.id, entry.kind);
        }
    }
    return ids;
}

// Solution ids are compared only with one another here and are not put in the id map.
void check_solution_ids(const Arena& arena, Findings& findings)
{
    if (!arena.solutions)
        return;
    IdSet seen;
    for (const Solution& solution : *arena.solutions) {
        if (base::is_blank(solution.id))
            findings.problem("solution: Id is required");
        else if (!seen.insert(solution.id).second)
            findings.problem(fmt::format("duplicate solution id '{}'", solution.id));
    }
}

void check_zones(const Arena& arena, Findings& findings)
{
    if (!arena.zones)
        return;
    for (const Zone& zone : *arena.zones) {
        // A shape other than Box is held to the Cylinder's rules. Those are written as !(x > 0),
        // so a NaN radius or height is a problem too.
        if (zone.shape == ZoneShape::Box) {
            if (!zone.min || !zone.max)
                findings.problem(fmt::format("zone {}: a Box needs Min and Max", zone.id));
        } else if (!zone.center || !(zone.radius && *zone.radius > 0) || !(zone.height && *zone.height > 0)) {
            findings.problem(fmt::format("zone {}: a Cylinder needs Center, Radius > 0 and Height > 0", zone.id));
        }
    }
}

bool is_move_or_back(const Step& step)
{
    return step.kind() == StepKind::Move || step.kind() == StepKind::Back;
}

// Call it only for a step that is_move_or_back accepts: for another kind std::get throws
// std::bad_variant_access.
PathSpan span_of(const Step& step)
{
    if (const auto* move = std::get_if<MoveStep>(&step.body))
        return move->path;
    return std::get<BackStep>(step.body).path;
}

// The kinds a release can name, kept apart. An id shared by a bot and a zone is in both sets,
// while the id map holds only its first user, so the duplicate causes no further text about the
// release.
struct ReferenceSets {
    IdSet bots;
    IdSet zones;
    IdSet points;
};

// The bot must have a release, which is dereferenced at once; check_bots tests for it.
void check_release(const Bot& bot, const std::string& label, const ReferenceSets& sets, Findings& findings)
{
    const Release& release = *bot.release;
    if (release.delay && *release.delay < 0)
        findings.problem(fmt::format("{}: Release.Delay can't be negative", label));
    // An absent id counts as missing, so once this returns false the optional can be dereferenced,
    // as the bot case does.
    auto missing = [](const std::optional<std::string>& id, const IdSet& set) { return !id || !set.contains(*id); };
    switch (release.when) {
    case ReleaseWhen::ZoneEntered:
        if (missing(release.zone, sets.zones))
            findings.problem(fmt::format(
                "{}: release ZoneEntered needs an existing Zone (got '{}')", label, release.zone.value_or("")));
        break;
    case ReleaseWhen::PointSeen:
        if (missing(release.point, sets.points))
            findings.problem(fmt::format(
                "{}: release PointSeen needs an existing Point (got '{}')", label, release.point.value_or("")));
        break;
    case ReleaseWhen::BotDied:
    case ReleaseWhen::BotHurt:
    case ReleaseWhen::BotOut:
        // A bot that waits for itself is in the set of bots, so only the comparison with bot.id
        // catches it.
        if (missing(release.bot, sets.bots) || *release.bot == bot.id)
            findings.problem(fmt::format("{}: release {} needs another existing Bot (got '{}')", label,
                enum_name(release.when), release.bot.value_or("")));
        break;
    // Nothing is looked up for these. They are listed in place of a default, so that a compiler
    // can point out a new value left unhandled.
    case ReleaseWhen::InTurn:
    case ReleaseWhen::Start:
    case ReleaseWhen::Event:
        break;
    }
}

void check_recorded_lists(const FramesJson& frames, const std::string& label, Findings& findings)
{
    double length = recording::recording_length(frames);
    // NaN is outside through the negated test. In a 2 s recording 2.0000005 passes and 2.00001
    // does not.
    auto outside = [&](double t) { return !(t >= 0) || t > length + recording_tolerance; };
    std::string range = net::decimal_text(length, 3);
    if (auto throws = recording::throw_entries(frames)) {
        for (const ThrowKey& entry : *throws) {
            if (base::is_blank(entry.item) || outside(entry.t))
                findings.problem(
                    fmt::format("{}: Frames.Throws needs an Item and T within the recording (0..{} s)", label, range));
        }
    }
    if (auto weapons = recording::weapon_entries(frames)) {
        for (const StrKey& entry : *weapons) {
            if (base::is_blank(entry.v) || outside(entry.t))
                findings.problem(
                    fmt::format("{}: Frames.Weapon needs a weapon and T within the recording (0..{} s)", label, range));
        }
    }
    // Takes the bare vector, as check_fire_times puts its texts through finding_text itself.
    validate::check_fire_times(frames, label + ": Frames.Fire", findings.problems);
}

void check_motion(const Motion& motion, const std::string& label, Findings& findings)
{
    std::vector<const Step*> steps;
    // Steps inside a Repeat refer to the same Motion.Path, so they are flattened and tested like
    // the others.
    validate::flatten_steps(motion.steps, steps);
    std::size_t points = motion.path ? motion.path->size() : 0;
    for (const Step* step : steps) {
        if (!is_move_or_back(*step))
            continue;
        std::string_view name = enum_name(step->kind());
        // Must come before the span test: with no points, points - 1 would wrap round to a huge
        // number in its text.
        if (points == 0) {
            findings.problem(fmt::format("{}: {} needs Motion.Path", label, name));
            continue;
        }
        PathSpan span = span_of(*step);
        // Both ends are indices of path points: with 5 points, 0 to 4 pass, and [2, 5] is reported
        // with the range 0..4.
        if (span.first >= points || span.second >= points)
            findings.problem(fmt::format("{}: {} span [{}, {}] is outside Motion.Path (0..{})", label, name, span.first,
                span.second, points - 1));
    }
}

void check_variants(const Bot& bot, const std::string& bot_label, Findings& findings)
{
    if (!bot.variants)
        return;
    // Made anew for each bot, so two bots may use the same variant id.
    IdSet variant_ids;
    for (const Variant& variant : *bot.variants) {
        std::string label = fmt::format("{} variant {}", bot_label, variant.id);
        if (base::is_blank(variant.id))
            findings.problem(fmt::format("{}: a variant needs an Id", bot_label));
        else if (!variant_ids.insert(variant.id).second)
            findings.problem(fmt::format("{}: duplicate variant id '{}'", bot_label, variant.id));
        if (variant.weight && *variant.weight < 0)
            findings.problem(fmt::format("{}: Weight can't be negative", label));
        // Counts the sources present: Recipe together with Frames gives 2 and none gives 0, and
        // both are problems.
        int sources
            = int(variant.recipe.has_value()) + int(variant.timeline.has_value()) + int(variant.frames.has_value());
        if (sources != 1)
            findings.problem(fmt::format("{}: needs exactly one of Recipe, Timeline, Frames", label));
        // Runs even when the count above is wrong, so the author of the arena sees both kinds of
        // text at once.
        if (variant.frames)
            check_recorded_lists(*variant.frames, label, findings);
        if (!variant.motion)
            findings.problem(fmt::format("{}: Motion (the compiled plan) is required", label));
        else
            check_motion(*variant.motion, label, findings);
    }
}

void check_bots(const Arena& arena, const ReferenceSets& sets, Findings& findings)
{
    if (!arena.bots)
        return;
    for (const Bot& bot : *arena.bots) {
        std::string label = fmt::format("bot {}", bot.id);
        if (bot.release)
            check_release(bot, label, sets, findings);
        if (bot.before) {
            std::vector<const Step*> steps;
            // Flattening also brings up a Move or Back nested in a Repeat; each one found gives
            // its own text.
            validate::flatten_steps(*bot.before, steps);
            for (const Step* step : steps) {
                if (is_move_or_back(*step))
                    findings.problem(fmt::format("{}: Before can't Move or Back (it has no path)", label));
            }
        }
        check_variants(bot, label, findings);
    }
}

void check_flight(const Zeduva& zeduva, Findings& findings)
{
    // The zeduva must have a flight; validate() tests that before the call.
    const Flight& flight = *zeduva.flight;
    std::string label = fmt::format("zeduva {}", zeduva.id);
    std::size_t n = flight.path.size();
    if (n < 2 || n > most_flight_points)
        findings.problem(fmt::format("{}: Flight.Path needs 2 to {} points (it has {})", label, most_flight_points, n));
    if (n >= 1 && flight.path[0][0] != 0)
        findings.problem(fmt::format("{}: Flight.Path starts at time 0", label));
    for (std::size_t i = 0; i < n; ++i) {
        double t = flight.path[i][0];
        // Times must rise strictly, and the negated forms catch NaN. For 0, 0.5, 0.5 the third
        // point fails. The break leaves one text for the path, however many of its times are
        // wrong.
        if (!(t >= 0 && t <= longest_flight) || (i > 0 && !(t > flight.path[i - 1][0]))) {
            findings.problem(fmt::format("{}: Flight.Path's times must rise, from 0 to at most {} s", label,
                text::message_number(longest_flight)));
            break;
        }
    }
    // Element 0 of a point is its time, tested above, so only elements 1 to 3 are looked at.
    for (const auto& point : flight.path) {
        if (!std::isfinite(point[1]) || !std::isfinite(point[2]) || !std::isfinite(point[3])) {
            findings.problem(fmt::format("{}: Flight.Path's points must be finite", label));
            break;
        }
    }
    double det = flight.det;
    // back() needs at least one point, hence n > 0 first. With the last point at 2 s, a Det of
    // 1.96 passes and 1.94 is too early.
    bool early = n > 0 && det < flight.path.back()[0] - detonation_slack;
    // NaN gets through both comparisons, so the finite test is needed to catch it.
    if (early || det > longest_flight || !std::isfinite(det))
        findings.problem(
            fmt::format("{}: Flight.Det must be at most {} s and not before the last point's time less {} s", label,
                text::message_number(longest_flight), text::message_number(detonation_slack)));
}

void check_world(const Arena& arena, Findings& findings)
{
    if (!arena.world)
        return;
    for (const WorldPart& part : *arena.world) {
        // Smoke and Fire are spawned and not matched to something in the map, so they may have
        // neither State nor Entity.
        bool spawned = part.kind == WorldKind::Smoke || part.kind == WorldKind::Fire;
        std::string_view kind = enum_name(part.kind);
        // An absent State passes for any kind. Kinds other than Smoke, Fire and Door choose
        // between Intact and Broken.
        if (part.state) {
            WorldState state = *part.state;
            if (spawned) {
                findings.problem(fmt::format("world part {}: a {} takes no State", part.id, kind));
            } else if (part.kind == WorldKind::Door) {
                if (state != WorldState::Open && state != WorldState::Closed && state != WorldState::Locked)
                    findings.problem(fmt::format(
                        "world part {}: a {} is Open or Closed or Locked (got {})", part.id, kind, enum_name(state)));
            } else if (state != WorldState::Intact && state != WorldState::Broken) {
                findings.problem(
                    fmt::format("world part {}: a {} is Intact or Broken (got {})", part.id, kind, enum_name(state)));
            }
        }
        // A blank Entity on a Smoke or Fire gives both this text and the next.
        if (part.entity && base::is_blank(*part.entity))
            findings.problem(
                fmt::format("world part {}: Entity can't be empty (leave it out to match by class)", part.id));
        if (part.entity && spawned)
            findings.problem(fmt::format("world part {}: a {} is spawned, not matched: no Entity", part.id, kind));
    }
}

void check_targets_hit(const Arena& arena, const Win& win, const validate::IdMap& ids, Findings& findings)
{
    // trunc shows up a fraction such as 2.5, and NaN too, which is unequal to itself. The check
    // goes on after this, so the list of sets is tested even when N is wrong.
    if (!win.n || *win.n < 1 || std::trunc(*win.n) != *win.n)
        findings.problem("Rules.Win TargetsHit needs N, a whole number >= 1");
    // The win counts the sets it names and no other: without a list, as with an empty one, it names none.
    if (!win.targets || win.targets->empty()) {
        findings.problem("Rules.Win TargetsHit needs Targets");
        return;
    }
    // Looked up once per target set, whose number a document may make as large as that of the Win's list.
    IdSet named;
    for (const std::string& id : *win.targets) {
        // The insert comes first, so an unknown id that is listed twice is reported and looked up
        // once.
        if (named.insert(id).second && !ids.is_existing(id, "target set"))
            findings.problem(fmt::format("Rules.Win TargetsHit: unknown target set '{}'", id));
    }
    // A missing N has been reported above, and the comparison at the end would dereference it.
    if (!win.n)
        return;
    // An absent list of target sets holds no target, like an empty one: such a win can never be reached.
    static const std::vector<targets::TargetSet> no_sets;
    // Gathered once, so that the loop does not scan the events again for each disabled set.
    const IdSet enabled = validate::ids_enabled_by_events(arena);
    std::int64_t reachable = 0;
    for (const targets::TargetSet& set : arena.targets ? *arena.targets : no_sets) {
        if (!named.contains(set.id))
            continue;
        // A set that starts disabled adds its targets only if some event enables it.
        if (!set.enabled.value_or(true) && !enabled.contains(set.id))
            continue;
        // A set without a positive Total never runs out.
        if (set.total.value_or(0) < 1)
            return;
        // Only positive totals get here. Named sets with totals of 10 and 5 make N 15 reachable
        // and N 16 a problem.
        reachable += *set.total;
    }
    if (*win.n > static_cast<double>(reachable))
        findings.problem(fmt::format("Rules.Win TargetsHit {} can't be reached: the target sets that can run hold {} "
                                     "targets in all",
            text::message_number(*win.n), reachable));
}

void check_rules(const Arena& arena, const validate::IdMap& ids, Findings& findings)
{
    if (!arena.rules)
        return;
    const Rules& rules = *arena.rules;
    if (rules.win) {
        const Win& win = *rules.win;
        switch (win.when) {
        case WinWhen::Kills:
        case WinWhen::Survive:
        case WinWhen::TimeUp:
            // A missing, zero, negative or NaN N fails this test.
            if (!win.n || !(*win.n > 0))
                findings.problem(fmt::format("Rules.Win {} needs N > 0", enum_name(win.when)));
            break;
        case WinWhen::TargetsHit:
            check_targets_hit(arena, win, ids, findings);
            break;
        default:
            break;
        }
    }
    // An absent limit and 0 both pass.
    if (rules.time_limit && *rules.time_limit < 0)
        findings.problem("Rules.TimeLimit can't be negative (0 = none)");
}

void check_pacing(const Arena& arena, Findings& findings)
{
    if (!arena.pacing)
        return;
    // An absent AtOnce passes; a value of 0 does not.
    if (arena.pacing->at_once && *arena.pacing->at_once < 1)
        findings.problem("Pacing.AtOnce must be at least 1");
    if (arena.pacing->spawn_percent && *arena.pacing->spawn_percent > 100)
        findings.problem("Pacing.SpawnPercent is 0-100");
}

} // namespace

std::vector<std::string> arena::validate::validate(const Arena& arena)
{
    Findings findings = Findings::problems_only();
    check_top_level(arena, findings);
    check_id_lengths(arena, findings);
    // Has to run before the event, solution and rule checks, which take the map.
    IdMap ids = check_ids(arena, findings);
    check_solution_ids(arena, findings);
    // Filled in the order the members are declared: bots, zones, points. All three are sets of the
    // same type, so a swap would compile and break the release checks.
    ReferenceSets sets { ids_of(arena.bots), ids_of(arena.zones), ids_of(arena.points) };
    check_zones(arena, findings);
    check_bots(arena, sets, findings);
    for (std::string& text : validate::release_loop_problems(arena))
        findings.problem(std::move(text));
    validate::check_reach(arena, findings);
    if (arena.zeduvas) {
        for (const Zeduva& zeduva : *arena.zeduvas) {
            if (zeduva.flight)
                check_flight(zeduva, findings);
        }
    }
    // Event rows, solutions and rules resolve ids through the map, where a duplicated id has the
    // kind of its first user.
    check_event_rows(arena, ids, findings);
    check_world(arena, findings);
    check_solutions(arena, ids, findings);
    check_props(arena, findings);
    check_target_sets(arena, findings);
    check_bomb(arena, findings);
    check_rules(arena, ids, findings);
    check_pacing(arena, findings);
    // A return does not move a member of a local by itself; std::move spares copying the list.
    return std::move(findings.problems);
}

// Lists the steps depth first, a Repeat before the steps inside it: Move, Repeat holding Back,
// Move gives four pointers. It appends to out without clearing it, and the pointers are good only
// while the step lists stay unchanged.
void arena::validate::flatten_steps(const std::vector<Step>& steps, std::vector<const Step*>& out)
{
    for (const Step& step : steps) {
        out.push_back(&step);
        if (const auto* repeat = std::get_if<RepeatStep>(&step.body))
            flatten_steps(repeat->steps, out);
    }
}

std::vector<std::string> arena::validate::tag_list(const Arena& arena)
{
    std::vector<std::string> tags;
    if (!arena.tags)
        return tags;
    std::unordered_set<std::string> seen;
    // ' Aim ', 'aim' and a blank tag together give the one tag 'aim', and tags keep the order in
    // which they first appear.
    for (const std::string& tag : *arena.tags) {
        std::string cleaned = text::lower_case(base::trim_white_space(tag));
        // insert copies the string into the set before the move empties it, so the two can't
        // change places.
        if (!cleaned.empty() && seen.insert(cleaned).second)
            tags.push_back(std::move(cleaned));
    }
    return tags;
}

// Makes the test of check_id_lengths on an arena still in JSON form; both count through IdLengths,
// which keeps their wording the same.
std::vector<std::string> arena::validate::id_length_problems(const base::json::Value& arena)
{
    // The kinds in the order the typed check names them: its registry's, then variants and solutions.
    static constexpr std::pair<std::string_view, std::string_view> lists[] = { { "Player.Spawns", "spawn" },
        { "Bots", "bot" }, { "Zones", "zone" }, { "Walls", "wall" }, { "Points", "point" }, { "Paths", "path" },
        { "Zeduvas", "zeduva" }, { "Routes", "route" }, { "World", "world part" }, { "Props", "prop" },
        { "Targets", "target set" }, { "Events", "event" } };
    IdLengths lengths;
    // The list order matters: said() names the kinds in the order in which their first overlong id
    // was counted.
    for (const auto& [path, word] : lists)
        for (const base::json::Value& item : json::array_at_path(arena, path))
            lengths.count(json::id_of(item), word);
    for (const base::json::Value& bot : json::array_field(arena, "Bots"))
        for (const base::json::Value& variant : json::variants_of(bot))
            lengths.count(json::id_of(variant), "variant");
    for (const base::json::Value& solution : json::array_field(arena, "Solutions"))
        lengths.count(json::id_of(solution), "solution");
    return lengths.said();
}
