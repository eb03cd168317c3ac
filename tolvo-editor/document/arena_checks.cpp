/*
 * Turns the facts of an arena into a list of problems, each with a severity, a code, a message and
 * often an action that mends it. run_checks calls a fixed table of checks over ArenaFacts, then
 * the checks that read the arena document itself, and sorts the result by level. All of them
 * append to one shared Problems list. Checks that need the map's geometry take a MapProbe that may
 * be null and then find nothing. problem_marks and has_errors condense a finished list.
 */
#include "tolvo-editor/document/arena_checks.h"

#include "tolvo-editor/document/event_checks.h"
#include "tolvo-editor/document/labels.h"
#include "tolvo-editor/document/lock_checks.h"
#include "tolvo-editor/document/prop_checks.h"
#include "tolvo-editor/document/target_checks.h"
#include "tolvo-editor/document/weapons.h"
#include "arena-format/validate/reach.h"
#include "arena-format/validate/ranges.h"
#include "arena-format/validate/release_loops.h"
#include "arena-format/json/access.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace editor::validate {

namespace {

using base::json::Value;

constexpr std::size_t player_slots = 64;
constexpr std::size_t out_at_once_limit = 20;
constexpr std::size_t spray_limit = 3;
// Eye heights above the feet, added to a position by raised before a line of sight is tested.
constexpr float standing_eye = 64;
constexpr float crouching_eye = 46;
// A target is looked at twice, at its eye and this much lower. For a standing player that is 64
// and 48 u above the feet.
constexpr float lower_eye_drop = 16;
// Degrees to either side of the yaw, which together make the 120° named in check_holders' message.
constexpr float hold_half_cone = 60;
// The room a spot must have to be offered as a way out. misplacement complains only below 15.5, so
// a spot found with this value isn't reported again over a small rounding difference.
constexpr float room_needed = 15.9f;
constexpr double degrees = 0.017453292;

std::string whole(double v)
{
    // Rounds to the nearest whole number, halves away from zero, so 2.5 shows as "3".
    return std::to_string(static_cast<long long>(std::llround(v)));
}

std::string plural(std::size_t n)
{
    return n == 1 ? "" : "s";
}

// The returned reference is for filling in the entry at once, since a later add may move the
// entries. Callers finish with it before they add another.
ProblemEntry& add(Problems& problems, ProblemSeverity severity, std::string_view code,
                  std::optional<std::string_view> object, std::string message)
{
    problems.push_back(problem_entry(severity, code, object, std::move(message)));
    return problems.back();
}

Point3 raised(Point3 p, float by)
{
    return { p[0], p[1], p[2] + by };
}

float horizontal_distance(Point3 a, Point3 b)
{
    return std::hypot(b[0] - a[0], b[1] - a[1]);
}

std::optional<ProblemAction> move_action(std::optional<Point3> target, bool which, std::string label)
{
    // Without a target there is no action, so the problem is reported with nothing to click.
    if (!target)
        return std::nullopt;
    // The flag is stored as 0 or 1. Callers pass true when the thing to move is the end of a key's
    // walk and false when it is the object itself.
    return MoveTo { static_cast<std::uint8_t>(which), (*target)[0], (*target)[1], (*target)[2], std::move(label) };
}

bool sees_a_spawn(const MapProbe& probe, const ArenaFacts& facts, Point3 eye)
{
    for (const SpawnFact& spawn : facts.spawns) {
        const Point3 spawn_eye = raised(spawn.pos, standing_eye);
        // One spawn seen at either height is enough.
        if (probe.sees(eye, spawn_eye) || probe.sees(eye, raised(spawn_eye, -lower_eye_drop)))
            return true;
    }
    return false;
}

// Both ends lifted to a body height; blocked at either height counts.
bool walks_into_wall(const MapProbe& probe, Point3 from, Point3 to)
{
    for (float height : { 32.0f, 60.0f })
        if (probe.blocked(raised(from, height), raised(to, height)))
            return true;
    return false;
}

// The new end of a swing that nobody sees: walking on from its end, away from the bot, until an eye there sees a
// spawn; none when the floor ends, jumps or closes in first.
std::optional<Point3> extended_swing(const MapProbe& probe, const ArenaFacts& facts, Point3 bot, Point3 end)
{
    const float dx = end[0] - bot[0];
    const float dy = end[1] - bot[1];
    const float length = std::hypot(dx, dy);
    // Written as a negation so that a length of NaN is refused together with 0. Either would spoil
    // the divisions below.
    if (!(length > 0))
        return std::nullopt;
    // Each step starts at the floor height of the one before, so the walk can follow stairs and
    // slopes as long as no single step changes by more than 40 u.
    float previous = end[2];
    // At most 64 steps of 8 u, so 512 u past the end. With the bot at x 0 and the end at x 100,
    // the first step tries 108 and the last 612.
    for (int i = 1; i <= 64; ++i) {
        const Point3 step { end[0] + dx / length * 8.0f * i, end[1] + dy / length * 8.0f * i, previous };
        auto floor = probe.floor_below(step, 40);
        if (!floor || std::abs(*floor - previous) > 40)
            return std::nullopt;
        const Point3 spot { step[0], step[1], *floor };
        // The walk stops here and doesn't look behind the narrow place, since the bot would have
        // to pass through it.
        if (probe.headroom(spot) < room_needed)
            return std::nullopt;
        previous = *floor;
        if (sees_a_spawn(probe, facts, raised(spot, standing_eye)))
            return spot;
    }
    return std::nullopt;
}

const KeyFact* find_key(const BotFact* bot, std::string_view id)
{
    // A null bot is allowed so that the result of find_bot can be passed straight in.
    if (!bot)
        return nullptr;
    auto found = std::find_if(bot->keys.begin(), bot->keys.end(), [&](const KeyFact& k) { return k.id == id; });
    // Points into the bot's own list of keys, so it is good only as long as the facts are left
    // unchanged.
    return found == bot->keys.end() ? nullptr : &*found;
}

const BotFact* find_bot(const ArenaFacts& facts, std::string_view id)
{
    auto found = std::find_if(facts.bots.begin(), facts.bots.end(), [&](const BotFact& b) { return b.id == id; });
    return found == facts.bots.end() ? nullptr : &*found;
}

} // namespace

