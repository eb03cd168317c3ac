/*
 * Judges an arena's bomb in two stages: reading, then ruling. The two bomb_facts overloads reduce
 * a typed arena or a JSON one to a plain BombFacts, and bomb_findings looks at nothing but those
 * facts, so a rule is written once. When there is no bomb, both readers stop before the bomb's own
 * members and bomb_findings hands over to without_bomb, which reports the members that count on
 * one. check_bomb runs both stages for a typed arena and passes the results to Findings. A new
 * rule needs its fact filled in by both readers.
 */
#include "arena-format/validate/bomb.h"

#include "arena-format/net/decimal_text.h"
#include "arena-format/json/access.h"
#include "arena-format/validate/shared_checks.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string_view>

namespace {

using namespace arena;

// Stands in for a missing Timer, both in the range check and in the sum held against the time
// limit.
constexpr double default_timer = 40;
constexpr double shortest_timer = 10;
constexpr double longest_timer = 90;

// Both ends belong to the range. NaN fails both comparisons, so it is never held.
struct Range {
    double low;
    double high;
    bool holds(double value) const { return value >= low && value <= high; }
};

// A point is inside only when all three of its coordinates are in their ranges.
struct SiteBox {
    Range x;
    Range y;
    Range z;
    bool holds(const V3& point) const { return x.holds(point.x) && y.holds(point.y) && z.holds(point.z); }
};

struct MapSites {
    std::string_view map;
    SiteBox a;
    SiteBox b;
};

// A map that isn't listed here gets no Site finding at all. Each pair is low, then high: swapped
// ends would hold no point, and the warning would then appear for any At on that site.
constexpr MapSites site_boxes[] = {
    { "de_mirage", { { -616, -264 }, { -2328, -1972 }, { -244, -28 } },
        { { -2216, -1880 }, { 72, 440 }, { -223, -15 } } },
};

// Serves the typed reader. The kinds here and in the overload for names below must stay the same,
// or the two readers would collect different rows from the same arena.
bool is_bomb_event(EventKind kind)
{
    return kind == EventKind::BombPlanted || kind == EventKind::DefuseStarted || kind == EventKind::DefuseAborted
        || kind == EventKind::Defused || kind == EventKind::Exploded;
}

// Compares with enum_name of each kind, so the spelling it accepts is exactly the one the typed
// reader puts into its facts.
bool is_bomb_event(std::string_view name)
{
    for (EventKind kind : { EventKind::BombPlanted, EventKind::DefuseStarted, EventKind::DefuseAborted,
             EventKind::Defused, EventKind::Exploded })
        if (name == enum_name(kind))
            return true;
    return false;
}

// Gives none both for a path that leads nowhere and for a value that isn't a string. The view
// points into the JSON value's own string, so it holds only while that value lives unchanged; what
// goes into the facts is copied to a std::string.
std::optional<std::string_view> text_at(const base::json::Value& value, std::string_view path)
{
    const base::json::Value* found = json::lookup_path(value, path);
    const auto* text = found ? found->get_if<std::string>() : nullptr;
    return text ? std::optional<std::string_view>(*text) : std::nullopt;
}

// How a finding names an event row.
std::string row_name(const validate::BombFacts::EventRow& row, validate::BombWording wording)
{
    // With the Id "e1" both wordings say e1. Without one, the fourth row is "#3" for the editor
    // and plain "row" for the format.
    if (row.id)
        return *row.id;
    return wording == validate::BombWording::Editor ? fmt::format("#{}", row.position) : std::string("row");
}

// A Win or Fail that waits for a missing bomb is a problem, as the run's outcome hangs on it; an
// event row that waits for one is only a warning.
void without_bomb(const validate::BombFacts& facts, bool warnings, validate::BombWording wording,
    std::vector<validate::BombFinding>& out)
{
    using validate::BombRule;
    const bool editor = wording == validate::BombWording::Editor;
    if (facts.win_defused)
        out.push_back({ BombRule::NoBombWin, false,
            editor ? "Win \u201cthey defuse the bomb\u201d needs a Bomb" : "Rules.Win Defused needs a Bomb" });
    if (facts.fail_exploded)
        out.push_back({ BombRule::NoBombFail, false,
            editor ? "Fail \u201cthe bomb explodes\u201d needs a Bomb" : "Rules.Fail Exploded needs a Bomb" });
    if (!warnings)
        return;
    for (const auto& row : facts.bomb_events)
        out.push_back({ BombRule::NoBombEvent, true,
            fmt::format("event {}: {} never fires: the arena has no Bomb", row_name(row, wording), row.event) });
}

} // namespace

