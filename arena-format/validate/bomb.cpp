#include "arena-format/validate/bomb.h"

#include "arena-format/net/decimal_text.h"
#include "arena-format/validate/shared_checks.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace {

using namespace arena;

constexpr double default_timer = 40;
constexpr double shortest_timer = 10;
constexpr double longest_timer = 90;

struct Range {
    double low;
    double high;
    bool holds(double value) const { return value >= low && value <= high; }
};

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

constexpr MapSites site_boxes[] = {
    { "de_mirage", { { -616, -264 }, { -2328, -1972 }, { -244, -28 } },
        { { -2216, -1880 }, { 72, 440 }, { -223, -15 } } },
};

bool wins_by_defusing(const Arena& arena)
{
    return arena.rules && arena.rules->win && arena.rules->win->when == WinWhen::Defused;
}

bool is_bomb_event(EventKind kind)
{
    return kind == EventKind::BombPlanted || kind == EventKind::DefuseStarted || kind == EventKind::DefuseAborted
        || kind == EventKind::Defused || kind == EventKind::Exploded;
}

void check_without_bomb(const Arena& arena, validate::Findings& findings)
{
    if (wins_by_defusing(arena))
        findings.problem("Rules.Win Defused needs a Bomb");
    if (arena.rules && arena.rules->fail) {
        const auto& fail = *arena.rules->fail;
        if (std::find(fail.begin(), fail.end(), FailRule::Exploded) != fail.end())
            findings.problem("Rules.Fail Exploded needs a Bomb");
    }
    if (!findings.collects_warnings() || !arena.events)
        return;
    for (const EventRow& row : *arena.events) {
        if (is_bomb_event(row.when.event))
            findings.warning(fmt::format(
                "event {}: {} never fires: the arena has no Bomb", row.id.value_or("row"), enum_name(row.when.event)));
    }
}

} // namespace

void arena::validate::check_bomb(const Arena& arena, Findings& findings)
{
    if (!arena.bomb) {
        check_without_bomb(arena, findings);
        return;
    }
    const Bomb& bomb = *arena.bomb;
    const Bot* planter = nullptr;
    if (bomb.planter) {
        if (arena.bots) {
            auto found = std::find_if(
                arena.bots->begin(), arena.bots->end(), [&](const Bot& bot) { return bot.id == *bomb.planter; });
            if (found != arena.bots->end())
                planter = &*found;
        }
        if (planter == nullptr)
            findings.problem(fmt::format(
                "Bomb: Planter '{}' is not a bot of the arena (leave it out to spawn the bomb)", *bomb.planter));
    }
    if (!wins_by_defusing(arena))
        findings.problem("Bomb: the arena's Rules.Win must be Defused");
    if (!arena.player || arena.player->team != Team::CT)
        findings.problem("Bomb: the player must be CT (Player.Team: CT)");
    double timer = bomb.timer.value_or(default_timer);
    if (!(timer >= shortest_timer && timer <= longest_timer))
        findings.problem(fmt::format("Bomb: Timer is {} \u2026 {} s (mp_c4timer)", net::decimal_text(shortest_timer, 0),
            net::decimal_text(longest_timer, 0)));
    if (bomb.plant_at && (*bomb.plant_at < 0 || !std::isfinite(*bomb.plant_at)))
        findings.problem("Bomb: PlantAt can't be negative");
    if (!std::isfinite(bomb.at.x) || !std::isfinite(bomb.at.y) || !std::isfinite(bomb.at.z))
        findings.problem("Bomb: At must be a point");

    if (!findings.collects_warnings())
        return;
    if (planter != nullptr && planter->enabled == false && !validate::is_enabled_by_an_event(arena, planter->id))
        findings.warning(
            fmt::format("Bomb: the planter {} is disabled and no event enables it: nothing is planted", planter->id));
    if (planter != nullptr && planter->release && planter->release->when == ReleaseWhen::Event)
        findings.warning(fmt::format(
            "Bomb: the planter {} is released by events: it plants at PlantAt whatever releases it", planter->id));
    if (arena.rules
        && (arena.rules->after_fail == AfterFail::Checkpoint || arena.rules->after_fail == AfterFail::Continue))
        findings.warning("Bomb: a round end ends the run, so after the plant a death ends it whatever AfterFail says");
    if (arena.rules && arena.rules->time_limit && *arena.rules->time_limit > 0
        && *arena.rules->time_limit < timer + bomb.plant_at.value_or(0))
        findings.warning(fmt::format("Bomb: the time limit ({} s) ends the run before the bomb can explode",
            net::decimal_text(*arena.rules->time_limit, 1)));
    for (const MapSites& sites : site_boxes) {
        if (sites.map != arena.map)
            continue;
        const SiteBox& box = bomb.site == BombSite::A ? sites.a : sites.b;
        if (!box.holds(bomb.at))
            findings.warning(fmt::format("Bomb: At is outside site {} of {} (no damage outside a site{})",
                enum_name(bomb.site), arena.map, bomb.planter ? "; the planter can't plant there" : ""));
    }
}