std::optional<Point3> find_free_spot(const MapProbe& probe, Point3 point)
{
    // One question up front spares a search of up to 257 samples where the probe knows of no floor
    // nearby.
    if (probe.no_floor_near(point, 64, 40))
        return std::nullopt;
    // The rings grow outwards by 4 u, so the spot returned lies on the smallest ring that has one.
    // The centre needs one sample; every other ring gets 16, 22.5° apart. At radius 8, k = 4 is
    // 90° and tries the point 8 u along y.
    for (int radius = 0; radius <= 64; radius += 4) {
        const int samples = radius == 0 ? 1 : 16;
        for (int k = 0; k < samples; ++k) {
            const double angle = k * 22.5 * degrees;
            const Point3 sample { static_cast<float>(point[0] + radius * std::cos(angle)),
                                  static_cast<float>(point[1] + radius * std::sin(angle)), point[2] };
            auto floor = probe.floor_below(sample, 40);
            // A floor more than 48 u above or below the point is passed over, which keeps the
            // result from landing on a different level of the map.
            if (!floor || std::abs(*floor - point[2]) > 48)
                continue;
            const Point3 spot { sample[0], sample[1], *floor };
            if (probe.headroom(spot) >= room_needed)
                return spot;
        }
    }
    return std::nullopt;
}

std::optional<Point3> MapProbe::free_spot(Point3 point) const
{
    return find_free_spot(*this, point);
}

namespace {

// A spot that doesn't stand on the map: what is wrong with it and by how much, and where it is snapped out to: the
// floor under it as it is, or the free spot searched near `from`.
struct Misplacement {
    enum class Kind { NoFloor, Floats, Sunk, NoRoom } kind;
    // Its meaning follows the kind: the height above the floor for Floats, the depth under it for
    // Sunk, the room found for NoRoom, and 0 for NoFloor.
    float amount = 0;
    Point3 from {};
    bool search = true;
};

std::optional<Misplacement> misplacement(const MapProbe& probe, Point3 spot)
{
    using Kind = Misplacement::Kind;
    // The floor comes first because the other three findings are measured from it.
    auto floor = probe.floor_below(spot, placement_reach);
    if (!floor)
        return Misplacement { Kind::NoFloor, 0, spot };
    const Point3 on_floor { spot[0], spot[1], *floor };
    const float above = spot[2] - *floor;
    // Up to 4 u either way passes as standing on the floor. A spot at z 110 over a floor at 100
    // floats by 10 and is put down at 100; a search is needed only when there is too little room
    // down there.
    if (above > 4)
        return Misplacement { Kind::Floats, above, on_floor, probe.headroom(on_floor) < room_needed };
    // The search starts from the sunken spot itself and not from the floor found for it.
    if (-above > 4)
        return Misplacement { Kind::Sunk, -above, spot };
    // Room is measured on the floor and not at the spot, so the 4 u of tolerance above don't
    // change the answer.
    if (const float room = probe.headroom(on_floor); room < 15.5f)
        return Misplacement { Kind::NoRoom, room, spot };
    return std::nullopt;
}

std::string finding(const Misplacement& misplaced)
{
    switch (misplaced.kind) {
    case Misplacement::Kind::NoFloor:
        return "has no floor under it";
    case Misplacement::Kind::Floats:
        return "floats " + whole(misplaced.amount) + " u above the floor";
    case Misplacement::Kind::Sunk:
        return "stands in the map (" + whole(misplaced.amount) + " u under its surface)";
    case Misplacement::Kind::NoRoom:
        // NoRoom leaves the switch for the sentence below, which also gives the function a return
        // after the last case.
        break;
    }
    return "doesn't fit: the map is " + whole(misplaced.amount) + " u from its middle, the player hull needs 16";
}

} // namespace

void check_placement(const MapProbe& probe, Problems& problems, std::string_view subject_id,
                     std::optional<std::string_view> detail_id, std::string_view label, bool on_variant_end,
                     Point3 spot)
{
    // Only the first finding of misplacement is reported, so a spot gives one problem at most.
    const auto misplaced = misplacement(probe, spot);
    if (!misplaced)
        return;
    ProblemEntry& entry = add(problems, ProblemSeverity::Error, "placement", subject_id,
                              std::string(label) + " " + finding(*misplaced) + ".");
    if (detail_id)
        entry.key_id = std::string(*detail_id);
    // Tells a finding about the end of a key's walk from one about the object itself;
    // problem_marks keeps the two apart.
    entry.on_key = on_variant_end;
    // A floating spot with room below drops straight to its floor. Everything else goes through
    // the probe's search, and if that finds nothing the error stays without an action.
    const std::optional<Point3> target = misplaced->search ? probe.free_spot(misplaced->from) : misplaced->from;
    entry.action = move_action(target, on_variant_end, "Snap out");
}