// Each optional is tested before it is read, so an arena without Rules, Events, Player or Bots
// leaves the matching facts at their defaults.
arena::validate::BombFacts arena::validate::bomb_facts(const Arena& arena)
{
    BombFacts facts;
    facts.has_bomb = arena.bomb.has_value();
    facts.win_defused = arena.rules && arena.rules->win && arena.rules->win->when == WinWhen::Defused;
    if (arena.rules && arena.rules->fail) {
        const auto& fail = *arena.rules->fail;
        facts.fail_exploded = std::find(fail.begin(), fail.end(), FailRule::Exploded) != fail.end();
    }
    if (arena.events)
        for (std::size_t position = 0; position < arena.events->size(); ++position) {
            const EventRow& row = (*arena.events)[position];
            if (is_bomb_event(row.when.event))
                facts.bomb_events.push_back({ row.id, position, std::string(enum_name(row.when.event)) });
        }
    // Without a Player this is false, which bomb_findings reports just like the wrong team.
    facts.player_ct = arena.player && arena.player->team == Team::CT;
    facts.after_fail_ends = arena.rules
        && (arena.rules->after_fail == AfterFail::Checkpoint || arena.rules->after_fail == AfterFail::Continue);
    facts.time_limit = arena.rules ? arena.rules->time_limit : std::nullopt;
    facts.map = arena.map;
    // without_bomb needs the win, the fail and the event rows, so those must be read before this
    // exit.
    if (!arena.bomb)
        return facts;
    const Bomb& bomb = *arena.bomb;
    if (bomb.planter) {
        BombFacts::Planter planter { *bomb.planter };
        if (arena.bots) {
            // The first bot with the Id is taken, as in the JSON reader, whose loop stops at its
            // first match.
            auto found = std::find_if(
                arena.bots->begin(), arena.bots->end(), [&](const Bot& bot) { return bot.id == *bomb.planter; });
            if (found != arena.bots->end()) {
                planter.found = true;
                planter.disabled = found->enabled == false;
                planter.enabled_by_event = is_enabled_by_an_event(arena, found->id);
                planter.released_by_events = found->release && found->release->when == ReleaseWhen::Event;
            }
        }
        facts.planter = std::move(planter);
    }
    facts.timer = bomb.timer;
    facts.plant_at = bomb.plant_at;
    facts.at = bomb.at;
    facts.site = bomb.site;
    return facts;
}

