/*
 * Copies the facts the checks need out of the JSON arena into rows that own their strings, one row
 * per element in document order, so a row's index is also the element's index. Bots, zones and
 * points share one builder, while the other collections add facts of their own to the same id and
 * label. Variant rows get their poses from a sampler the caller passes in, and variant_samples can
 * serve as one once its arena is bound.
 */
#include "tolvo-editor/document/object_rows.h"

#include "tolvo-editor/document/labels.h"
#include "arena-format/value/read_arena.h"
#include "cs2-render/sim/json/access.h"
#include "cs2-render/sim/recipes/recipes.h"

#include <algorithm>
#include <limits>
#include <cctype>

namespace editor::validate {

namespace {

using base::json::Value;
using render::json::field;
using render::json::str_field;

// The fallback number counts from 1, and the word brings its own trailing space: an unnamed
// element at index 0 with "Bot " becomes "Bot 1".
std::string row_label(const Value& object, std::string_view word, std::size_t index)
{
    std::string_view name = str_field(object, "Name");
    return name.empty() ? std::string(word) + std::to_string(index + 1) : std::string(name);
}

std::vector<ObjectRow> object_rows(Elements objects, std::string_view word)
{
    std::vector<ObjectRow> rows;
    for (std::size_t i = 0; i < objects.size(); ++i)
        rows.push_back({ std::string(str_field(objects[i], "Id")), row_label(objects[i], word, i) });
    return rows;
}

// A document number kept as a float: beyond a float's range it becomes an infinity rather than undefined.
float narrow(double v)
{
    constexpr double largest = std::numeric_limits<float>::max();
    if (v > largest)
        return std::numeric_limits<float>::infinity();
    if (v < -largest)
        return -std::numeric_limits<float>::infinity();
    // NaN fails both comparisons and is still NaN here, while 1e39, above the largest float of
    // about 3.4e38, has already left as infinity.
    return static_cast<float>(v);
}

std::optional<Float3> float3(std::optional<::arena::V3> v)
{
    if (!v)
        return std::nullopt;
    return Float3 { narrow(v->x), narrow(v->y), narrow(v->z) };
}

// An explicit JSON null counts as absent, like a missing member.
bool has_value(const Value* value)
{
    return value && !value->is_null();
}

} // namespace

std::vector<ObjectRow> bot_rows(Elements bots)
{
    return object_rows(bots, "Bot ");
}

std::vector<ObjectRow> zone_rows(Elements zones)
{
    return object_rows(zones, "Zone ");
}

std::vector<ObjectRow> point_rows(Elements points)
{
    return object_rows(points, "Point ");
}

std::vector<PathRow> path_rows(Elements paths)
{
    std::vector<PathRow> rows;
    for (std::size_t i = 0; i < paths.size(); ++i)
        rows.push_back({ std::string(str_field(paths[i], "Id")), row_label(paths[i], "Path ", i),
                         render::json::array_field(paths[i], "Points").size() });
    return rows;
}

std::vector<ZeduvaRow> zeduva_rows(Elements zeduvas)
{
    std::vector<ZeduvaRow> rows;
    for (std::size_t i = 0; i < zeduvas.size(); ++i) {
        const std::string_view note = str_field(zeduvas[i], "Note");
        // all_of is true for an empty range, so an empty note is blank too. The cast is needed
        // because isspace is undefined for the negative values a plain char can hold in non-ASCII
        // text.
        const bool blank = std::all_of(note.begin(), note.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
        const bool target = has_value(field(zeduvas[i], "Target"));
        rows.push_back({ std::string(str_field(zeduvas[i], "Id")), row_label(zeduvas[i], "Zeduva ", i),
                         float3(render::json::xyz_field(zeduvas[i], "StandPos")), target, !target && !blank });
    }
    return rows;
}

std::vector<RouteRow> route_rows(Elements routes)
{
    std::vector<RouteRow> rows;
    for (std::size_t i = 0; i < routes.size(); ++i) {
        const Value* recording = field(routes[i], "Recording");
        // A recording counts from two frames on: with 0 or 1 the route stays unrecorded.
        rows.push_back({ std::string(str_field(routes[i], "Id")), row_label(routes[i], "Route ", i),
                         recording && render::json::array_field(*recording, "Frames").size() > 1 });
    }
    return rows;
}

// The sampler gets only bot_index and the place in variants, so variants must be that bot's whole
// list in document order. An empty Sampler throws std::bad_function_call at the first variant.
std::vector<VariantRow> variant_rows(const Value& bot, std::size_t bot_index, Elements variants, const Sampler& sampler)
{
    std::vector<VariantRow> rows;
    for (std::size_t i = 0; i < variants.size(); ++i) {
        VariantRow row;
        row.id = std::string(str_field(variants[i], "Id"));
        row.name = labels::variant_label(variants[i]);
        row.samples = sampler(bot_index, i);
        if (const Value* recipe = field(variants[i], "Recipe"); recipe && recipe->is<base::json::Object>()) {
            // At most one of recipe_to and sidestep_end is set, depending on the kind.
            if (str_field(*recipe, "Kind") != "Sidestep") {
                row.recipe_to = float3(render::json::xyz_field(*recipe, "To"));
            } else if (auto read = ::arena::value::read_recipe(::arena::value::Input(*recipe))) {
                // A recipe that doesn't read gives no end point and no problem of its own.
                const auto pos = render::json::xyz_field(bot, "Pos").value_or(::arena::V3 {});
                // The end of a sidestep is worked out from where the bot stands and faces; without
                // a readable "Pos" the start is a default V3.
                row.sidestep_end = float3(sim::recipes::side_point(pos, render::json::yaw_of(bot), *read));
            }
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// The variant index has no name because it isn't used: every variant of a bot gets the same single
// pose.
std::vector<PoseSample> variant_samples(const Value& arena, std::size_t bot, std::size_t)
{
    auto bots = render::json::array_field(arena, "Bots");
    if (bot >= bots.size())
        return {};
    auto pos = float3(render::json::xyz_field(bots[bot], "Pos"));
    if (!pos)
        return {};
    return { PoseSample { *pos, narrow(render::json::yaw_of(bots[bot])), 0 } };
}

std::vector<std::string> event_woken_bots(Elements events)
{
    std::vector<std::string> named;
    for (const Value& event : events)
        for (const Value& action : render::json::array_field(event, "Do"))
            for (std::string_view member : { "Release", "PlayVariant", "Rush" }) {
                const Value* value = field(action, member);
                if (const auto* text = value ? value->get_if<std::string>() : nullptr) {
                    if (!text->empty())
                        named.push_back(*text);
                    // The first text ends the search, even an empty one: "Release" "" with "Rush"
                    // "b2" names nothing, while "Release" 3 with "Rush" "b2" names b2.
                    break;
                }
            }
    return named;
}

} // namespace editor::validate