void check_spawn(const ArenaFacts& facts, const MapProbe*, Problems& problems)
{
    if (facts.spawns.empty())
        add(problems, ProblemSeverity::Error, "no_spawn", std::nullopt, "The arena has no player spawn.").action
            = PlaceSpawn {};
}

void check_spawns_used(const ArenaFacts& facts, const MapProbe*, Problems& problems)
{
    // A random spawn uses all of them, and a single spawn leaves none over. The size test also
    // keeps the subtraction below at 1 or more.
    if (facts.spawns.size() < 2 || facts.random_spawn)
        return;
    const std::size_t n = facts.spawns.size() - 1;
    SelectFirst which;
    // Starts at 1 because the first spawn is the one in use; the action selects only the others.
    for (std::size_t i = 1; i < facts.spawns.size(); ++i)
        which.objects.emplace_back(facts.spawns[i].id, facts.spawns[i].label);
    add(problems, ProblemSeverity::Warning, "spawns_unused", std::nullopt,
        "Runs start at the first spawn: the other " + std::to_string(n) + " spawn" + plural(n) + " "
            + (n == 1 ? "is" : "are") + " unused (Player → Starts at: a random spawn uses them all).")
        .action = std::move(which);
}

void check_time_limit(const ArenaFacts& facts, const MapProbe*, Problems& problems)
{
    // This warning needs a limit above 0 and the next one a limit of 0 or less, so an arena never
    // gets both.
    if (facts.time_limit > 0 && facts.win_has_own_clock)
        add(problems, ProblemSeverity::Warning, "time_limit_ignored", std::nullopt,
            "The time limit (" + whole(facts.time_limit) + " s) is ignored: under this win its own time is the clock.");
    const bool fails_at_time_up
        = std::find(facts.fail_whens.begin(), facts.fail_whens.end(), "TimeUp") != facts.fail_whens.end();
    // The wording depends on the win: with a clock of its own, running out of time wins the run,
    // and without one there is simply no clock to run out.
    if (facts.time_limit <= 0 && fails_at_time_up)
        add(problems, ProblemSeverity::Warning, "timeup_no_clock", std::nullopt,
            facts.win_has_own_clock ? "The run fails when time runs out, but it never does: under this win running "
                                      "out of time wins, and there is no time limit."
                                    : "The run fails when time runs out, but there is no time limit: set one (Win & "
                                      "lose → Time limit).");
}

namespace {

// Every spot the placement check looks at, in the order of its findings: `at(subject, key, label, on_key, spot)`,
// where `label()` gives the words of the finding (made only when asked).
template <typename At>
void each_placement(const ArenaFacts& facts, At&& at)
{
    // check_placements goes through this twice, once to collect spots and once to report. Both
    // passes must visit the same spots, or the questions asked ahead wouldn't match those of the
    // checks.
    for (const SpawnFact& spawn : facts.spawns)
        at(spawn.id, std::nullopt, [&] { return std::string_view(spawn.label); }, false, spawn.pos);
    for (const BotFact& bot : facts.bots) {
        // The position and keys of a bot that is only recorded aren't checked. check_walls,
        // check_swings and check_holders leave such bots out as well.
        if (bot.only_recorded)
            continue;
        at(bot.id, std::nullopt, [&] { return std::string_view(bot.label); }, false, bot.pos);
        // A key without a walk ends where the bot stands, which has just been visited.
        for (const KeyFact& key : bot.keys)
            if (key.walk_to)
                at(bot.id, std::optional<std::string_view>(key.id),
                   [&] { return bot.label + "'s " + key.label + " ends where it"; }, true, *key.walk_to);
    }
    for (const ZeduvaFact& zeduva : facts.zeduvas)
        if (zeduva.stand)
            at(zeduva.id, std::nullopt, [&] { return std::string_view(zeduva.label); }, false, *zeduva.stand);
}

} // namespace

void check_placements(const ArenaFacts& facts, const MapProbe* probe, Problems& problems)
{
    if (!probe)
        return;
    std::vector<Point3> spots;
    spots.reserve(facts.spawns.size() + facts.bots.size());
    each_placement(facts, [&](const auto&, const auto&, const auto&, bool, Point3 spot) { spots.push_back(spot); });
    // Uses the same reach as misplacement, so the floors asked for here are the ones the checks
    // will want.
    probe->ask_ahead(spots, placement_reach);
    // Which spots are misplaced is known only from their floors, and their searches are the bigger part of the
    // asking: told to the probe in a second step. The checks then find every answer there.
    std::vector<Point3> searches;
    // Runs the same test as the later check, so only those spots are searched that check_placement
    // will hand to free_spot.
    for (const Point3& spot : spots)
        if (const auto misplaced = misplacement(*probe, spot); misplaced && misplaced->search)
            searches.push_back(misplaced->from);
    probe->search_ahead(searches);
    each_placement(facts, [&](std::string_view subject, std::optional<std::string_view> key, const auto& label,
                              bool on_key, Point3 spot) {
        // label() may build a temporary string for a key's end. It lives until this call returns,
        // which is long enough for the view that check_placement takes.
        check_placement(*probe, problems, subject, key, label(), on_key, spot);
    });
}

