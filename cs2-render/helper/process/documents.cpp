/*
 * Turns a job's document text into a checked arena or the first reason to refuse it, and puts
 * those reasons into words. The text is read twice: once into the typed arena, which gives names,
 * counts and durations, and once as raw JSON, whose numbers are walked with their paths so that a
 * refusal can name the exact spot. The walk also gathers points for the map test, and positions
 * computed from the arena join them before it. The checks run in a fixed order and stop at the
 * first failure; no state is kept between calls.
 */
#include "cs2-render/helper/process/documents.h"

#include "base/overloaded.h"

#include "arena-format/document.h"

#include "base/json/parse.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

using namespace render::helper;
using base::json::RawKind;
using base::json::RawValue;

constexpr std::size_t max_bots = 64;
constexpr std::uint64_t max_target_cells = 1024;
constexpr double max_seconds = 120;
constexpr double number_limit = 1000000000;
constexpr double map_margin = 4096;

bool is_name_char(char c)
{
    return (c >= '0' && c <= '9') || c == '_' || (c >= 'a' && c <= 'z');
}

// Refuses empty text. Capital letters, dots and slashes fail too, so an accepted name is a single
// path component with no parent step.
bool is_name(std::string_view text, std::size_t max)
{
    return !text.empty() && text.size() <= max && std::all_of(text.begin(), text.end(), is_name_char);
}

// "agents/models/<folder>/<file>.vmdl"
bool is_agent_path(std::string_view path)
{
    constexpr std::string_view head = "agents/models/", tail = ".vmdl";
    if (!path.starts_with(head) || !path.ends_with(tail))
        return false;
    // The subtraction cannot wrap: the head has no dot and the tail starts with one, so the two
    // cannot overlap and a matching path has at least 14 + 5 characters.
    std::string_view middle = path.substr(head.size(), path.size() - head.size() - tail.size());
    const auto slash = middle.find('/');
    if (slash == std::string_view::npos)
        return false;
    // Passing the middle's own size as the limit leaves the length unbounded here. A second slash
    // falls into the file part and fails there, so exactly one folder level gets through: "a/b"
    // passes, "a/b/c" and "/b" do not.
    return is_name(middle.substr(0, slash), middle.size()) && is_name(middle.substr(slash + 1), middle.size());
}

std::optional<double> limit_of(std::string_view key)
{
    static constexpr std::pair<std::string_view, double> limits[] = {
        {"Size", 256},   {"Spacing", 1024},     {"Radius", 4096},
        {"Height", 4096}, {"StandRadius", 4096}, {"EyeHeight", 128},
    };
    for (const auto& [name, limit] : limits)
        if (name == key)
            return limit;
    return std::nullopt;
}

struct NamedPoint {
    std::string name;
    double x = 0, y = 0, z = 0;
    // False for a vector such as a velocity, which must be finite but is not tested against the
    // map's box.
    bool position = true;
};

double number_of(const RawValue& value)
{
    // The copy gives strtod the terminating zero it needs. Text beyond the range of a double, such
    // as 1e999, comes back as infinity, which walk refuses.
    return std::strtod(std::string(value.number_text()).c_str(), nullptr);
}

// Depth first, members in document order; the first refused number ends the walk.
std::optional<Refusal> walk(const RawValue& value, const std::string& path, std::string_view key,
                            std::vector<NamedPoint>& points)
{
    switch (value.kind()) {
    case RawKind::number: {
        if (key == "Seed")
            return std::nullopt;
        const double n = number_of(value);
        // Exactly 1000000000 is already refused here, while the key limits below let the limit
        // itself pass: a Radius of 4096 goes through, 4096.5 or -5000 does not.
        if (!std::isfinite(n) || std::fabs(n) >= number_limit)
            return refusal::NumberTooLarge{path};
        if (auto limit = limit_of(key); limit && std::fabs(n) > *limit)
            return refusal::TooLargeForStills{path};
        return std::nullopt;
    }
    case RawKind::array: {
        const auto elements = value.elements();
        // Elements keep the array's key, so each number in an array under "Radius" has the Radius
        // limit; the path gets the index, as in ".Radius[1]".
        for (std::size_t i = 0; i < elements.size(); ++i)
            if (auto refused = walk(elements[i], fmt::format("{}[{}]", path, i), key, points))
                return refused;
        return std::nullopt;
    }
    case RawKind::object: {
        const RawValue* x = value.find("X");
        const RawValue* y = value.find("Y");
        const RawValue* z = value.find("Z");
        // The three members must all be numbers for the object to count as a point. It is stored
        // before its members are walked, so an outer point precedes the points inside it.
        if (x && y && z && x->is_number() && y->is_number() && z->is_number()) {
            const bool vector_only = key.ends_with("Velocity") || key == "Size";
            points.push_back({path, number_of(*x), number_of(*y), number_of(*z), !vector_only});
        }
        for (const auto& member : value.members()) {
            std::string_view name = member.name();
            // An object under "Size" is walked without the key, so that its members get their own limits.
            std::string_view inner_key = name == "Size" && member.value.is_object() ? std::string_view() : name;
            if (auto refused = walk(member.value, fmt::format("{}.{}", path, name), inner_key, points))
                return refused;
        }
        return std::nullopt;
    }
    case RawKind::null:
    case RawKind::boolean:
    case RawKind::string:
        return std::nullopt;
    }
    return std::nullopt;
}

