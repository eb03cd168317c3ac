/*
 * Works out how far each bot's start may be shifted sideways while the standing hull still finds
 * ground at every sampled point. rebuild_offsets drives it: for each bot it gathers the points,
 * hashes them with the offset and the scene identity, and runs the costly hull sweeps of
 * offset_max only when the caller's cache has no entry with that fingerprint. Results are noted
 * first and written to the arena after the reading loop ends.
 */
#include "tolvo-editor/document/offset_max.h"

#include "tolvo-editor/document/arena_edit.h"

#include "arena-format/movement/model.h"
#include "arena-format/json/access.h"
#include "arena-format/json/siphash.h"

#include <bit>
#include <cmath>
#include <numbers>

namespace editor::arena {

namespace {

using base::json::Array;
using base::json::Object;
using base::json::Value;

// Gives null both for a missing member and for a value that is no object, so lookups can be
// chained on a document of any shape. It takes a reference, so a null result has to be tested
// before going one level deeper.
const Value* member(const Value& object, std::string_view name)
{
    const auto* members = object.get_if<Object>();
    return members ? members->find(name) : nullptr;
}

std::optional<double> number(const Value* value) { return ::arena::json::number_of(value); }

// Only a boolean true counts; a missing member, a null or the number 1 is false.
bool flag(const Value* value)
{
    const auto* b = value ? value->get_if<bool>() : nullptr;
    return b && *b;
}

// A recording object: its own "Frames" at indexes 0, 8, 16, ... except air frames.
void recording_points(const Value* recording, std::vector<std::array<double, 3>>& out)
{
    const auto* frames = recording ? member(*recording, "Frames") : nullptr;
    const auto* list = frames ? frames->get_if<Array>() : nullptr;
    // The step is by index, before air frames are dropped: if frame 8 is in the air it is skipped
    // and frame 16 comes next, frame 9 does not stand in for it.
    for (std::size_t i = 0; list && i < list->size(); i += 8) {
        const Value& frame = (*list)[i];
        if (flag(member(frame, "a")))
            continue;
        const auto x = number(member(frame, "x")), y = number(member(frame, "y")), z = number(member(frame, "z"));
        if (x && y && z)
            out.push_back({*x, *y, *z});
    }
}

// The standing hull finds standable ground within a step below `c`, and fits there.
bool stands_at(const ::arena::movement::World& world, const ::arena::movement::HullBox& hull, double step,
               double standable, const std::array<double, 3>& c)
{
    // The sweep starts a step above the point and ends a step below it, so ground that rises or
    // falls by up to one step at the shifted place is still found.
    const ::arena::V3 top{c[0], c[1], c[2] + step};
    const ::arena::V3 bottom{c[0], c[1], c[2] - step};
    const auto down = world.sweep(hull, top, bottom);
    // Fails when the start is inside solid, when the sweep hits nothing (fraction 1), or when the
    // surface is too steep. With a limit of 0.7 for normal.z, that is a slope of more than about
    // 45 degrees.
    if (down.started_in_solid || down.fraction >= 1.0 || down.normal.z < standable)
        return false;
    const ::arena::V3 raised{down.end_position.x, down.end_position.y, down.end_position.z + 0.1};
    // A sweep from a point to itself tests only whether the hull overlaps something there. The
    // lift of 0.1 keeps the ground it rests on from counting as an overlap.
    return !world.sweep(hull, raised, raised).started_in_solid;
}

} // namespace

void collect_path_points(std::span<const Value> values, std::vector<std::array<double, 3>>& points)
{
    for (const Value& value : values) {
        const auto* xyz = value.get_if<Array>();
        // The size is tested before items 0 to 2 are read; items after the third are ignored.
        if (!xyz || xyz->size() < 3)
            continue;
        const auto x = number(&(*xyz)[0]), y = number(&(*xyz)[1]), z = number(&(*xyz)[2]);
        if (x && y && z)
            points.push_back({*x, *y, *z});
    }
}

std::vector<std::array<double, 3>> offset_points(const Value& bot)
{
    std::vector<std::array<double, 3>> out;
    // A bot without a usable Pos is not dropped: the points of its variants are still gathered.
    if (const Value* pos = member(bot, "Pos")) {
        const auto x = number(member(*pos, "X")), y = number(member(*pos, "Y")), z = number(member(*pos, "Z"));
        if (x && y && z)
            out.push_back({*x, *y, *z});
    }
    const Value* variants = member(bot, "Variants");
    const auto* list = variants ? variants->get_if<Array>() : nullptr;
    for (std::size_t v = 0; list && v < list->size(); ++v) {
        const Value& variant = (*list)[v];
        const Value* motion = member(variant, "Motion");
        const Value* path = motion ? member(*motion, "Path") : nullptr;
        if (const auto* points = path ? path->get_if<Array>() : nullptr)
            collect_path_points(*points, out);
        recording_points(member(variant, "Frames"), out);
        // A variant may hold a path, frames of its own and steps with frames; all that are present
        // add their points, with no choice between them.
        const Value* steps = motion ? member(*motion, "Steps") : nullptr;
        if (const auto* step_list = steps ? steps->get_if<Array>() : nullptr)
            for (const Value& step : *step_list)
                recording_points(member(step, "Frames"), out);
    }
    return out;
}

std::uint64_t offset_fingerprint(double offset, std::uint64_t scene_identity,
                                 const std::vector<std::array<double, 3>>& points)
{
    std::vector<std::uint8_t> bytes;
    const auto add = [&](std::uint64_t v) {
        // Shifting puts the lowest byte first whatever the machine's byte order, so the same input
        // gives the same hash everywhere. Two points make 64 bytes: 8 for the offset, 8 for the
        // scene and 24 for each point.
        for (int i = 0; i < 8; ++i)
            bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    // The bits of the number are hashed, not a rounded text, so the smallest change of offset or
    // coordinate counts as a change.
    add(std::bit_cast<std::uint64_t>(offset));
    add(scene_identity);
    for (const auto& p : points)
        for (const double c : p)
            add(std::bit_cast<std::uint64_t>(c));
    return ::arena::json::siphash(bytes, {0, 0}, 1, 3);
}

double offset_max(const ::arena::movement::World& world, const std::vector<std::array<double, 3>>& points,
                  double offset)
{
    // Without points every ring would pass untested and the full offset would be returned.
    if (points.empty())
        return 0;
    const auto& model = ::arena::movement::thread_model();
    const auto found = model.cvars.find("sv_standable_normal");
    const double standable = found != model.cvars.end() ? found->second : 0.7;
    double passed = 0;
    // Shares must rise, since the loop stops at the first ring that fails. For an offset of 40 the
    // rings are 10, 20, 30 and 40; if 30 fails, 40 is not tried and the result is 20. If 10 fails,
    // it is 0.
    for (const double share : {0.25, 0.5, 0.75, 1.0}) {
        const double radius = share * offset;
        bool ring = true;
        for (int i = 0; ring && i < 16; ++i) {
            // Sixteen directions, 22.5 degrees apart, starting along +X.
            const double angle = i / 16.0 * 2 * std::numbers::pi;
            for (const auto& p : points) {
                // The shift is level: z stays that of the point, and stands_at allows for the
                // difference in ground height.
                const std::array<double, 3> c{p[0] + radius * std::cos(angle), p[1] + radius * std::sin(angle), p[2]};
                if (!stands_at(world, model.standing_hull, model.step_height, standable, c)) {
                    // One failing point in one direction rejects the whole ring; clearing the flag
                    // also ends the loop over directions.
                    ring = false;
                    break;
                }
            }
        }
        if (!ring)
            break;
        passed = radius;
    }
    // Rounds to the nearest hundredth: 2.5825 becomes 2.58.
    return std::round(passed * 100) / 100;
}

std::size_t rebuild_offsets(OffsetMaxCache& cache, Value& arena, const ::arena::movement::World& world,
                            std::uint64_t scene_identity, std::vector<std::size_t>* written_bots)
{
    // Pairs of bot index and new value. Writing waits until the loop is done, so the members it
    // reads are not changed under it.
    std::vector<std::pair<std::size_t, double>> notes;
    const Value* bots = member(arena, "Bots");
    const auto* list = bots ? bots->get_if<Array>() : nullptr;
    for (std::size_t b = 0; list && b < list->size(); ++b) {
        const Value& bot = (*list)[b];
        const Value* randomness = member(bot, "Randomness");
        const auto offset = randomness && randomness->is<Object>() ? number(member(*randomness, "Offset")) : std::nullopt;
        // Written as a negated comparison so that a NaN is skipped too. A skipped bot keeps
        // whatever OffsetMax it holds.
        if (!offset || !(*offset > 0))
            continue;
        const auto* id_value = member(bot, "Id");
        // Bots without a text Id share the empty key. The fingerprint keeps one from taking
        // another's value, but they replace each other's entry and may be worked out again on each
        // call.
        const std::string id = id_value && id_value->get_if<std::string>() ? *id_value->get_if<std::string>() : "";
        const auto points = offset_points(bot);
        const std::uint64_t fingerprint = offset_fingerprint(*offset, scene_identity, points);
        double value = 0;
        if (const auto cached = cache.find(id); cached != cache.end() && cached->second.first == fingerprint) {
            value = cached->second.second;
        } else {
            value = offset_max(world, points, *offset);
            cache.insert_or_assign(id, std::pair{fingerprint, value});
        }
        const auto held = number(member(*randomness, "OffsetMax"));
        // An exact comparison is enough, as a value from the cache is the very number worked out
        // before. Bots that already hold it are left out of the count and of `written_bots`.
        if (!held || *held != value)
            notes.emplace_back(b, value);
    }
    // Walks down again from the writable arena, because the reading loop held const pointers only.
    auto* bot_list = arena.get_if<Object>() ? arena.get_if<Object>()->find("Bots") : nullptr;
    for (const auto& [b, value] : notes) {
        auto* writable = bot_list ? bot_list->get_if<Array>() : nullptr;
        auto* bot = writable && b < writable->size() ? (*writable)[b].get_if<Object>() : nullptr;
        auto* randomness = bot ? bot->find("Randomness") : nullptr;
        if (auto* object = randomness ? randomness->get_if<Object>() : nullptr)
            object->insert_or_assign("OffsetMax", number_value(value));
        if (written_bots)
            written_bots->push_back(b);
    }
    return notes.size();
}

} // namespace editor::arena