void check_references(const ArenaFacts& facts, const MapProbe*, Problems& problems)
{
    for (const ReleaseLink& link : facts.release_links) {
        if (link.found)
            continue;
        ProblemEntry& entry = add(problems, ProblemSeverity::Error, "reference", link.bot_id,
                                  link.bot_label + " comes out on " + link.reference + ", which isn't in the arena.");
        // With nothing to choose from, removing the release is the main action. Otherwise choosing
        // another comes first and removal is offered second.
        if (!link.choices || link.choices->empty()) {
            entry.action = RemoveRelease {};
        } else {
            entry.action = ChooseRelease { link.choices };
            entry.more_actions.push_back(RemoveRelease {});
        }
    }
}

void check_win_and_recordings(const ArenaFacts& facts, const MapProbe*, Problems& problems)
{
    // An event that can win makes the arena winnable whatever its win kind lacks, so the reasons
    // are skipped. Missing recordings are still reported below.
    if (!facts.event_can_win) {
        std::optional<std::string_view> reason;
        switch (facts.win_kind) {
        case WinKind::Bots:
            if (facts.bots.empty())
                reason = "it has no bots to kill";
            break;
        case WinKind::Targets:
            // Targets that are switched off don't count, so an arena with only such targets is
            // reported too.
            if (facts.enabled_targets == 0)
                reason = "it has no targets to hit";
            break;
        case WinKind::Defuse:
            if (!facts.has_bomb)
                reason = "it has no bomb to defuse";
            break;
        case WinKind::Zeduvas:
            if (facts.zeduvas.empty())
                reason = "it has no zeduva (record one in game)";
            break;
        case WinKind::Routes:
            if (facts.routes.empty())
                reason = "it has no route (record one in game)";
            break;
        case WinKind::Finish:
            if (facts.finish_zones == 0)
                reason = "it has no finish zone";
            break;
        // Winning by the clock needs no object in the arena, so there is nothing that could be
        // missing.
        case WinKind::OwnClock:
            break;
        }
        if (reason)
            add(problems, ProblemSeverity::Error, "unwinnable", std::nullopt,
                "The arena can't be won: " + std::string(*reason) + ".");
    }
    for (const ZeduvaFact& zeduva : facts.zeduvas) {
        if (zeduva.recorded)
            continue;
        ProblemEntry& entry = add(problems, ProblemSeverity::Error, "unrecorded", zeduva.id,
                                  zeduva.label + " isn't recorded yet: record it in game.");
        entry.action = RecordInGame {};
        // The check of the throws is offered only for a zeduva that can be checked; recording in
        // game is offered in either case.
        if (!zeduva.cant_be_checked)
            entry.more_actions.push_back(CheckThrows {});
    }
    for (const RouteFact& route : facts.routes)
        if (!route.recorded)
            add(problems, ProblemSeverity::Error, "unrecorded", route.id,
                route.label + " isn't recorded yet: record it in game.");
}

void check_fail_zones(const ArenaFacts& facts, const MapProbe*, Problems& problems)
{
    for (const ZoneFact& zone : facts.zones) {
        if (zone.role_class != ZoneClass::Fail)
            continue;
        // A zone is a box turned by its yaw about its centre. The spawn is turned back by the same
        // angle, so that it can be compared with the plain box. For a box from (0, 0) to (100, 20)
        // with yaw 90, a spawn at (50, 50) turns to (90, 10) and is inside, though the unturned
        // box wouldn't hold it.
        const double cx = (zone.min[0] + zone.max[0]) / 2.0;
        const double cy = (zone.min[1] + zone.max[1]) / 2.0;
        const double turn = -zone.yaw * degrees;
        for (const SpawnFact& spawn : facts.spawns) {
            const double rx = spawn.pos[0] - cx;
            const double ry = spawn.pos[1] - cy;
            const double x = cx + rx * std::cos(turn) - ry * std::sin(turn);
            const double y = cy + rx * std::sin(turn) + ry * std::cos(turn);
            // Tested 8 u above the feet, so a zone whose bottom starts just over the spawn still
            // counts: feet at 100 are tested at 108 and lie in a zone that starts at 104.
            const double z = spawn.pos[2] + 8.0;
            if (x >= zone.min[0] && x <= zone.max[0] && y >= zone.min[1] && y <= zone.max[1] && z >= zone.min[2]
                && z <= zone.max[2]) {
                add(problems, ProblemSeverity::Error, "fail_on_spawn", zone.id,
                    zone.label + " contains the player spawn: the arena fails as it starts.");
                // One problem per zone is enough, even if several spawns lie inside it.
                break;
            }
        }
    }
}

