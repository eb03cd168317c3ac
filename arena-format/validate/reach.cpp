/*
 * Measures an arena against the limits on counts, coordinates and key times, and words each excess
 * as a sentence. One path reports: check_reach and reach_problems boil each variant, typed or
 * JSON, down to a VariantReach and hand these to the shared check_bot. The other path only counts:
 * over_count_limit runs first_over_limit on either kind of tree and stops at the first excess.
 * Both paths use the same sentence builders, so a given excess reads alike from each. In both, a
 * list's size is tested before its elements are walked, and that order keeps the work bounded.
 */
#include "arena-format/validate/reach.h"

#include "arena-format/json/access.h"
#include "arena-format/validate/findings.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <string_view>

namespace {

using namespace arena;
using arena::validate::farthest_coordinate;

// What the rules read of one variant, whether from the typed arena or from JSON.
struct VariantReach {
    // Borrowed text: a VariantReach must not outlive the variant it was read from.
    std::string_view id;
    std::size_t keys = 0;
    // Starts at 0, so a variant without keys passes the time rule.
    double latest = 0; // the latest key time; NaN when one is no number
    bool far_key = false;
};

// The edge itself counts as on the map: 16384 passes, 16384.5 does not. NaN compares false and so
// is off the map.
bool on_map(double v) { return std::abs(v) <= farthest_coordinate; }
bool on_map(const V3& p) { return on_map(p.x) && on_map(p.y) && on_map(p.z); }

// NaN has to stick, since std::max(latest, NaN) would hand back latest and lose it. Times 5, NaN,
// 7 leave NaN, which check_bot then reports.
void later(double& latest, double t) { latest = std::isnan(t) || std::isnan(latest) ? NAN : std::max(latest, t); }

std::string bounds() { return fmt::format("a position stays within ±{} u", farthest_coordinate); }

std::string too_many_variants(const std::string& bot, std::size_t variants)
{
    return fmt::format("{}: {} variants is more than a bot holds ({})", bot, variants, arena::validate::most_variants);
}

std::string too_many_keys(const std::string& variant, std::size_t keys)
{
    return fmt::format("{}: {} keys is more than a variant holds ({})", variant, keys, arena::validate::most_keys);
}

std::string variant_label(const std::string& bot, std::string_view variant)
{
    return fmt::format("{} variant {}", bot, variant);
}

// The rules, on what was read: `bot` is the bot's label, `pos_on_map` whether its own spot is on the map.
void check_bot(const std::string& bot, bool pos_on_map, std::size_t variants, std::span<const VariantReach> read,
               std::vector<std::string>& out)
{
    using namespace arena::validate;
    if (!pos_on_map)
        out.push_back(fmt::format("{}: Pos is outside any map ({})", bot, bounds()));
    // Past this limit the callers pass an empty `read`, so the loop below adds nothing and the
    // count is the only thing said about the bot's variants.
    if (variants > most_variants)
        out.push_back(too_many_variants(bot, variants));
    for (const VariantReach& variant : read) {
        const std::string label = variant_label(bot, variant.id);
        if (variant.keys > most_keys)
            out.push_back(too_many_keys(label, variant.keys));
        // Written as a negated <= so that NaN fails too; `latest > latest_key_time` would let it
        // through. A key at exactly 300 s passes.
        if (!(variant.latest <= latest_key_time))
            out.push_back(fmt::format("{}: a key lies past the {} s a run lasts", label, latest_key_time));
        if (variant.far_key)
            out.push_back(fmt::format("{}: a position key is outside any map ({})", label, bounds()));
    }
}

std::string too_many_bots(std::size_t bots)
{
    return fmt::format("{} bots is more than an arena holds ({})", bots, arena::validate::most_bots);
}

// Adds one track to the variant's running total, as the key limit holds for all tracks together:
// 3000 position keys and 1097 yaw keys make 4097, one too many, though neither track is over by
// itself.
template <typename Keys> void count(const std::optional<Keys>& keys, VariantReach& read)
{
    if (!keys)
        return;
    read.keys += keys->size();
    for (const auto& key : *keys)
        later(read.latest, key.t);
}

// Tracks are named one by one here, while the JSON side takes every array under Timeline. A track
// added to the typed Timeline needs its own count line, or its keys escape both the key and the
// time limits.
VariantReach typed_reach(const Variant& variant)
{
    VariantReach read { variant.id };
    if (!variant.timeline)
        return read;
    const Timeline& t = *variant.timeline;
    count(t.pos, read);
    count(t.yaw, read);
    count(t.pitch, read);
    count(t.walk, read);
    count(t.crouch, read);
    count(t.on_sight, read);
    count(t.air, read);
    count(t.alive, read);
    count(t.health, read);
    count(t.weapon, read);
    count(t.fire, read);
    count(t.throws, read);
    if (t.pos)
        read.far_key = std::any_of(t.pos->begin(), t.pos->end(), [](const PosKey& key) { return !on_map(key.v); });
    return read;
}

// Sums the sizes of the arrays under Timeline whatever their names, without looking at a key. A
// Timeline that is absent or no object gives 0, and a member that is no array adds nothing.
std::size_t json_keys(const base::json::Value& variant)
{
    const base::json::Value* timeline = json::field(variant, "Timeline");
    const auto* tracks = timeline ? timeline->get_if<base::json::Object>() : nullptr;
    std::size_t keys = 0;
    if (tracks)
        for (const auto& [name, track] : *tracks)
            if (const auto* list = track.get_if<base::json::Array>())
                keys += list->size();
    return keys;
}

// The JSON counterpart of typed_reach, gathering count, latest time and far position in one walk.
VariantReach json_reach(const base::json::Value& variant)
{
    VariantReach read { json::id_of(variant) };
    const base::json::Value* timeline = json::field(variant, "Timeline");
    const auto* tracks = timeline ? timeline->get_if<base::json::Object>() : nullptr;
    if (!tracks)
        return read;
    for (const auto& [name, track] : *tracks) {
        const auto* keys = track.get_if<base::json::Array>();
        if (!keys)
            continue;
        read.keys += keys->size();
        for (const base::json::Value& key : *keys) {
            // A key without a numeric T still counts toward the total but leaves the latest time
            // alone.
            if (const auto t = json::number_field(key, "T"))
                later(read.latest, *t);
            // Only the Pos track is tested against the map, and a V that can't be read as a
            // position is passed over here.
            if (name == "Pos")
                if (const auto at = json::xyz_field(key, "V"); at && !on_map(*at))
                    read.far_key = true;
        }
    }
    return read;
}

} // namespace