// The comparisons of text_at with a name rely on an empty optional being unequal to any string: a
// missing member and an unknown text both give false.
arena::validate::BombFacts arena::validate::bomb_facts(const base::json::Value& arena)
{
    BombFacts facts;
    const base::json::Value* bomb = json::field(arena, "Bomb");
    // has_bomb implies that the pointer is set, which is why bomb can be dereferenced freely after
    // the exit for no bomb below.
    facts.has_bomb = bomb && bomb->is<base::json::Object>();
    facts.win_defused = text_at(arena, "Rules.Win.When") == enum_name(WinWhen::Defused);
    for (const base::json::Value& rule : json::array_at_path(arena, "Rules.Fail"))
        if (const auto* text = rule.get_if<std::string>(); text && *text == enum_name(FailRule::Exploded))
            facts.fail_exploded = true;
    const auto rows = json::array_field(arena, "Events");
    for (std::size_t position = 0; position < rows.size(); ++position) {
        const base::json::Value& row = rows[position];
        const std::optional<std::string_view> event = text_at(row, "When.Event");
        if (!event || !is_bomb_event(*event))
            continue;
        // An Id being typed (still empty) names no row yet.
        const std::optional<std::string_view> id = text_at(row, "Id");
        facts.bomb_events.push_back({ id && !id->empty() ? std::optional<std::string>(*id) : std::nullopt, position,
            std::string(*event) });
    }
    facts.player_ct = text_at(arena, "Player.Team") == enum_name(Team::CT);
    const std::optional<std::string_view> after_fail = text_at(arena, "Rules.AfterFail");
    // Only a restart starts the round again: any other text (one being typed too) leaves the round end to end it.
    facts.after_fail_ends = after_fail && *after_fail != enum_name(AfterFail::Restart);
    if (const base::json::Value* rules = json::field(arena, "Rules"))
        facts.time_limit = json::number_field(*rules, "TimeLimit");
    facts.map = std::string(json::str_field(arena, "Map"));
    if (!facts.has_bomb)
        return facts;
    // A null Planter counts as left out. Any other value makes a planter, which stays not found
    // unless a bot's Id equals the text read here.
    if (const base::json::Value* planter = json::field(*bomb, "Planter"); planter && !planter->is_null()) {
        BombFacts::Planter read { std::string(json::str_field(*bomb, "Planter")) };
        for (const base::json::Value& bot : json::array_field(arena, "Bots")) {
            if (text_at(bot, "Id") != read.id)
                continue;
            read.found = true;
            const base::json::Value* enabled = json::field(bot, "Enabled");
            // Only a literal false disables the bot: a missing Enabled, or one of another type,
            // leaves it enabled.
            read.disabled = enabled && enabled->is<bool>() && !*enabled->get_if<bool>();
            read.released_by_events = text_at(bot, "Release.When") == enum_name(ReleaseWhen::Event);
            break;
        }
        // Every action of every row is searched, whatever event the row waits for.
        for (const base::json::Value& row : json::array_field(arena, "Events"))
            for (const base::json::Value& action : json::array_field(row, "Do"))
                if (text_at(action, "Enable") == read.id)
                    read.enabled_by_event = true;
        facts.planter = std::move(read);
    }
    facts.timer = json::number_field(*bomb, "Timer");
    facts.plant_at = json::number_field(*bomb, "PlantAt");
    facts.at = json::xyz_field(*bomb, "At");
    // A bomb without a Site (or with one the maps don't know) lies in no box: it is judged against none.
    const std::optional<std::string_view> site = text_at(*bomb, "Site");
    if (site == enum_name(BombSite::A))
        facts.site = BombSite::A;
    else if (site == enum_name(BombSite::B))
        facts.site = BombSite::B;
    return facts;
}