// Zero inside the range, otherwise the distance to the nearer end: with a range of 0 to 100, 130
// gives 30 and -5 gives 5.
double excess(float value, float min, float max)
{
    return std::max({double(min) - value, double(value) - max, 0.0});
}

// Measures per axis, not along the diagonal: a point 4000 units beyond the box in both x and y is
// still within the margin, though it lies about 5657 units from the corner.
bool outside(const NamedPoint& p, const MapBounds& b)
{
    const float x = float(p.x), y = float(p.y), z = float(p.z);
    // A coordinate that is not finite counts as outside, since the comparison with the margin
    // would let a NaN through.
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z))
        return true;
    const double horizontal = std::max(excess(x, b.min[0], b.max[0]), excess(y, b.min[1], b.max[1]));
    return std::max(horizontal, excess(z, b.min[2], b.max[2])) > map_margin;
}

// A zone's middle and the height its floor lies at: a box's middle over its lower corner, else its centre.
struct ZoneMiddle {
    double x = 0, y = 0, z = 0, base = 0;
};
std::optional<ZoneMiddle> zone_middle(const arena::Zone& zone)
{
    // Corners win over a centre when a zone has both. They may come in either order: z values of
    // 200 and 40 give a middle of 120 and a base of 40.
    if (zone.min && zone.max)
        return ZoneMiddle{(zone.min->x + zone.max->x) / 2, (zone.min->y + zone.max->y) / 2,
                          (zone.min->z + zone.max->z) / 2, std::min(zone.min->z, zone.max->z)};
    // Here the centre marks the floor: z 10 with height 100 gives a middle at 60 and a base at 10,
    // and a missing height counts as 0.
    if (zone.center)
        return ZoneMiddle{zone.center->x, zone.center->y, zone.center->z + zone.height.value_or(0) / 2,
                          zone.center->z};
    return std::nullopt;
}

// check_document compares this sum with max_target_cells before add_named_positions makes one
// point per cell, so the limit also bounds that loop.
std::uint64_t target_cells(const arena::Arena& arena)
{
    std::uint64_t cells = 0;
    if (arena.targets)
        for (const auto& target : *arena.targets)
            if (target.grid)
                cells += target.grid->cells();
    return cells;
}