void arena::validate::check_reach(const Arena& arena, Findings& findings)
{
    if (!arena.bots)
        return;
    // Returns before any bot is walked, so the bot count is then the sole problem added.
    if (arena.bots->size() > most_bots) {
        findings.problem(too_many_bots(arena.bots->size()));
        return;
    }
    for (const Bot& bot : *arena.bots) {
        const std::size_t variants = bot.variants ? bot.variants->size() : 0;
        std::vector<VariantReach> read;
        // Variants are read only when their count is within the limit; otherwise check_bot gets
        // the true count with nothing read.
        if (bot.variants && variants <= most_variants)
            for (const Variant& variant : *bot.variants)
                read.push_back(typed_reach(variant));
        check_bot(fmt::format("bot {}", bot.id), on_map(bot.pos), variants, read, findings.problems);
    }
}

std::optional<std::string> arena::validate::over_bot_limit(const base::json::Value& arena)
{
    const std::size_t bots = json::array_field(arena, "Bots").size();
    return bots > most_bots ? std::optional(too_many_bots(bots)) : std::nullopt;
}

namespace {

// The two forms a document is counted in, before anything is made of it: its parsed tree, and its JSON value.
const base::json::RawValue* member_of(const base::json::RawValue& value, std::string_view name)
{
    return value.is_object() ? value.find(name) : nullptr;
}
const base::json::Value* member_of(const base::json::Value& value, std::string_view name)
{
    return json::field(value, name);
}
// Takes the null that member_of may return, so a missing member and one that is no array both
// count as an empty list.
std::span<const base::json::RawValue> elements_of(const base::json::RawValue* value)
{
    return value && value->is_array() ? value->elements() : std::span<const base::json::RawValue>();
}
std::span<const base::json::Value> elements_of(const base::json::Value* value)
{
    const auto* list = value ? value->get_if<base::json::Array>() : nullptr;
    return list ? std::span<const base::json::Value>(*list) : std::span<const base::json::Value>();
}
std::string_view id_text(const base::json::RawValue& value)
{
    const base::json::RawValue* id = member_of(value, "Id");
    return id && id->is_string() ? id->string() : std::string_view();
}
std::string_view id_text(const base::json::Value& value) { return json::id_of(value); }
std::size_t timeline_keys(const base::json::RawValue& variant)
{
    const base::json::RawValue* timeline = member_of(variant, "Timeline");
    std::size_t keys = 0;
    if (timeline && timeline->is_object())
        for (const base::json::RawMember& track : timeline->members())
            keys += elements_of(&track.value).size();
    return keys;
}
std::size_t timeline_keys(const base::json::Value& variant) { return json_keys(variant); }

std::string too_many(const arena::validate::CountedList& list, std::size_t count)
{
    return fmt::format("{} {} is more than an arena holds ({})", count, list.noun, list.most);
}

// The list at the dotted `path`, when every step is there.
template <typename Tree> std::span<const Tree> list_at(const Tree& arena, std::string_view path)
{
    // Walks the path one name at a time. For "Player.Spawns" the first dot is at 6, so it steps
    // into Player and keeps "Spawns"; no dot is left then, and the loop ends on that member. A
    // missing step makes `at` null, which ends as an empty list.
    const Tree* at = &arena;
    while (at) {
        const std::size_t dot = path.find('.');
        at = member_of(*at, path.substr(0, dot));
        if (dot == std::string_view::npos)
            break;
        path.remove_prefix(dot + 1);
    }
    return elements_of(at);
}

// Works on both trees through the overloads of member_of, elements_of, id_text and timeline_keys,
// so another kind of tree needs its own four.
template <typename Tree> std::optional<std::string> first_over_limit(const Tree& arena)
{
    using namespace arena::validate;
    const auto bots = list_at(arena, "Bots");
    if (bots.size() > most_bots)
        return too_many_bots(bots.size());
    for (const CountedList& list : counted_lists)
        if (const std::size_t count = list_at(arena, list.path).size(); count > list.most)
            return too_many(list, count);
    for (const Tree& bot : bots) {
        const auto variants = elements_of(member_of(bot, "Variants"));
        // A lambda, so the label is formatted only for a bot that is refused, not for each one
        // walked.
        const auto label = [&] { return fmt::format("bot {}", id_text(bot)); };
        if (variants.size() > most_variants)
            return too_many_variants(label(), variants.size());
        for (const Tree& variant : variants)
            if (const std::size_t keys = timeline_keys(variant); keys > most_keys)
                return too_many_keys(variant_label(label(), id_text(variant)), keys);
    }
    return std::nullopt;
}

} // namespace