void check_slots(const ArenaFacts& facts, const MapProbe*, Problems& problems)
{
    const std::size_t peak = peak_bots(facts.bots);
    // The 1 is the player. A peak of 60 bots with 4 ghosts makes 65 and no longer fits into 64.
    const std::size_t total = peak + facts.ghosts + 1;
    if (total <= player_slots)
        return;
    // The fullest layout; on a tie the one of the first bot that has the highest count.
    std::map<std::int64_t, std::size_t> counts;
    for (const BotFact& bot : facts.bots)
        ++counts[bot.layout];
    std::int64_t fullest = 0;
    for (const BotFact& bot : facts.bots)
        if (counts[bot.layout] == peak) {
            fullest = bot.layout;
            break;
        }
    // The action selects the bots of that one layout, since those are the ones out together at the
    // peak.
    SelectFirst which;
    for (const BotFact& bot : facts.bots)
        if (bot.layout == fullest)
            which.objects.emplace_back(bot.id, bot.label);
    const std::string ghosts = facts.ghosts ? ", " + std::to_string(facts.ghosts) + " ghost" : "";
    add(problems, ProblemSeverity::Error, "slots", std::nullopt,
        std::to_string(total) + " players at once (you, " + std::to_string(peak) + " bots" + ghosts + "): CS2 has "
            + std::to_string(player_slots) + " player slots.")
        .action = std::move(which);
}

void check_out_at_once(const ArenaFacts& facts, const MapProbe*, Problems& problems)
{
    const std::size_t peak = peak_bots(facts.bots);
    // The second condition leaves out arenas that check_slots already reports as an error. With no
    // ghosts, this warns from 21 to 63 bots.
    if (peak > out_at_once_limit && peak + facts.ghosts + 1 <= player_slots)
        add(problems, ProblemSeverity::Warning, "out_at_once", std::nullopt,
            std::to_string(peak) + " bots out at once: more than " + std::to_string(out_at_once_limit)
                + " may slow the player's PC.");
}

void check_walls(const ArenaFacts& facts, const MapProbe* probe, Problems& problems)
{
    if (!probe)
        return;
    for (const BotFact& bot : facts.bots) {
        if (bot.only_recorded)
            continue;
        for (const KeyFact& key : bot.keys) {
            // The walk is tested as one straight line from the bot's position to its end.
            if (key.walk_to && walks_into_wall(*probe, bot.pos, *key.walk_to)) {
                ProblemEntry& entry = add(problems, ProblemSeverity::Warning, "path_in_wall", bot.id,
                                          bot.label + "'s " + key.label + " goes through a wall.");
                entry.key_id = key.id;
                entry.on_key = true;
            }
            if (!key.side_step)
                continue;
            const Point3 side = *key.side_step;
            const float dx = side[0] - bot.pos[0];
            const float dy = side[1] - bot.pos[1];
            const float length = std::hypot(dx, dy);
            // The test goes 16 u past the side step, because the body reaches beyond the point it
            // stands on. A step from x 0 to x 30 is tested up to x 46. A side step of no length
            // stays where it is, which avoids dividing by 0.
            Point3 beyond = side;
            if (length > 0) {
                beyond[0] += dx / length * 16;
                beyond[1] += dy / length * 16;
            }
            auto floor = probe->floor_below({ beyond[0], beyond[1], bot.pos[2] }, 18);
            // The far end takes the height of its own floor if that is within 18 u of the bot.
            // Over a drop or a higher ledge the line stays level with the bot instead.
            beyond[2] = floor && std::abs(*floor - bot.pos[2]) <= 18 ? *floor : bot.pos[2];
            if (walks_into_wall(*probe, bot.pos, beyond)) {
                ProblemEntry& entry = add(problems, ProblemSeverity::Warning, "path_in_wall", bot.id,
                                          bot.label + "'s " + key.label + " steps up to "
                                              + whole(horizontal_distance(bot.pos, side))
                                              + " u sideways into a wall: make the side step shorter, or move or "
                                                "turn the bot.");
                // on_key isn't set here, unlike for the walk above: the remedy is on the bot or
                // its side step and not at the end of a walk.
                entry.key_id = key.id;
            }
        }
    }
}

void check_swings(const ArenaFacts& facts, const MapProbe* probe, Problems& problems)
{
    // Without a spawn no hold could see one and every swing would be reported. check_spawn already
    // names the real cause.
    if (!probe || facts.spawns.empty())
        return;
    for (const BotFact& bot : facts.bots) {
        if (bot.only_recorded)
            continue;
        for (const KeyFact& key : bot.keys) {
            // A key with fewer than two holds is no swing. check_holders deals with bots that have
            // no swinging key.
            if (key.holds.size() < 2)
                continue;
            // One hold that sees one spawn clears the key. Each hold is tested from its own eye
            // height, 46 u crouching or 64 u standing.
            const bool seen = std::any_of(key.holds.begin(), key.holds.end(), [&](const HoldPoint& hold) {
                return sees_a_spawn(*probe, facts, raised(hold.pos, hold.crouch ? crouching_eye : standing_eye));
            });
            if (seen)
                continue;
            std::optional<Point3> end;
            // Only a key that walks has an end to extend. If extended_swing finds no better end,
            // the warning stays without an action.
            if (key.walk_to)
                end = extended_swing(*probe, facts, bot.pos, *key.walk_to);
            // The key is named only when the bot has more than one, since otherwise the bot's
            // label says enough.
            const std::string name = bot.keys.size() < 2 ? bot.label : bot.label + "'s " + key.label;
            ProblemEntry& entry = add(problems, ProblemSeverity::Warning, "never_seen", bot.id,
                                      name + " never sees the player at a spawn: it would hold out of sight and the "
                                             "arena stalls.");
            entry.key_id = key.id;
            entry.action = move_action(end, true, "Extend the swing");
        }
    }
}

