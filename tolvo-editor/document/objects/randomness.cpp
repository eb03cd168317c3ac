/*
 * Reads and edits a bot's Randomness and works out the wait range it starts with. Reads go through
 * RandomnessRef, whose pointer may be null and which fills in a default for each spread, so the
 * preset lookup needs no case for a bot without the member. The two setters copy the stored
 * object, change the copy and write it back to the bot whole. Spread names, defaults and preset
 * numbers are arrays indexed by the Spread enum, so their order must stay in step with it.
 */
#include "tolvo-editor/document/objects/randomness.h"

#include "tolvo-editor/document/arena_edit.h"
#include "tolvo-editor/document/member_reads.h"
#include "tolvo-editor/document/members.h"
#include "arena-format/json/access.h"

#include <cmath>
#include <utility>

namespace editor::arena {

namespace {

constexpr std::string_view randomness_member = "Randomness";
constexpr std::string_view offset_max_member = "OffsetMax";
constexpr std::array<std::string_view, 4> spread_members = {"Waits", "Speed", "Reach", "Offset"};
constexpr std::array<double, 4> spread_defaults = {0.25, 0, 0, 0};

struct Preset {
    std::string_view name;
    std::array<double, 4> spreads; // Waits, Speed, Reach, Offset
};
constexpr std::array<Preset, 3> presets = {{
    {randomness_presets[0], {0.1, 0, 0, 0}},
    {randomness_presets[1], {0.25, 0.05, 0.15, 0}},
    {randomness_presets[2], {0.4, 0.1, 0.3, 24}},
}};

std::optional<double> number_at(std::span<const Value> values, std::size_t i)
{
    return i < values.size() ? ::arena::json::number_of(values[i]) : std::nullopt;
}

std::optional<std::span<const Value>> array_member(const Value* object, std::string_view name)
{
    const Value* member = object ? ::arena::json::field(*object, name) : nullptr;
    const auto* values = member ? member->get_if<base::json::Array>() : nullptr;
    return values ? std::optional<std::span<const Value>>(*values) : std::nullopt;
}

} // namespace

std::string_view spread_member(Spread spread) { return spread_members[static_cast<std::size_t>(spread)]; }
double spread_default(Spread spread) { return spread_defaults[static_cast<std::size_t>(spread)]; }

double RandomnessRef::spread(Spread which) const
{
    // A shared empty Value stands in for a missing Randomness, so one lookup and one default serve
    // both cases.
    static const Value none;
    return ::arena::json::number_field(randomness_ ? *randomness_ : none, spread_member(which))
        .value_or(spread_default(which));
}

std::optional<double> RandomnessRef::offset_max() const
{
    return randomness_ ? ::arena::json::number_field(*randomness_, offset_max_member) : std::nullopt;
}

bool RandomnessRef::has_offset_max() const
{
    return randomness_ && ::arena::json::field(*randomness_, offset_max_member);
}

std::optional<std::span<const Value>> RandomnessRef::start() const { return array_member(randomness_, "Start"); }

std::pair<double, double> wait_of(std::span<const Value> ends, std::pair<double, double> fallback)
{
    // Each end falls back on its own: [1.5] with a fallback of {0.6, 2.0} gives 1.5 and 2.0.
    return {number_at(ends, 0).value_or(fallback.first), number_at(ends, 1).value_or(fallback.second)};
}

std::optional<std::span<const Value>> arena_wait_of(const Value& arena)
{
    return array_member(::arena::json::field(arena, "Pacing"), "Wait");
}

std::optional<std::pair<double, double>> bot_wait(const Value& bot, const Value& arena)
{
    // A Start that is an array wins even when it is empty: it then reads as 0 and 0, and the
    // arena's Wait is not consulted.
    if (const auto start = RandomnessRef(::arena::json::field(bot, randomness_member)).start())
        return wait_of(*start, {0, 0});
    if (const auto wait = arena_wait_of(arena))
        return wait_of(*wait, {0.6, 2.0});
    return std::nullopt;
}

std::optional<std::string_view> randomness_preset_of(const RandomnessRef& randomness)
{
    // Unwritten spreads take part with their defaults. A bot without Randomness reads 0.25, 0, 0,
    // 0 and matches no preset: Low differs in Waits, Medium already in Speed (0 against 0.05).
    for (const Preset& preset : presets) {
        bool same = true;
        for (std::size_t i = 0; i < spread_members.size(); ++i)
            same = same && std::abs(randomness.spread(static_cast<Spread>(i)) - preset.spreads[i]) < 0.000000001;
        if (same)
            return preset.name;
    }
    return std::nullopt;
}

std::optional<std::array<double, 4>> preset_spreads(std::string_view name)
{
    for (const Preset& preset : presets)
        if (preset.name == name)
            return preset.spreads;
    return std::nullopt;
}

void set_randomness_member(Value& bot, std::string_view member, std::optional<double> value)
{
    const Value* current = ::arena::json::field(bot, randomness_member);
    // This is a copy because `current` points into the bot, which is written to below.
    Value randomness = current ? *current : Value(base::json::Object{});
    const bool offset = member == spread_member(Spread::Offset);
    if (value) {
        set_field_in_order(randomness, std::string(member), number_value(*value), randomness_members());
        // The negated test catches NaN as well as 0 and below. The Offset itself stays written;
        // only its OffsetMax goes.
        if (offset && !(*value > 0))
            remove_member(randomness, offset_max_member);
    } else {
        remove_member(randomness, member);
        if (offset)
            remove_member(randomness, offset_max_member);
    }
    // Removing Offset from an object that holds just Offset and OffsetMax empties it, so the whole
    // member goes. The same branch keeps a removal on a bot without Randomness from leaving an
    // empty object behind.
    const auto* members = randomness.get_if<base::json::Object>();
    if (members && members->empty())
        remove_member(bot, randomness_member);
    else
        set_field_in_order(bot, std::string(randomness_member), std::move(randomness), bot_members());
}

void set_start_wait(Value& bot, std::pair<double, double> range)
{
    const Value* current = ::arena::json::field(bot, randomness_member);
    Value randomness = current ? *current : Value(base::json::Object{});
    // Both ends are replaced together and the other members are kept. No check for an emptied
    // object is needed, as a Start is always written.
    set_field_in_order(randomness, "Start",
                       Value(base::json::Array{number_value(range.first), number_value(range.second)}),
                       randomness_members());
    set_field_in_order(bot, std::string(randomness_member), std::move(randomness), bot_members());
}

} // namespace editor::arena
