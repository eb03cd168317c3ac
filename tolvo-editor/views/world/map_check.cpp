/*
 * Gathers the arena's named points, measures them against the map's floors and walls, and turns
 * the measurements into report lines and a coloured grid. The check itself is a function of arena
 * and map that returns its outcome; a thin wrapper stores that in the view state, where the grid
 * reads it on later frames. The verdict is not stored: the summary line and the grid's row colours
 * both get it from point_ok, so they can't disagree.
 */
#include "tolvo-editor/views/world/map_check.h"

#include "tolvo-editor/views/world/view_state.h"
#include "tolvo-editor/views/world/world_inputs.h"
#include "tolvo-editor/document/objects/bot.h"
#include "tolvo-editor/document/objects/route.h"
#include "tolvo-editor/document/objects/spawn.h"
#include "tolvo-editor/document/objects/variant.h"
#include "tolvo-editor/document/objects/zeduva.h"
#include "tolvo-editor/gui/theme.h"
#include "tolvo-editor/gui/palette.h"

#include "arena-format/json/access.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace editor::view {

namespace {

using base::json::Value;
namespace json = ::arena::json;

// A point that can't be read is left out here, so callers may pass an optional straight on.
void push_point(std::vector<picking::NamedPoint>& out, std::string name, const std::optional<::arena::V3>& at)
{
    if (at)
        out.push_back({std::move(name), {at->x, at->y, at->z}});
}

// The ground frames of every route's recording and every bot variant's frames.
std::vector<Double3> ground_frames(const Value& arena)
{
    std::vector<Double3> out;
    const auto keep = [&](const std::vector<json::FramePoint>& frames) {
        for (const json::FramePoint& frame : frames)
            if (!frame.a)
                out.push_back({frame.x, frame.y, frame.z});
    };
    for (const arena::RouteRef& route : arena::routes_of(arena))
        keep(json::read_frames(route.recording()));
    for (const Value& bot : arena::bots_of(arena))
        for (const Value& variant : arena::BotRef(bot).variants())
            keep(json::read_frames(&variant));
    return out;
}

// Counts the points that would rest within 1 unit of a floor with X and Y exchanged: (100, 200, 0)
// is probed at (200, 100, 0), where a floor at -0.5 counts and one at -5 doesn't.
std::size_t swapped_on_floor(std::span<const picking::NamedPoint> points, const MapHierarchies& map)
{
    std::size_t count = 0;
    for (const picking::NamedPoint& point : points) {
        const Double3& p = point.position;
        if (auto floor = ground_below(map, {p[1], p[0], p[2]}, 32); floor && std::abs(p[2] - *floor) <= 1)
            ++count;
    }
    return count;
}

} // namespace

std::vector<picking::NamedPoint> check_points(const Value& arena)
{
    std::vector<picking::NamedPoint> points;
    std::size_t n = 0;
    for (const arena::SpawnRef& spawn : arena::spawns_of(arena))
        push_point(points, fmt::format("spawn {}", ++n), spawn.position());
    n = 0;
    for (const Value& bot : arena::bots_of(arena)) {
        // Counted before the position is tested, so that names keep matching places in the list:
        // with the second of three bots unreadable, the names are "bot 1" and "bot 3". A bot
        // without a position also drops its variants' ends.
        ++n;
        const auto pos = arena::BotRef(bot).position();
        if (!pos)
            continue;
        push_point(points, fmt::format("bot {}", n), pos);
        for (const Value& variant : arena::BotRef(bot).variants()) {
            const arena::VariantRef ref(variant);
            if (!ref.recipe().present())
                continue;
            push_point(points, fmt::format("bot {} {} end", n, ref.id()), ref.recipe().to());
        }
    }
    n = 0;
    for (const arena::ZeduvaRef& zeduva : arena::zeduvas_of(arena)) {
        ++n;
        push_point(points, fmt::format("zeduva {} stand", n), zeduva.stand());
        push_point(points, fmt::format("zeduva {} start", n), zeduva.start());
    }
    return points;
}

// Both limits are inclusive, and a point may lie above or below its floor. A height of -1 with a
// wall at 15.9 passes, a height of 0.4 with a wall at 15.8 fails, and without a floor the wall
// doesn't matter.
bool point_ok(const picking::Clearance& result)
{
    return result.floor_found && std::abs(result.height) <= 1 && (!result.wall_found || result.wall_distance >= 15.9);
}