void check_holders(const ArenaFacts& facts, const MapProbe* probe, Problems& problems)
{
    if (!probe)
        return;
    // Anything the player may stand on counts as a target, so a bot that covers only part of the
    // path isn't called blind.
    std::vector<Point3> targets;
    for (const SpawnFact& spawn : facts.spawns)
        targets.push_back(raised(spawn.pos, standing_eye));
    for (const Point3& point : facts.path_points)
        targets.push_back(raised(point, standing_eye));
    if (targets.empty())
        return;
    for (const BotFact& bot : facts.bots) {
        const bool swings = std::any_of(bot.keys.begin(), bot.keys.end(), [](const KeyFact& k) { return k.holds.size() >= 2; });
        if (bot.only_recorded || swings)
            continue;
        // A bot without holds looks from its own position along its own yaw. Otherwise the first
        // hold of its first key stands for it.
        HoldPoint hold { bot.pos, bot.yaw, false };
        if (!bot.keys.empty() && !bot.keys.front().holds.empty())
            hold = bot.keys.front().holds.front();
        const Point3 eye = raised(hold.pos, standing_eye);
        const bool sees = std::any_of(targets.begin(), targets.end(), [&](const Point3& target) {
            const double dx = target[0] - hold.pos[0];
            const double dy = target[1] - hold.pos[1];
            // A target straight above or below, within about 0.001 u, has no direction to compare
            // with the yaw and counts as inside the cone.
            bool within = dx * dx + dy * dy < 0.000001;
            if (!within) {
                double off = std::atan2(dy, dx) / degrees - hold.yaw;
                // Adding 180 before the wrap puts "straight ahead" at 180, so a difference across
                // ±180 comes out small. Yaw 170 and a target at -170 give -340, then -160, then
                // 200, which is 20° off and within the cone.
                off = std::fmod(off + 180.0, 360.0);
                if (off < 0)
                    off += 360.0;
                within = std::abs(off - 180.0) <= hold_half_cone;
            }
            return within && (probe->sees(eye, target) || probe->sees(eye, raised(target, -lower_eye_drop)));
        });
        if (!sees)
            add(problems, ProblemSeverity::Warning, "holder_blind", bot.id,
                bot.label + " can't see "
                    + (facts.path_points.empty() ? "the player spawn" : "the player spawn or any path point")
                    + " from where it holds (it looks within 120° of its yaw).");
    }
}

void check_timeline_issues(const ArenaFacts& facts, const MapProbe*, Problems& problems)
{
    for (const TimelineIssue& issue : facts.timeline_issues) {
        // An issue may name a bot or key that isn't among the facts. find_key accepts the null
        // bot, and the bare ids then stand in for the labels.
        const BotFact* bot = find_bot(facts, issue.bot_id);
        const KeyFact* key = find_key(bot, issue.key_id);
        const std::string bot_label = bot ? bot->label : issue.bot_id;
        const std::string key_label = key ? key->label : issue.key_id;
        // Only the kind "compile" is an error; other kinds are warnings. The kind also serves as
        // the problem's code.
        ProblemEntry& entry
            = add(problems, issue.kind == "compile" ? ProblemSeverity::Error : ProblemSeverity::Warning, issue.kind,
                  issue.bot_id, bot_label + " (" + key_label + "): " + issue.text + ".");
        entry.key_id = issue.key_id;
        // The place holds either a time to preview or a pair for a view to look from. Anything
        // else leaves the entry without an action.
        if (const auto* seconds = std::get_if<double>(&issue.place))
            entry.action = PreviewAt { *seconds };
        else if (const auto* at = std::get_if<std::pair<std::uint32_t, double>>(&issue.place))
            entry.action = LookFrom { at->first, at->second };
    }
}

void check_offsets(const ArenaFacts& facts, const MapProbe*, Problems& problems)
{
    for (const BotFact& bot : facts.bots) {
        // The small margin keeps a rounding difference from counting as too much. An offset of 30
        // where 12 fits is reported, and the action sets it to 12.
        if (bot.offset_state == OffsetState::FitsKnown && bot.fitting_offset + 0.000001 < bot.offset) {
            add(problems, ProblemSeverity::Warning, "offset_in_wall", bot.id,
                "Offset randomness can put " + bot.label + " in a wall: " + whole(bot.offset) + " u asked, "
                    + whole(bot.fitting_offset) + " u fits (the game uses " + whole(bot.fitting_offset) + ").")
                .action = SetOffset { bot.fitting_offset };
        } else if (bot.offset_state == OffsetState::Unchecked) {
            add(problems, ProblemSeverity::Note, "offset_unchecked", bot.id,
                bot.label + "'s offset (" + whole(bot.offset)
                    + " u) isn't checked against the map yet: the game applies no offset until the map is loaded "
                      "here and the editor works out what fits.");
        }
    }
}