// The arena's own points that no X/Y/Z object holds: the targets' cells and zone heights, the eyes of the
// zeduvas' stands, the walls' tops and the zones' centres.
void add_named_positions(const arena::Arena& arena, std::vector<NamedPoint>& points)
{
    if (arena.targets)
        for (std::size_t i = 0; i < arena.targets->size(); ++i) {
            const auto& target = (*arena.targets)[i];
            if (!target.grid)
                continue;
            for (std::uint64_t cell = 0; cell < target.grid->cells(); ++cell) {
                const arena::V3 at = target.grid->cell_position(cell);
                points.push_back({fmt::format(".Targets[{}].Grid cell {}", i, cell), at.x, at.y, at.z, true});
            }
        }
    if (arena.targets && arena.zones)
        for (std::size_t i = 0; i < arena.targets->size(); ++i) {
            const auto& target = (*arena.targets)[i];
            if (!target.zone)
                continue;
            // With duplicate zone ids the first one wins. A target whose zone is missing, or has
            // neither both corners nor a centre, adds no point and is not refused here.
            const auto zone = std::find_if(arena.zones->begin(), arena.zones->end(),
                                           [&](const arena::Zone& z) { return z.id == *target.zone; });
            const auto middle = zone == arena.zones->end() ? std::nullopt : zone_middle(*zone);
            if (!middle)
                continue;
            // Without a height range both points coincide 64 units over the zone's floor; with a
            // range of 40 to 90 over a floor at 100 they lie at 140 and 190.
            const double low = target.height ? target.height->first : 64;
            const double high = target.height ? target.height->second : 64;
            points.push_back({fmt::format(".Targets[{}] zone target (min)", i), middle->x, middle->y,
                              middle->base + low, true});
            points.push_back({fmt::format(".Targets[{}] zone target (max)", i), middle->x, middle->y,
                              middle->base + high, true});
        }
    if (arena.zeduvas)
        for (std::size_t i = 0; i < arena.zeduvas->size(); ++i) {
            const auto& zeduva = (*arena.zeduvas)[i];
            if (!zeduva.stand_pos)
                continue;
            const double eye = zeduva.eye_height.value_or(64);
            points.push_back({fmt::format(".Zeduvas[{}] head", i), zeduva.stand_pos->x, zeduva.stand_pos->y,
                              zeduva.stand_pos->z + eye, true});
        }
    if (arena.walls)
        for (std::size_t i = 0; i < arena.walls->size(); ++i) {
            const auto& wall = (*arena.walls)[i];
            points.push_back({fmt::format(".Walls[{}] top", i), wall.from.x, wall.from.y,
                              std::max(wall.from.z, wall.to.z) + wall.height.value_or(128), true});
        }
    if (arena.zones)
        for (std::size_t i = 0; i < arena.zones->size(); ++i)
            if (const auto middle = zone_middle((*arena.zones)[i]))
                points.push_back({fmt::format(".Zones[{}] centre", i), middle->x, middle->y, middle->z, true});
}

} // namespace

std::string render::helper::refusal_text(const Refusal& refusal)
{
    return std::visit(
        base::Overloaded{
            [](const refusal::NotUtf8&) { return std::string("the document is not UTF-8 text"); },
            [](const refusal::NotAnArena& r) { return fmt::format("not a valid arena: {}", fmt::join(r.problems, "; ")); },
            [](const refusal::NoPlayerSpawn&) { return std::string("the arena has no player spawn"); },
            [](const refusal::NotAGameName& r) { return fmt::format("{} {} is not a name the game has", r.kind, r.name); },
            [](const refusal::TooManyBots& r) { return fmt::format("{} bots (at most {})", r.count, max_bots); },
            [](const refusal::TooManyTargetCells& r) {
                return fmt::format("{} target cells (at most {})", r.count, max_target_cells);
            },
            [](const refusal::NumberTooLarge& r) { return fmt::format("{} is {} or more", r.path, std::int64_t(number_limit)); },
            [](const refusal::TooLargeForStills& r) { return fmt::format("{} is larger than the stills allow", r.path); },
            [](const refusal::NotFinite& r) { return fmt::format("{} is not a finite position", r.path); },
            [](const refusal::OutsideTheMap& r) {
                return fmt::format("{} is more than {} units outside the map", r.name, int(map_margin));
            },
            [](const refusal::SolutionTooLong& r) {
                return fmt::format("solution {} lasts {} s (at most {})", r.id, r.seconds, int(max_seconds));
            },
        },
        refusal);
}

std::string render::helper::flight_problem_text(const FlightProblem& problem)
{
    return std::visit(
        base::Overloaded{
            [](const flight_problem::NoFlight&) { return std::string("the zeduva has no recorded flight"); },
            [](const flight_problem::NoReleasePosition&) {
                return std::string("the zeduva has a flight but no ReleasePos");
            },
            [](const flight_problem::StartsAwayFromRelease& p) {
                // The 32 printed here repeats the literal that check_zeduva_flight compares with,
                // so the two must change together.
                return fmt::format("the flight starts {:.0f} units from ReleasePos (at most {})", p.distance, 32);
            },
            [](const flight_problem::EndsAwayFromTarget& p) {
                return fmt::format("the flight ends {:.0f} units from Target, beyond its Radius", p.distance);
            },
            [](const flight_problem::PointOutsideTheMap& p) {
                return fmt::format("the flight's point {} is more than {} units outside the map", p.index,
                                   int(map_margin));
            },
        },
        problem);
}

