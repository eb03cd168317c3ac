/*
 * Checks an arena's target sets for contradictions and values out of range. The entry point
 * indexes the zones by id, tests the number of sets, then runs the check of a single set on each
 * with that index. Settings that break a rule are problems, while those that merely have no effect
 * or crowd the targets are warnings. An absent optional field passes its range test, and a default
 * stands in for it where two fields are compared.
 */
#include "arena-format/validate/target_sets.h"

#include "arena-format/props/models.h"

#include <fmt/format.h>

#include <cmath>
#include <string>
#include <unordered_map>

namespace {

using namespace arena;
using arena::targets::TargetSet;


// The finite test is there for infinity, which the comparison alone would let through.
bool is_positive(double value)
{
    return std::isfinite(value) && value > 0;
}

bool is_non_negative(double value)
{
    return std::isfinite(value) && value >= 0;
}

void check_set(
    const TargetSet& set, const std::unordered_map<std::string_view, const Zone*>& zones, validate::Findings& findings)
{
    std::string label = fmt::format("target set {}", set.id);
    auto problem = [&](std::string_view text) { findings.problem(fmt::format("{}: {}", label, text)); };
    auto warning = [&](std::string_view text) { findings.warning(fmt::format("{}: {}", label, text)); };
    // Holds the value as given, even when it is out of range; the grid test below allows for that.
    std::int32_t at_once = set.at_once.value_or(1);

    // Equal flags mean that both are given or neither is.
    if (set.zone.has_value() == set.grid.has_value())
        problem("needs exactly one of Zone and Grid");
    // Stays null for an unknown zone too, so the area test below adds no second text about it.
    const Zone* zone = nullptr;
    if (set.zone) {
        auto found = zones.find(*set.zone);
        if (found == zones.end())
            problem(fmt::format("unknown zone '{}'", *set.zone));
        else
            zone = found->second;
    }
    if (set.size && !is_positive(*set.size))
        problem("Size must be > 0");
    if (set.at_once && (*set.at_once < 1 || *set.at_once > targets::most_at_once))
        problem(fmt::format("AtOnce is 1-{}", targets::most_at_once));
    if (set.total && *set.total < 0)
        problem("Total can't be negative (0 = endless)");
    if (set.respawn && !is_non_negative(*set.respawn))
        problem("Respawn can't be negative");
    if (set.lifetime && !is_non_negative(*set.lifetime))
        problem("Lifetime can't be negative (0 = until hit)");
    if (set.height && (!std::isfinite(set.height->first) || !std::isfinite(set.height->second)))
        problem("Height must be numbers");
    if (set.height && set.grid)
        warning("Height is for zone targets; a grid's cells are at its Origin's height");
    if (set.color && !props::is_colour(*set.color))
        problem(fmt::format("Color is #RRGGBB (got '{}')", *set.color));
    if (set.move && (!is_positive(set.move->speed) || !is_positive(set.move->span)))
        problem("Move needs Speed > 0 and Span > 0");

    if (set.grid) {
        const targets::TargetGrid& grid = *set.grid;
        std::uint64_t cells = grid.cells();
        // at_once must be known to be positive before its cast: -1 would become a huge unsigned
        // number and be reported a second time. With 12 cells, AtOnce 12 passes and 13 is a
        // problem.
        if (grid.rows < 1 || grid.cols < 1 || cells > targets::most_grid_cells)
            problem(fmt::format("a grid needs Rows and Cols >= 1, at most {} cells", targets::most_grid_cells));
        else if (at_once > 0 && static_cast<std::uint64_t>(at_once) > cells)
            problem(fmt::format("AtOnce {} is more than the grid's {} cells", at_once, cells));
        // With neither field given, 32 is compared with 2 * 8 = 16 and passes; Spacing 15 at the
        // default Size warns. A single cell has no neighbour to overlap.
        if (grid.spacing && !is_positive(*grid.spacing))
            problem("Grid.Spacing must be > 0");
        else if (grid.spacing.value_or(32) < 2 * set.size.value_or(8) && cells >= 2)
            warning("neighbouring cells overlap (Spacing under twice Size)");
    }

    if (zone != nullptr && zone->shape == ZoneShape::Cylinder && !(zone->radius && *zone->radius > 0))
        problem(fmt::format("zone '{}' has no area to place targets in", *set.zone));
    std::int32_t total = set.total.value_or(0);
    // A Total of 0 is endless and left out. AtOnce 5 with Total 3 leaves two slots that never
    // fill.
    if (total > 0 && at_once > total)
        warning(fmt::format("AtOnce {} is more than Total {}; the extra slots never fill", at_once, total));
}

} // namespace

void arena::validate::check_target_sets(const Arena& arena, Findings& findings)
{
    if (!arena.targets)
        return;
    std::unordered_map<std::string_view, const Zone*> zones;
    if (arena.zones) {
        // emplace keeps the first zone of a repeated id. Keys and pointers refer into the arena,
        // so the map must not outlive it.
        for (const Zone& zone : *arena.zones)
            zones.emplace(zone.id, &zone);
    }
    if (arena.targets->size() > targets::most_target_sets)
        findings.problem(fmt::format(
            "Targets holds at most {} target sets (it has {})", targets::most_target_sets, arena.targets->size()));
    for (const targets::TargetSet& set : *arena.targets)
        check_set(set, zones, findings);
}