void check_rules(const ArenaFacts& facts, const MapProbe*, Problems& problems)
{
    if (facts.win_is_kills && !facts.respawn_endless && !facts.bots.empty()) {
        // A missing or negative count becomes 0, which no number of bots falls short of, so no
        // problem is added.
        const double asked = facts.win_count ? std::max(0.0, std::round(*facts.win_count)) : 0.0;
        const std::size_t peak = peak_bots(facts.bots);
        // Bots that don't come back can each be killed once, so a peak of 3 can't meet a count of
        // 5.
        if (static_cast<double>(peak) < asked)
            add(problems, ProblemSeverity::Error, "unwinnable", std::nullopt,
                "The arena can't be won: it asks for " + whole(asked) + " kills and a run has " + std::to_string(peak)
                    + " bot" + plural(peak) + " (bots don't come back: Pacing → Respawn).");
    }
    if (facts.after_fail_to_checkpoint && facts.checkpoint_zones == 0)
        add(problems, ProblemSeverity::Warning, "no_checkpoint", std::nullopt,
            "After a fail the run goes back to the last checkpoint, but the arena has no checkpoint zone: it "
            "restarts.")
            .action = UseTool { "Checkpoint" };
    for (const PathFact& path : facts.paths)
        if (path.points < 2)
            add(problems, ProblemSeverity::Warning, "short_path", path.id,
                path.label + " has " + std::to_string(path.points) + " point" + plural(path.points)
                    + ": a path needs two or more.");
    // Only a note: a trigger that wakes nobody yet doesn't stop the arena, and its action leads to
    // the choice of bots.
    for (const WakeTrigger& trigger : facts.wake_triggers)
        if (!trigger.woken)
            add(problems, ProblemSeverity::Note, "wakes_nobody", trigger.id, trigger.label + " wakes no bot up yet.")
                .action = PickWakeBots { trigger.id };
}

void check_spray(const ArenaFacts& facts, const MapProbe*, Problems& problems)
{
    // Both warnings below matter only when a broken spray fails the run.
    if (std::find(facts.fail_whens.begin(), facts.fail_whens.end(), "SprayBroken") == facts.fail_whens.end())
        return;
    const std::size_t peak = peak_bots(facts.bots);
    if (peak > spray_limit)
        add(problems, ProblemSeverity::Warning, "spray_bots", std::nullopt,
            std::to_string(peak) + " bots in one spray: more than 3 is more than a spray transfer can kill.");
    static constexpr std::array<std::string_view, 16> no_spray { "weapon_awp", "weapon_ssg08", "weapon_deagle",
        "weapon_revolver", "weapon_glock", "weapon_usp_silencer", "weapon_hkp2000", "weapon_p250", "weapon_fiveseven",
        "weapon_tec9", "weapon_cz75a", "weapon_elite", "weapon_nova", "weapon_xm1014", "weapon_mag7",
        "weapon_sawedoff" };
    if (std::find(no_spray.begin(), no_spray.end(), facts.player_weapon) == no_spray.end())
        return;
    // The table may not know the weapon, and then its identifier from the arena is shown in place
    // of a name.
    const weapons::WeaponEntry* weapon = weapons::find_weapon(facts.player_weapon);
    add(problems, ProblemSeverity::Warning, "spray_weapon", std::nullopt,
            "The player's " + std::string(weapon ? weapon->name : std::string_view(facts.player_weapon))
                + " can't spray: the run fails at the first gap between shots.");
}

void real_path_problem(const ArenaFacts& facts, const MapProbe*, Problems& problems)
{
    auto bots = ::arena::json::array_field(document_of(facts), "Bots");
    for (const RealPath& path : facts.real_paths) {
        if (path.places.empty())
            continue;
        const RealPlace* worst = &path.places.front();
        double height = 0;
        for (const RealPlace& place : path.places) {
            // With >= the last of several equal gaps wins, and its time is the one shown and
            // previewed.
            if (place.gap >= worst->gap)
                worst = &place;
            // The height is the largest over all places, so it may come from another place than
            // the worst gap. NaN is left out before it can reach std::max.
            if (!std::isnan(place.height_gap))
                height = std::max(height, place.height_gap);
        }
        // The ids stand in for the names if the document no longer has the bot or the variant.
        std::string bot_name = path.bot_id;
        std::string variant_name = path.variant_id;
        for (std::size_t i = 0; i < bots.size(); ++i) {
            if (::arena::json::id_of(bots[i]) != path.bot_id)
                continue;
            // The index is the bot's position in the document's list and not among the reported
            // paths, so the loop must count every bot, including those it skips.
            bot_name = labels::describe_object(ObjectKind::Bot, bots[i], i);
            for (const Value& variant : ::arena::json::variants_of(bots[i]))
                if (::arena::json::id_of(variant) == path.variant_id)
                    variant_name = labels::variant_label(variant);
            break;
        }
        std::string more;
        // The worst place is already in the sentence, so only the others are counted: three places
        // add ", and in 2 more places".
        if (path.places.size() > 1) {
            const std::size_t n = path.places.size() - 1;
            more = ", and in " + std::to_string(n) + " more place" + plural(n);
        }
        char time[32];
        std::snprintf(time, sizeof time, "%.2f", worst->time);
        ProblemEntry& entry = add(problems, ProblemSeverity::Warning, "real_path", path.bot_id,
                                  "In game, " + bot_name + "'s " + variant_name + " parts from its plan by up to "
                                      + whole(worst->gap) + " u at " + time + " s"
                                      + (height > 16.0 ? ", " + whole(height) + " u in height" : "") + more + " ("
                                      + path.driver + " driver).");
        entry.key_id = path.variant_id;
        entry.action = PreviewAt { worst->time };
    }
}