// Yields the recorded path unchanged when it passes. Each entry holds four numbers, of which the
// last three are the x, y and z compared with the map, the release and the target. Without bounds
// the points are tested just for being finite.
base::Result<std::vector<std::array<double, 4>>, FlightProblem> render::helper::check_zeduva_flight(
    const arena::Zeduva& zeduva, const std::optional<MapBounds>& bounds)
{
    if (!zeduva.flight)
        return base::unexpected(flight_problem::NoFlight{});
    if (!zeduva.release_pos)
        return base::unexpected(flight_problem::NoReleasePosition{});
    const auto& path = zeduva.flight->path;
    // An empty path counts as no flight; it must be caught before front() and back() below, which
    // need an element.
    if (path.empty())
        return base::unexpected(flight_problem::NoFlight{});
    for (std::size_t i = 0; i < path.size(); ++i) {
        const auto& p = path[i];
        // All four numbers must be finite, the first included. A point that fails this is reported
        // as outside the map, even when no bounds are given.
        const bool finite = std::all_of(p.begin(), p.end(), [](double v) { return std::isfinite(v); });
        if (!finite || (bounds && outside({"", p[1], p[2], p[3], true}, *bounds)))
            return base::unexpected(flight_problem::PointOutsideTheMap{i});
    }
    auto distance = [](const std::array<double, 4>& p, const arena::V3& v) {
        return std::hypot(p[1] - v.x, p[2] - v.y, p[3] - v.z);
    };
    const double start = distance(path.front(), *zeduva.release_pos);
    if (start > 32)
        return base::unexpected(flight_problem::StartsAwayFromRelease{start});
    if (zeduva.target) {
        const double end = distance(path.back(), *zeduva.target);
        // A Radius of 100 allows an end up to 132 units from Target; without one the allowance is
        // 72. With no Target at all the end is not tested.
        const double allowed = zeduva.radius ? *zeduva.radius + 32 : 72;
        if (end > allowed)
            return base::unexpected(flight_problem::EndsAwayFromTarget{end});
    }
    return path;
}

bool render::helper::is_game_map_name(std::string_view name)
{
    return is_name(name, 64);
}

// Needs `value` to be the JSON of the same document as `arena`: names, counts and durations come
// from the arena, the number limits from the value. Names and counts are checked before the walk,
// and this order decides which refusal a document with several problems gets.
base::Result<void, Refusal> render::helper::check_document(const arena::Arena& arena, const RawValue& value,
                                                           const std::optional<MapBounds>& bounds)
{
    if (!is_game_map_name(arena.map))
        return base::unexpected(refusal::NotAGameName{"Map", arena.map});
    if (arena.bots)
        for (const auto& bot : *arena.bots)
            if (bot.agent && !bot.agent->empty() && !is_agent_path(*bot.agent))
                return base::unexpected(refusal::NotAGameName{"Agent", *bot.agent});
    if (!arena.player || !arena.player->spawns || arena.player->spawns->empty())
        return base::unexpected(refusal::NoPlayerSpawn{});
    if (arena.bots && arena.bots->size() > max_bots)
        return base::unexpected(refusal::TooManyBots{arena.bots->size()});
    if (const std::uint64_t cells = target_cells(arena); cells > max_target_cells)
        return base::unexpected(refusal::TooManyTargetCells{cells});
    // The negated comparison also refuses a NaN duration, which `seconds > max_seconds` would let
    // pass.
    if (arena.solutions)
        for (const auto& solution : *arena.solutions)
            if (!(solution.seconds <= max_seconds))
                return base::unexpected(refusal::SolutionTooLong{solution.id, solution.seconds});
    std::vector<NamedPoint> points;
    if (auto refused = walk(value, "", "", points))
        return base::unexpected(std::move(*refused));
    for (const auto& p : points)
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            return base::unexpected(refusal::NotFinite{p.name});
    add_named_positions(arena, points);
    if (bounds)
        for (const auto& p : points)
            if (p.position && outside(p, *bounds))
                return base::unexpected(refusal::OutsideTheMap{p.name});
    return {};
}

base::Result<arena::Arena, Refusal> render::helper::read_job_document(std::string_view text,
                                                                      const std::optional<MapBounds>& bounds)
{
    auto checked = arena::read_document(text);
    if (!checked)
        return base::unexpected(refusal::NotAnArena{checked.error()});
    // This second parse keeps the number texts and member names that walk needs. The depth limit
    // of 64 also bounds walk's recursion.
    auto document = base::json::parse(text, {.max_depth = 64, .duplicates = base::json::DuplicateNames::allow});
    if (!document)
        return base::unexpected(refusal::NotAnArena{{document.error().to_string()}});
    if (auto checks = check_document(checked->arena, document->root(), bounds); !checks)
        return base::unexpected(checks.error());
    return std::move(checked->arena);
}