MapCheckOutcome check_arena_against_map(const Value& arena, const MapHierarchies& map)
{
    // Both early returns carry a message and no results, so a failed check also empties the grid
    // once it is stored.
    if (!map.loaded())
        return {{"Needs the map model loaded."}, {}};
    const std::vector<picking::NamedPoint> points = check_points(arena);
    if (points.empty())
        return {{"This arena has no points to check yet."}, {}};

    MapCheckOutcome outcome;
    outcome.results = picking::clearance_report(points, map);
    const auto ok = std::count_if(outcome.results.begin(), outcome.results.end(), point_ok);
    // Only chooses the word in the report line; an existing but empty collision mesh is reported
    // as "render mesh".
    const bool collision = map.movement && !map.movement->triangles().empty();
    outcome.report.push_back(
        fmt::format("{} / {} points OK against {}", ok, points.size(), collision ? "collision" : "render mesh"));

    std::vector<double> gaps = picking::floor_gaps(ground_frames(arena), map);
    if (!gaps.empty()) {
        // Sorted for the median alone. With an even count the upper of the two middle values is
        // taken: 0.1, 0.2, 0.6 and 3 give "3/4 (median 0.600 u)". Without gaps the whole line is
        // left out, which also keeps the index valid.
        std::sort(gaps.begin(), gaps.end());
        const auto within = std::count_if(gaps.begin(), gaps.end(), [](double gap) { return gap <= 1; });
        outcome.report.push_back(fmt::format("Recorded ground frames within 1 u of the floor: {}/{} (median {:.3f} u)",
                                             within, gaps.size(), gaps[gaps.size() / 2]));
    }
    outcome.report.push_back(fmt::format("Same points with X/Y swapped: {}/{} rest on a floor.",
                                         swapped_on_floor(points, map), points.size()));
    return outcome;
}

void check_against_map(ViewState& view, const base::json::Value& arena)
{
    // Computed in full before the view is touched; report and results are then replaced together,
    // so the grid never shows rows from an earlier check beside a newer report.
    MapCheckOutcome outcome = check_arena_against_map(arena, view.map);
    view.map_check_report = std::move(outcome.report);
    view.map_check_results = std::move(outcome.results);
}

std::string short_number(double value)
{
    char buffer[64];
    // Without a precision, to_chars writes the shortest form that reads back exactly, whatever the
    // locale. That fits well within 64 characters for a double, so the error code isn't needed. No
    // terminating zero is written, hence the string is built from the end pointer.
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, written.ptr);
}

void check_results_grid(const ViewState* view)
{
    if (!view || view->map_check_results.empty())
        return;
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(5, 1));
    // When BeginTable returns false, EndTable must not be called, but the padding pushed before it
    // still has to be popped.
    if (!ImGui::BeginTable("check", 3, ImGuiTableFlags_RowBg | ImGuiTableFlags_SizingFixedFit)) {
        ImGui::PopStyleVar();
        return;
    }
    // Pushed inside the table and popped before EndTable, so the pushes and pops stay nested.
    ImGui::PushFont(gui::fonts().note);
    const auto row = [](ImU32 colour, const std::string& a, const std::string& b, const std::string& c) {
        ImGui::TableNextRow();
        ImGui::PushStyleColor(ImGuiCol_Text, colour);
        for (const std::string* cell : {&a, &b, &c}) {
            ImGui::TableNextColumn();
            ImGui::TextUnformatted(cell->c_str());
        }
        ImGui::PopStyleColor();
    };
    // The heading is an ordinary row in a muted colour. Below it, "none" and "-" stand in for a
    // height or distance that was not found, so that no meaningless number is shown.
    row(gui::palette::muted_text.u32(), "point", "above floor", "room");
    for (const picking::Clearance& result : view->map_check_results)
        row(point_ok(result) ? gui::palette::ok.u32() : gui::palette::error.u32(), result.name,
            result.floor_found ? short_number(result.height) : "none",
            result.wall_found ? short_number(result.wall_distance) : "-");
    ImGui::PopFont();
    ImGui::EndTable();
    ImGui::PopStyleVar();
}

} // namespace editor::view