std::vector<std::string> arena::validate::reach_problems(const base::json::Value& arena)
{
    std::vector<std::string> out;
    const auto bots = json::array_field(arena, "Bots");
    // With too many bots the other lists are not counted either; this is the one sentence
    // returned.
    if (bots.size() > most_bots) {
        out.push_back(too_many_bots(bots.size()));
        return out;
    }
    // The other lists are only counted, so each past its count is said whatever the rest holds.
    for (const CountedList& list : counted_lists)
        if (const std::size_t count = list_at(arena, list.path).size(); count > list.most)
            out.push_back(too_many(list, count));
    for (const base::json::Value& bot : bots) {
        const auto variants = json::variants_of(bot);
        std::vector<VariantReach> read;
        if (variants.size() <= most_variants)
            for (const base::json::Value& variant : variants)
                read.push_back(json_reach(variant));
        const auto pos = json::xyz_field(bot, "Pos");
        // A Pos that is absent or unreadable counts as on the map, so only a position that was
        // read can be reported as outside it.
        check_bot(finding_text(fmt::format("bot {}", json::id_of(bot))), !pos || on_map(*pos), variants.size(), read, out);
    }
    return out;
}

std::optional<std::string> arena::validate::over_count_limit(const base::json::Value& arena)
{
    return first_over_limit(arena);
}

std::optional<std::string> arena::validate::over_count_limit(const base::json::RawValue& arena)
{
    return first_over_limit(arena);
}
