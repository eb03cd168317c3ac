/*
 * Checks an arena's target sets and appends what it finds to the caller's list of problems,
 * leaving the arena itself unchanged. check_targets is the entry: it first checks the sets one by
 * one, then the win rule and the missed-target events, which need all the sets together, and last
 * the ranking. An error in one check does not stop the next, so a badly placed set still has its
 * members and grid looked at. The small readers at the top fix what an absent member means, so
 * that the checks agree on it. The win check relies on set_can_run to leave out sets that start
 * disabled and are never enabled.
 */
#include "tolvo-editor/document/target_checks.h"

#include "tolvo-editor/document/labels.h"
#include "tolvo-editor/document/member_reads.h"
#include "arena-format/props/models.h"
#include "arena-format/targets/target_set.h"
#include "arena-format/value/read_arena.h"
#include "arena-format/json/access.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>

namespace editor::targets_panel {

namespace {

using base::json::Value;
using validate::ProblemSeverity;
namespace json = ::arena::json;

// The arena format's own limits, which a run never goes beyond either.
constexpr std::int64_t most_at_once = ::arena::targets::most_at_once;
constexpr auto most_cells = static_cast<std::int64_t>(::arena::targets::most_grid_cells);

// Holds a reference to the caller's list, so the checks can take it as const and still append; the
// list must outlive it. A problem about the arena as a whole passes nullopt as its object.
struct Adder {
    std::vector<validate::ProblemEntry>& problems;
    void operator()(ProblemSeverity severity, std::string_view code, std::optional<std::string_view> object,
                    std::string message) const
    {
        problems.push_back(validate::problem_entry(severity, code, object, std::move(message)));
    }
};

// Names the set in messages: its own name brought onto one line, or "Targets t3" for a nameless
// set with the id t3.
std::string set_label(const Value& set)
{
    const std::string_view name = json::str_field(set, "Name");
    return name.empty() ? fmt::format("Targets {}", json::id_of(set)) : labels::one_line(name);
}

// Any string counts, even one that names no zone; whether the zone exists is a separate check in
// check_placement.
bool has_zone(const Value& set)
{
    const Value* zone = json::field(set, "Zone");
    return zone && zone->is<std::string>();
}

// An explicit null reads as no grid, so callers need only test the pointer.
const Value* grid_of(const Value& set)
{
    const Value* grid = json::field(set, "Grid");
    return grid && !grid->is_null() ? grid : nullptr;
}

// Returns the first zone whose Id is a string equal to id, or null. The pointer leads into the
// arena, so it is good only while the arena stays unchanged.
const Value* zone_named(const Value& arena, std::string_view id)
{
    for (const Value& zone : json::array_field(arena, "Zones")) {
        const Value* own = json::field(zone, "Id");
        if (const auto* text = own ? own->get_if<std::string>() : nullptr; text && *text == id)
            return &zone;
    }
    return nullptr;
}

// Without a readable count a set has one target up at a time and, by total_of, a total of 0, which
// means endless.
std::int64_t at_once_of(const Value& set) { return arena::integer_field(set, "AtOnce").value_or(1); }
std::int64_t total_of(const Value& set) { return arena::integer_field(set, "Total").value_or(0); }

void check_placement(const Value& arena, const Value& set, const std::string& label, std::string_view id,
                     const Adder& add)
{
    const bool zone = has_zone(set);
    const Value* grid = grid_of(set);
    // The two flags are equal exactly when the set has both a zone and a grid or neither, so one
    // comparison catches both mistakes.
    if (zone == (grid != nullptr))
        add(ProblemSeverity::Error, "target_where", id, fmt::format("{}: needs a zone or a grid (one of them)", label));
    if (zone) {
        const std::string_view zone_id = json::str_field(set, "Zone");
        const Value* found = zone_named(arena, zone_id);
        if (!found) {
            add(ProblemSeverity::Error, "target_zone", id, fmt::format("{}: zone {} isn't in the arena", label, zone_id));
        } else if (json::str_field(*found, "Shape") == "Cylinder") {
            // A missing radius is reported like one of 0 or less; the negated comparison also
            // catches NaN.
            const auto radius = json::number_field(*found, "Radius");
            if (!radius || !(*radius > 0))
                add(ProblemSeverity::Error, "target_zone", id,
                    fmt::format("{}: zone {} has no area to place targets in", label, zone_id));
        }
    }
}

// Checks the members that stand on their own. An absent one passes, since each test first asks
// whether there is a value; only a Move that is present must be complete.
void check_members(const Value& set, const std::string& label, std::string_view id, const Adder& add)
{
    if (auto size = json::number_field(set, "Size"); size && !(*size > 0))
        add(ProblemSeverity::Error, "target_size", id, fmt::format("{}: the size must be more than 0", label));
    if (auto at_once = arena::integer_field(set, "AtOnce"); at_once && (*at_once < 1 || *at_once > most_at_once))
        add(ProblemSeverity::Error, "target_at_once", id, fmt::format("{}: at once is 1 … {}", label, most_at_once));
    if (auto total = arena::integer_field(set, "Total"); total && *total < 0)
        add(ProblemSeverity::Error, "target_total", id,
            fmt::format("{}: the total can't be negative (0 = endless)", label));
    if (auto respawn = json::number_field(set, "Respawn"); respawn && *respawn < 0)
        add(ProblemSeverity::Error, "target_respawn", id,
            fmt::format("{}: the time to the next target can't be negative", label));
    if (auto lifetime = json::number_field(set, "Lifetime"); lifetime && *lifetime < 0)
        add(ProblemSeverity::Error, "target_lifetime", id,
            fmt::format("{}: the time up can't be negative (0 = until hit)", label));
    if (arena::has_member(set, "Height") && grid_of(set))
        add(ProblemSeverity::Warning, "target_height", id,
            fmt::format("{}: Height is for zone targets; a grid's cells are at its origin's height", label));
    if (const Value* colour = json::field(set, "Color")) {
        const auto* text = colour->get_if<std::string>();
        if (text && !::arena::props::is_colour(*text))
            add(ProblemSeverity::Error, "target_color", id,
                fmt::format("{}: the colour is #RRGGBB (got {})", label, *text));
    }
    // A null Move means no swing. Otherwise both numbers are required, so a speed of 3 without a
    // span is an error.
    if (const Value* move = json::field(set, "Move"); move && !move->is_null()) {
        const auto speed = json::number_field(*move, "Speed");
        const auto span = json::number_field(*move, "Span");
        if (!speed || !(*speed > 0) || !span || !(*span > 0))
            add(ProblemSeverity::Error, "target_move", id,
                fmt::format("{}: a swing needs a speed and a span above 0", label));
    }
}

void check_grid(const Value& set, const std::string& label, std::string_view id, const Adder& add)
{
    const Value* grid = grid_of(set);
    if (!grid)
        return;
    // Absent counts become 0 and so fail the test for 1 or more below, which spares a separate
    // message for missing members.
    const std::int64_t rows = arena::integer_field(*grid, "Rows").value_or(0);
    const std::int64_t cols = arena::integer_field(*grid, "Cols").value_or(0);
    // Both factors are clamped before multiplying and compared in floating point, so that huge counts cannot
    // overflow the product.
    const double cells = static_cast<double>(std::max<std::int64_t>(rows, 0)) * static_cast<double>(std::max<std::int64_t>(cols, 0));
    const std::int64_t at_once = at_once_of(set);
    // The count of targets at once is compared only with a grid of valid size, so a bad grid gives
    // one error here and not two. A grid of 3 by 4 has 12 cells: 12 at once passes, 13 is an
    // error.
    if (rows < 1 || cols < 1 || cells > most_cells)
        add(ProblemSeverity::Error, "target_grid", id,
            fmt::format("{}: a grid needs rows and columns of 1 or more, at most {} cells", label, most_cells));
    else if (static_cast<double>(at_once) > cells)
        add(ProblemSeverity::Error, "target_grid", id,
            fmt::format("{}: {} at once is more than the grid's {} cells", label, at_once,
                        static_cast<std::int64_t>(cells)));
    const Value* origin = json::field(*grid, "Origin");
    if (!origin || !json::read_xyz(*origin))
        add(ProblemSeverity::Error, "target_grid", id, fmt::format("{}: the grid needs an origin", label));
    const auto spacing = json::number_field(*grid, "Spacing");
    // Returns after a gap of 0 or less, because any positive size would otherwise also bring the
    // overlap warning for the same mistake.
    if (spacing && !(*spacing > 0)) {
        add(ProblemSeverity::Error, "target_grid", id, fmt::format("{}: the grid's gap must be more than 0", label));
        return;
    }
    const auto size = json::number_field(set, "Size");
    // Without a size the doubled value is 16, and without a spacing the gap is 32, so a grid that
    // gives neither passes. With the default gap, a size of 16 gives 32 and still passes, while 20
    // gives 40 and warns. A single cell has no neighbour, hence the test for two cells or more.
    const double twice_size = size ? 2 * *size : 16;
    if (twice_size > spacing.value_or(32) && cells >= 2)
        add(ProblemSeverity::Warning, "target_overlap", id,
            fmt::format("{}: neighbouring cells overlap (the gap is under twice the size)", label));
}

void check_set(const Value& arena, const Value& set, const Adder& add)
{
    const std::string label = set_label(set);
    const std::string_view id = json::id_of(set);
    check_placement(arena, set, label, id, add);
    check_members(set, label, id, add);
    check_grid(set, label, id, add);
    const std::int64_t at_once = at_once_of(set);
    const std::int64_t total = total_of(set);
    // A total of 0 is endless and can fill any number of slots, so it is left out. With 5 at once
    // and 3 in all, two slots stay empty.
    if (total > 0 && at_once > total)
        add(ProblemSeverity::Warning, "target_at_once", id,
            fmt::format("{}: {} at once is more than the {} in all; the extra slots never fill", label, at_once, total));
}

void check_win(const Value& arena, std::span<const Value> sets, const Adder& add)
{
    const Value* win = json::lookup_path(arena, "Rules.Win");
    if (!win || json::str_field(*win, "When") != "TargetsHit")
        return;
    const auto n = json::number_field(*win, "N");
    // A bad number does not end the check, so problems with the sets are still reported; only a
    // missing number stops it later, before the sum that needs one.
    if (!n || *n < 1 || *n != std::floor(*n))
        add(ProblemSeverity::Error, "targets_win", std::nullopt,
            "Win “targets hit” needs a number of hits, a whole number of 1 or more");
    // A win without a list of its own counts every set; one with a list counts the sets it names.
    const auto named_ids = json::win_target_ids(arena);
    // A list that is present but empty names no set and is an error, unlike an absent list, which
    // counts them all.
    if (sets.empty() || (named_ids && named_ids->empty())) {
        add(ProblemSeverity::Error, "targets_win", std::nullopt, "Win “targets hit” needs target sets (Targets)");
        return;
    }
    // Left empty when the win has no list, which the sum below reads as every set counting.
    std::optional<std::unordered_set<std::string_view>> named;
    if (named_ids) {
        named.emplace();
        std::unordered_set<std::string_view> held;
        for (const Value& set : sets)
            held.insert(json::id_of(set));
        // Testing the insertion first means that an unknown id listed twice is reported once.
        for (std::string_view id : *named_ids)
            if (named->insert(id).second && !held.contains(id))
                add(ProblemSeverity::Error, "targets_win", std::nullopt,
                    fmt::format("Win “targets hit”: target set {} isn't in the arena", id));
    }
    if (!n)
        return;
    // read points into typed, which must therefore stay alive through the loop. If the arena
    // cannot be read, read is null and sets that start disabled are not counted.
    const auto typed = ::arena::value::read_arena(arena);
    const ::arena::Arena* read = typed ? &*typed : nullptr;
    // Adds up the totals of the counted sets that can run. With totals of 10 and 5, a win at 15
    // hits passes and one at 20 is an error; a single endless set among them ends the check
    // without a problem.
    double sum = 0;
    for (const Value& set : sets) {
        if (named && !named->contains(json::id_of(set)))
            continue;
        if (!set_can_run(read, set))
            continue;
        const std::int64_t total = total_of(set);
        if (total <= 0)
            return; // an endless set reaches any count
        sum += static_cast<double>(total);
    }
    if (*n > sum)
        add(ProblemSeverity::Error, "targets_win", std::nullopt,
            fmt::format("Win “{} targets hit” can't be reached: the sets that can run hold {} targets in all", *n,
                        static_cast<std::int64_t>(sum)));
}

// Warns of events that wait for a target to time out when none of the sets they watch has a
// lifetime above 0.
void check_missed_events(const Value& arena, std::span<const Value> sets, const Adder& add)
{
    const auto events = json::array_field(arena, "Events");
    for (std::size_t i = 0; i < events.size(); ++i) {
        const Value* when = json::field(events[i], "When");
        if (!when || json::str_field(*when, "Event") != "TargetMissed")
            continue;
        const Value* target_member = json::field(*when, "Target");
        // Without a Target string the event watches every set, and one set with a lifetime is
        // enough for it to fire.
        const auto* target = target_member ? target_member->get_if<std::string>() : nullptr;
        bool matched = false;
        bool times_out = false;
        for (const Value& set : sets) {
            if (target && json::id_of(set) != *target)
                continue;
            matched = true;
            if (auto lifetime = json::number_field(set, "Lifetime"); lifetime && *lifetime > 0)
                times_out = true;
        }
        // When nothing matched, because the id is unknown or there are no sets, this check stays
        // silent; the warning is only about sets that exist but never time out.
        if (!matched || times_out)
            continue;
        const std::string_view event_id = json::id_of(events[i]);
        // An event without an id is named by its position counted from 0, so the third is "#2".
        const std::string label = event_id.empty() ? fmt::format("#{}", i) : std::string(event_id);
        add(ProblemSeverity::Warning, "target_missed_never", label,
            fmt::format("event {}: “a target times out” never fires: {} has no time up", label,
                        target ? std::string_view(*target) : std::string_view("no target set")));
    }
}

} // namespace

// Tells whether a set can ever be active. It can unless Enabled is exactly false; a disabled set
// needs some event with an Enable action naming its id. Whether that event ever fires is not
// looked at. A null typed means the events are unknown, and a disabled set then counts as one that
// cannot run.
bool set_can_run(const ::arena::Arena* typed, const Value& set)
{
    const Value* enabled = json::field(set, "Enabled");
    const auto* flag = enabled ? enabled->get_if<bool>() : nullptr;
    if (!flag || *flag)
        return true;
    if (!typed || !typed->events)
        return false;
    const std::string_view id = json::id_of(set);
    for (const ::arena::EventRow& event : *typed->events)
        for (const ::arena::EventAction& action : event.actions)
            if (action.kind == ::arena::ActionKind::Enable && action.json.enable && *action.json.enable == id)
                return true;
    return false;
}

void check_targets(const Value& arena, std::vector<validate::ProblemEntry>& problems)
{
    const Adder add{problems};
    const auto sets = json::array_field(arena, "Targets");
    for (const Value& set : sets)
        check_set(arena, set, add);
    check_win(arena, sets, add);
    check_missed_events(arena, sets, add);
    const Value* ranking = json::field(arena, "Ranking");
    const std::string_view ranked = ranking ? json::str_field(*ranking, "Ranked") : std::string_view();
    // An arena with no target sets gets no warning here, and a single bot is enough to silence it.
    if ((ranked == "aim" || ranked == "awp") && !sets.empty() && json::array_field(arena, "Bots").empty())
        add(ProblemSeverity::Warning, "targets_no_elo", std::nullopt,
            fmt::format("Ranked {} without bots: ranks by hits per second; no Elo", ranked));
}

} // namespace editor::targets_panel