std::vector<arena::validate::BombFinding> arena::validate::bomb_findings(
    const BombFacts& facts, bool warnings, BombWording wording)
{
    std::vector<BombFinding> out;
    // With no bomb, none of the rules below is judged: the facts they read were left at their
    // defaults and would give misleading findings.
    if (!facts.has_bomb) {
        without_bomb(facts, warnings, wording, out);
        return out;
    }
    const bool editor = wording == BombWording::Editor;
    const auto problem = [&](BombRule rule, std::string text) { out.push_back({ rule, false, std::move(text) }); };
    const auto warning = [&](BombRule rule, std::string text) { out.push_back({ rule, true, std::move(text) }); };
    if (facts.planter && !facts.planter->found)
        problem(BombRule::Planter,
            fmt::format("Bomb: Planter '{}' is not a bot of the arena (leave it out to spawn the bomb)",
                facts.planter->id));
    if (!facts.win_defused)
        problem(BombRule::Win,
            editor ? "Bomb: the arena's win must be \u201cthey defuse the bomb\u201d (Defused)"
                   : "Bomb: the arena's Rules.Win must be Defused");
    if (!facts.player_ct)
        problem(BombRule::Team, "Bomb: the player must be CT (Player.Team: CT)");
    const double timer = facts.timer.value_or(default_timer);
    // Written as a negated range so that NaN is a problem too. 10 and 90 pass, 9.9 and 91 don't.
    if (!(timer >= shortest_timer && timer <= longest_timer))
        problem(BombRule::Timer, fmt::format("Bomb: Timer is {} \u2026 {} s (mp_c4timer)",
                                     net::decimal_text(shortest_timer, 0), net::decimal_text(longest_timer, 0)));
    // A missing PlantAt passes. The isfinite test is needed beside the sign test because NaN and
    // positive infinity aren't below 0.
    if (facts.plant_at && (*facts.plant_at < 0 || !std::isfinite(*facts.plant_at)))
        problem(BombRule::PlantAt, "Bomb: PlantAt can't be negative");
    // Kept for the site check at the end, which dereferences At and so may only run when this is
    // true.
    const bool at_is_point
        = facts.at && std::isfinite(facts.at->x) && std::isfinite(facts.at->y) && std::isfinite(facts.at->z);
    if (!at_is_point)
        problem(BombRule::At, "Bomb: At must be a point");

    if (!warnings)
        return out;
    // A planter that wasn't found already has its problem, so it gets neither of the two planter
    // warnings.
    if (facts.planter && facts.planter->found && facts.planter->disabled && !facts.planter->enabled_by_event)
        warning(BombRule::DisabledPlanter, fmt::format("Bomb: the planter {} is disabled and no event enables it: "
                                                       "nothing is planted",
                                               facts.planter->id));
    if (facts.planter && facts.planter->found && facts.planter->released_by_events)
        warning(BombRule::EventPlanter,
            fmt::format("Bomb: the planter {} is released by events: it plants at PlantAt whatever releases it",
                facts.planter->id));
    if (facts.after_fail_ends)
        warning(BombRule::AfterFail,
            "Bomb: a round end ends the run, so after the plant a death ends it whatever AfterFail says");
    // A limit of 0 or less gets no warning. With no Timer and a PlantAt of 10 the sum is 40 + 10 =
    // 50: a limit of 45 warns, one of 50 doesn't. A missing PlantAt adds 0.
    if (facts.time_limit && *facts.time_limit > 0 && *facts.time_limit < timer + facts.plant_at.value_or(0))
        warning(BombRule::TimeLimit, fmt::format("Bomb: the time limit ({} s) ends the run before the bomb can explode",
            // The editor shows the limit as typed (its shortest form that reads back the same), the format
            // to a tenth.
            editor ? fmt::format("{}", *facts.time_limit) : net::decimal_text(*facts.time_limit, 1)));
    // A site is judged only around a point: an At that isn't one has its own problem above.
    if (!at_is_point || !facts.site)
        return out;
    // On de_mirage an At of -400, -2100, -180 lies in the box of site A. With Site A nothing is
    // said; with Site B it warns, since -400 is outside -2216 to -1880.
    for (const MapSites& sites : site_boxes) {
        if (sites.map != facts.map)
            continue;
        const SiteBox& box = *facts.site == BombSite::A ? sites.a : sites.b;
        if (!box.holds(*facts.at))
            warning(BombRule::Site, fmt::format("Bomb: At is outside site {} of {} (no damage outside a site{})",
                enum_name(*facts.site), facts.map, facts.planter ? "; the planter can't plant there" : ""));
    }
    return out;
}

void arena::validate::check_bomb(const Arena& arena, Findings& findings)
{
    // The findings own their texts, so they can be moved out here, and it doesn't matter that the
    // temporary facts are gone once the loop starts.
    for (BombFinding& finding : bomb_findings(bomb_facts(arena), findings.collects_warnings())) {
        if (finding.warning)
            findings.warning(std::move(finding.text));
        else
            findings.problem(std::move(finding.text));
    }
}