// The wait between bots coming out, as the arena holds it: a range below 0 waits no time at all, one that runs
// backwards has no wait between its ends. The settings row writes neither; a document from elsewhere may.
void check_pacing_wait(const ArenaFacts& facts, const MapProbe*, Problems& problems)
{
    const Value* pacing = ::arena::json::field(document_of(facts), "Pacing");
    const Value* wait = pacing ? ::arena::json::field(*pacing, "Wait") : nullptr;
    const auto* pair = wait ? wait->get_if<base::json::Array>() : nullptr;
    // A missing or misshapen range ends the check silently here, as does one whose ends aren't
    // numbers below.
    if (!pair || pair->size() != 2)
        return;
    const auto low = ::arena::json::number_of((*pair)[0]);
    const auto high = ::arena::json::number_of((*pair)[1]);
    if (!low || !high)
        return;
    const std::string range = fmt::format("({} to {} s)", *low, *high);
    // Tested before the order of the ends, so a range such as -1 to -2 gets one warning and not
    // two.
    if (*low < 0 || *high < 0)
        add(problems, ProblemSeverity::Warning, "pacing_wait", std::nullopt,
            "The wait between bots " + range
                + " goes below 0: bots come out without waiting (Arena settings → Pacing → Wait).");
    else if (*low > *high)
        add(problems, ProblemSeverity::Warning, "pacing_wait", std::nullopt,
            "The wait between bots " + range
                + " runs backwards: its shortest is longer than its longest (Arena settings → Pacing → Wait).");
}

Problems run_checks(const ArenaFacts& facts, const MapProbe* probe, const OuterFamilies& outer)
{
    using Check = void (*)(const ArenaFacts&, const MapProbe*, Problems&);
    // The order of this table is the order of the findings within one level, because the sort at
    // the end is stable. A new check needs its place here and the array size raised.
    static constexpr std::array<Check, 18> arena_checks { check_spawn, check_spawns_used, check_time_limit,
        check_placements, check_references, check_win_and_recordings, check_fail_zones, check_slots,
        check_out_at_once, check_walls, check_swings, check_holders, check_timeline_issues, check_offsets,
        check_rules, check_spray, real_path_problem, check_pacing_wait };
    Problems problems;
    for (Check check : arena_checks)
        check(facts, probe, problems);
    // The outer checks are optional and run only if they are set. This one runs even when there is
    // no document.
    if (outer.after_arena_checks)
        outer.after_arena_checks(problems);
    // The checks from here on read the JSON itself, so they are skipped as a group when the
    // document is null.
    if (const Value& arena = document_of(facts); !arena.is_null()) {
        events_panel::check_events(arena, problems);
        if (outer.world)
            outer.world(arena, problems);
        props_panel::check_props(arena, problems);
        if (outer.solutions)
            outer.solutions(arena, problems);
        locks::check_locks(arena, problems);
        targets_panel::check_targets(arena, problems);
        check_bomb(arena, problems);
        // The texts come without a closing full stop, which is added here. They name no object, so
        // problem_marks passes over them.
        for (std::string& text : ::arena::validate::reach_problems(arena))
            add(problems, ProblemSeverity::Error, "reach", std::nullopt, std::move(text) + ".");
        for (std::string& text : ::arena::validate::range_problems(arena))
            add(problems, ProblemSeverity::Error, "range", std::nullopt, std::move(text) + ".");
        for (std::string& text : ::arena::validate::release_loop_problems(arena))
            add(problems, ProblemSeverity::Error, "release_loop", std::nullopt, std::move(text) + ".");
        // The editor keeps an id of any length it was given; the document's read refuses one past what an id holds.
        for (std::string& text : ::arena::validate::id_length_problems(arena))
            add(problems, ProblemSeverity::Error, "id", std::nullopt, std::move(text) + ".");
    }
    // Higher levels come first, and findings of equal level keep the order in which the checks
    // made them.
    std::stable_sort(problems.begin(), problems.end(),
                     [](const ProblemEntry& a, const ProblemEntry& b) { return a.level > b.level; });
    return problems;
}

ProblemMarks problem_marks(std::span<const ProblemEntry> problems)
{
    ProblemMarks marks;
    for (const ProblemEntry& entry : problems) {
        // A problem without an object has nothing to be marked on, and a note isn't serious enough
        // for a mark.
        if (!entry.object_id || entry.level == static_cast<std::uint8_t>(ProblemSeverity::Note))
            continue;
        // The key is the object together with on_key, so an object and the ends of its keys are
        // marked separately. try_emplace leaves an existing mark alone and the higher level is
        // then kept, so the list need not be sorted.
        auto [at, added] = marks.try_emplace({ *entry.object_id, entry.on_key }, entry.level);
        if (!added)
            at->second = std::max(at->second, entry.level);
    }
    return marks;
}

bool has_errors(std::span<const ProblemEntry> problems)
{
    // Looks through the whole list instead of only at its front, so it also works on problems that
    // haven't been sorted.
    return std::any_of(problems.begin(), problems.end(), [](const ProblemEntry& e) {
        return e.level == static_cast<std::uint8_t>(ProblemSeverity::Error);
    });
}

} // namespace editor::validate
