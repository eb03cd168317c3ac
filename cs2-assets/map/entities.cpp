/*
 * Decodes entity lumps into tables of key values and turns those into entities, connections,
 * interactive things and draw items. read_entity_lump drives the map walk: it loads a lump,
 * decodes each element's keys, lets the interactive and environment readers look at them, applies
 * the draw item rule and then descends into the child lumps. Key names are lower-case in the
 * tables, so lookups must ask in lower case. WorldBudget is shared by the whole walk; the first
 * world-wide limit passed is latched and reported from then on, while ItemCharge handles refusals
 * that concern a single item.
 */
#include "cs2-assets/map/entities.h"

#include "cs2-assets/game_files.h"
#include "cs2-assets/kv3/block.h"
#include "cs2-assets/little_endian.h"
#include "cs2-assets/map/value_copy.h"
#include "cs2-assets/resource/resource.h"
#include "cs2-assets/text_util.h"
#include "base/ascii.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <limits>

namespace {

using assets::kv3::Kind;
using assets::kv3::Value;
using assets::map::EntityKeyValues;
using assets::map::Vec3;

constexpr std::string_view pr_marker = "[PR#]";

std::string f32_text(float value)
{
    char buffer[64];
    // Fixed notation without a precision gives the shortest digits that read back as the same
    // float, so 0.1f becomes "0.1". The longest such text, a tiny negative number, stays below the
    // 64 bytes.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return std::string(buffer, result.ptr);
}

std::optional<float> parse_f32(std::string_view word)
{
    if (word.empty())
        return std::nullopt;
    // from_chars accepts no leading plus, so it is removed here. A second sign is refused, or
    // "+-1" would read as -1.
    if (word.front() == '+') {
        word.remove_prefix(1);
        if (word.empty() || word.front() == '-' || word.front() == '+')
            return std::nullopt;
    }
    float value = 0;
    auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error == std::errc::result_out_of_range) {
        // Out of the f32 range reads as infinity or zero, as a decimal parser that rounds does.
        double wide = 0;
        auto [wide_end, wide_error] = std::from_chars(word.data(), word.data() + word.size(), wide);
        if (wide_end != word.data() + word.size())
            return std::nullopt;
        return static_cast<float>(wide);
    }
    // The whole word must be a number: "12abc" gives nothing, not 12.
    if (error != std::errc() || end != word.data() + word.size())
        return std::nullopt;
    return value;
}

std::vector<float> split_numbers(std::string_view text, bool strip)
{
    std::vector<float> out;
    const auto points = assets::code_points(text);
    std::string word;
    // A word that is no number is dropped without leaving a gap, so "1 x 3" gives {1, 3} and later
    // numbers move forward. Callers that need a fixed count check the size.
    auto flush = [&] {
        if (!word.empty()) {
            std::string_view w = word;
            if (strip)
                w = assets::map::strip_pr_markers(w);
            if (auto number = parse_f32(w))
                out.push_back(*number);
        }
        word.clear();
    };
    for (char32_t c : points) {
        if (assets::is_unicode_space(c))
            flush();
        else
            assets::append_utf8(word, c);
    }
    // The last word has no space after it to end it.
    flush();
    return out;
}

// The name must match the stored key exactly. The pointer refers into the table and lasts while
// that entry stays in it.
const Value* find(const EntityKeyValues& keys, std::string_view name)
{
    auto it = keys.find(std::string(name));
    return it == keys.end() ? nullptr : &it->second;
}

std::int64_t saturating_i64(double value)
{
    if (std::isnan(value))
        return 0;
    // This literal rounds to 2^63 as a double, so the test catches exactly the values too large
    // for the cast.
    if (value >= 9223372036854775807.0)
        return std::numeric_limits<std::int64_t>::max();
    if (value <= -9223372036854775808.0)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(value);
}

std::string lowered_text(const Value& value)
{
    auto text = value.as_text();
    return text ? base::ascii_lower(*text) : std::string();
}

} // namespace

std::string_view assets::map::strip_pr_markers(std::string_view text)
{
    // Markers can be stacked: "[PR#][PR#]door" becomes "door". The match is case-sensitive and
    // only at the front, and the result is a view into the caller's text.
    while (text.starts_with(pr_marker))
        text.remove_prefix(pr_marker.size());
    return text;
}

std::vector<float> assets::map::parse_prefixed_numbers(std::string_view text)
{
    // Markers are removed from each word, not just from the start of the text: "[PR#]1 [PR#]2"
    // gives {1, 2}.
    return split_numbers(text, true);
}

std::vector<float> assets::map::plain_numbers(std::string_view text)
{
    // A word with a marker is no number here and is dropped.
    return split_numbers(text, false);
}

// MurmurHash2 over little-endian words. The length is mixed into the start value, so inputs that
// differ only by trailing zero bytes start from different states.
std::uint32_t assets::map::murmur_hash2(std::span<const std::uint8_t> bytes, std::uint32_t seed)
{
    constexpr std::uint32_t m = 0x5bd1e995;
    std::uint32_t h = seed ^ static_cast<std::uint32_t>(bytes.size());
    std::size_t at = 0;
    // `at` never passes the size, so the subtraction cannot wrap, and four bytes are left whenever
    // u32_at is dereferenced.
    for (; bytes.size() - at >= 4; at += 4) {
        std::uint32_t k = *u32_at(bytes, at);
        k *= m;
        k ^= k >> 24;
        k *= m;
        h *= m;
        h ^= k;
    }
    // The one to three leftover bytes are folded in from the highest down, with one multiplication
    // at the end. Seven bytes make one word and a tail of three; a length divisible by four skips
    // this step.
    switch (bytes.size() - at) {
    case 3:
        h ^= std::uint32_t{bytes[at + 2]} << 16;
        [[fallthrough]];
    case 2:
        h ^= std::uint32_t{bytes[at + 1]} << 8;
        [[fallthrough]];
    case 1:
        h ^= bytes[at];
        h *= m;
    }
    h ^= h >> 13;
    h *= m;
    h ^= h >> 15;
    return h;
}

std::uint32_t assets::map::key_name_hash(std::string_view name)
{
    // Lower-casing first gives "Origin" and "origin" the same hash. The seed is part of the key
    // format: with another one the stored hashes would match no known name.
    const std::string lowered = base::ascii_lower(name);
    return murmur_hash2(std::span(reinterpret_cast<const std::uint8_t*>(lowered.data()), lowered.size()), 0x31415926u);
}

namespace {

// The game's own lumps store every key by its hash alone, so a key can be read only under a name some reader asks
// for: these are all the names that the map, environment and import readers look up.
constexpr std::string_view hashed_key_names[] = {
    "angles", "bakedshadowindex", "brightness", "brightnessscale", "classname", "color", "colormode",
    "colortemperature", "cubemapfogenddistance", "cubemapfogfalloffexponent", "cubemapfogheightend",
    "cubemapfogheightexponent", "cubemapfogheightstart", "cubemapfogmaxopacity", "cubemapfogstartdistance",
    "cubemapheightfog", "directlight", "enabled", "enableexposure", "fogcolor", "fogend", "fogendheight",
    "fogfalloffexponent", "fogmaxopacity", "fogstart", "fogstartheight", "fogstrength", "fogverticalexponent",
    "hammeruniqueid", "health", "heightfog", "master", "maxexposure", "message", "minexposure", "model", "origin",
    "postprocessing", "range", "rendercolor", "rendermode", "scale", "scales", "size_params", "skin", "skirt",
    "skyname", "soft_x", "soft_y", "spawnflags", "startdisabled", "targetmapname", "targetname", "tint_color",
};

const std::unordered_map<std::uint32_t, std::string_view>& names_by_hash()
{
    // Built once, on the first call. The views point at string literals, so they stay valid for
    // the whole program.
    static const auto table = [] {
        std::unordered_map<std::uint32_t, std::string_view> out;
        for (std::string_view name : hashed_key_names)
            out.emplace(assets::map::key_name_hash(name), name);
        return out;
    }();
    return table;
}

} // namespace

namespace {

// The value of an unnamed entry by the game's type code: 1 f32, 5 i32, 6 a byte (bool), 9 a colour's four bytes,
// 26 i64, 34 f64, 37 u32, 30 a NUL-terminated text. A fixed-size value cut by the blob's end reads as zero and sets
// `truncated`. False for any other code: the decoding ends there.
bool hashed_value(std::span<const std::uint8_t> blob, std::uint64_t at, std::uint32_t type, Value& value,
                  std::uint64_t& length, bool& truncated)
{
    // Sets the length even when the value is cut, and reports whether it is whole. Each case calls
    // it before reading, because the reads below dereference their result unchecked.
    auto fixed = [&](std::uint64_t size) {
        length = size;
        truncated = at > blob.size() || blob.size() - at < size;
        return !truncated;
    };
    switch (type) {
    case 1:
        value = Value(static_cast<double>(fixed(4) ? *assets::f32_at(blob, at) : 0.0f));
        return true;
    case 5:
        value = Value(std::int64_t{fixed(4) ? static_cast<std::int32_t>(*assets::u32_at(blob, at)) : 0});
        return true;
    case 6:
        value = Value(fixed(1) && blob[at] != 0);
        return true;
    case 9: {
        const bool whole = fixed(4);
        assets::kv3::Array colour;
        for (int k = 0; k < 4; ++k)
            colour.emplace_back(std::int64_t{whole ? blob[at + k] : 0});
        value = Value(std::move(colour));
        return true;
    }
    case 26:
        value = Value(fixed(8) ? *assets::read_le<std::int64_t>(blob, at) : std::int64_t{0});
        return true;
    case 34:
        value = Value(fixed(8) ? *assets::read_le<double>(blob, at) : 0.0);
        return true;
    case 37:
        value = Value(std::uint64_t{fixed(4) ? *assets::u32_at(blob, at) : 0u});
        return true;
    case 30: {
        const std::uint64_t start = std::min<std::uint64_t>(at, blob.size());
        std::uint64_t end = start;
        while (end < blob.size() && blob[end] != 0)
            ++end;
        value = Value(assets::kv3::make_text(assets::utf8_lossy(blob.subspan(start, end - start))));
        // The length includes the NUL: "abc" takes 4 bytes. A text without a NUL is kept up to the
        // blob's end and marked as truncated.
        length = end - at + 1;
        truncated = end >= blob.size();
        return true;
    }
    // The outputs are left as they were, so the caller can try its own table of codes on the same
    // position.
    default:
        return false;
    }
}

// What one entry of the table takes at most beside its name and text: its node with the name and the value, a
// colour's four values, and its share of the buckets while they grow.
constexpr std::uint64_t key_value_entry_bytes = 256;

std::uint64_t entry_bytes(std::string_view name, const assets::kv3::Value& value)
{
    // Text is the only part of a value whose size varies in the binary form; the fixed share
    // covers the rest, colours included.
    return key_value_entry_bytes + name.size() + value.as_text().value_or("").size();
}

} // namespace

// The layout is a 12-byte header (version 1, count of unnamed entries, count of named ones), then
// the entries with the unnamed first. Each entry holds a hash, a NUL-terminated name if it is a
// named one, a type code and the value. Damage ends the decoding, and what was read before it is
// returned.
assets::map::EntityKeyValues assets::map::decode_binary_key_values(std::span<const std::uint8_t> blob)
{
    EntityKeyValues keys;
    // Counted before each entry is kept, replaced ones too: the table never passes its ceiling.
    std::uint64_t held = 0;
    auto keep = [&](std::string name, Value value) {
        const std::uint64_t bytes = entry_bytes(name, value);
        // `held` never exceeds the ceiling, so the subtraction cannot wrap, as adding first might.
        if (bytes > binary_key_values_heap_ceiling - held)
            return false;
        held += bytes;
        keys.insert_or_assign(std::move(name), std::move(value));
        return true;
    };
    if (blob.size() < 12 || u32_at(blob, 0) != 1u)
        return keys;
    const std::uint32_t unnamed = *u32_at(blob, 4);
    const std::uint32_t named = *u32_at(blob, 8);
    // The sum saturates rather than wrapping to a small count. A count larger than the blob can
    // hold does no harm to the loop, which ends when the bytes run out.
    const std::uint32_t total = unnamed > 0xffffffffu - named ? 0xffffffffu : unnamed + named;
    std::uint64_t at = 12;
    for (std::uint32_t index = 0; index < total; ++index) {
        if (!u32_at(blob, at))
            break;
        at += 4;
        const std::uint32_t hash = *u32_at(blob, at - 4);
        std::string name;
        // The header's first count alone separates the two sorts of entry; nothing inside an entry
        // tells them apart.
        const bool has_name = index >= unnamed;
        if (has_name) {
            std::uint64_t end = at;
            while (end < blob.size() && blob[end] != 0)
                ++end;
            name = base::ascii_lower(utf8_lossy(blob.subspan(at, end - at)));
            at = end + 1; // past the NUL (or past the end when there is none)
        }
        // After a name without a NUL, `at` lies one past the end, so this read finds nothing and
        // the entry is dropped.
        const auto type = u32_at(blob, at);
        if (!type)
            break;
        at += 4;
        Value value;
        std::uint64_t length = 0;
        bool truncated = false;
        // Must run before a case below reads its value: it sets the step to the next entry and
        // tells whether the bytes are there.
        auto fixed = [&](std::uint64_t size) {
            length = size;
            truncated = at > blob.size() || blob.size() - at < size;
        };
        // Unnamed entries carry the game's own type codes; the value is kept when its hash names a known key. A code
        // only the named table knows steps over the entry by that table's size below, its value dropped.
        if (!has_name && hashed_value(blob, at, *type, value, length, truncated)) {
            // An entry whose hash is unknown is still stepped over by its length, so the entries
            // after it stay readable.
            if (auto known = names_by_hash().find(hash); known != names_by_hash().end())
                if (!keep(std::string(known->second), std::move(value)))
                    return keys;
            // The cut value has already been kept, as zero or as shortened text; only the entries
            // after it are given up.
            if (truncated)
                break;
            at += length;
            continue;
        }
        // The codes mean other things here than in hashed_value: 1 is a one-byte bool here and a
        // float there, and 6 is four bytes here and one there.
        switch (*type) {
        case 1:
            fixed(1);
            value = Value(!truncated && blob[at] != 0);
            break;
        case 2:
            fixed(4);
            value = Value(static_cast<double>(truncated ? 0.0f : *f32_at(blob, at)));
            break;
        case 3: {
            fixed(4);
            kv3::Array colour;
            for (int k = 0; k < 4; ++k)
                colour.emplace_back(std::int64_t{truncated ? 0 : blob[at + k]});
            value = Value(std::move(colour));
            break;
        }
        case 5:
            fixed(4);
            value = Value(std::int64_t{truncated ? 0 : static_cast<std::int32_t>(*u32_at(blob, at))});
            break;
        case 6:
            fixed(4);
            value = Value(std::uint64_t{truncated ? 0u : *u32_at(blob, at)});
            break;
        case 9:
        case 40: {
            fixed(12);
            std::string text;
            // Three floats become one text, such as "1 0.5 -2", which the readers split like a
            // vector written as text. A component that lies wholly inside a cut value is still
            // used; the others become 0.
            for (int k = 0; k < 3; ++k) {
                auto component = f32_at(blob, at + 4 * k);
                if (k)
                    text += ' ';
                text += f32_text(component.value_or(0.0f));
            }
            value = Value(kv3::make_text(text));
            break;
        }
        case 26:
            fixed(8);
            value = Value(std::int64_t{0});
            break;
        case 31:
            fixed(8);
            value = Value(std::uint64_t{0});
            break;
        case 30: {
            std::uint64_t end = std::min<std::uint64_t>(at, blob.size());
            while (end < blob.size() && blob[end] != 0)
                ++end;
            value = Value(kv3::make_text(utf8_lossy(blob.subspan(std::min<std::uint64_t>(at, blob.size()),
                                                                   end - std::min<std::uint64_t>(at, blob.size())))));
            // Counts the NUL, so that the next entry starts behind it.
            length = end - at + 1;
            truncated = end >= blob.size();
            break;
        }
        default:
            // The size of an unknown type is unknown too, so the next entry cannot be found.
            return keys;
        }
        // Unnamed entries that arrive here have their value dropped; they went through the switch
        // only for the length.
        if (has_name && !keep(std::move(name), std::move(value)))
            return keys;
        if (truncated)
            break;
        at += length;
    }
    return keys;
}

// The object form wins over the binary blob whenever its `values` is an object, even an empty one.
// An element with neither form gives an empty table.
assets::map::EntityKeyValues assets::map::decode_key_values(const kv3::Value& element)
{
    const auto& values = element.get("keyValues3Data").get("values");
    if (element.kind() == Kind::Object && element.get("keyValues3Data").kind() == Kind::Object &&
        values.kind() == Kind::Object) {
        EntityKeyValues keys;
        for (const auto& member : *values.get_if<kv3::Object>())
            keys.insert_or_assign(base::ascii_lower(*member.name), member.value);
        return keys;
    }
    if (const auto* blob = element.get("m_keyValuesData").get_if<kv3::Bytes>())
        return decode_binary_key_values(**blob);
    return {};
}

namespace {

// What decode_key_values takes while it reads `element`: a copy of each named value (its lists all the way down)
// with its entry in the table, or for a binary blob the most its table may take.
std::uint64_t key_values_bytes(const Value& element)
{
    constexpr std::uint64_t entry_bytes = sizeof(std::string) + sizeof(Value) + 32;
    const auto& values = element.get("keyValues3Data").get("values");
    // These tests must stay the same as in decode_key_values, in the same order; otherwise the
    // room charged belongs to a form that is not the one decoded.
    if (element.kind() == Kind::Object && element.get("keyValues3Data").kind() == Kind::Object &&
        values.kind() == Kind::Object) {
        std::uint64_t bytes = 0;
        for (const auto& member : *values.get_if<assets::kv3::Object>())
            bytes += member.name->size() + entry_bytes + assets::map::copy_bytes(member.value);
        return bytes;
    }
    // This is the most the table may take, not its real size, which is unknown before decoding.
    // decode_binary_key_values stops at the same ceiling.
    if (const auto* blob = element.get("m_keyValuesData").get_if<assets::kv3::Bytes>())
        return base::MemoryBudget::for_input((*blob)->size(), assets::map::binary_key_values_heap_ratio,
                                             assets::map::binary_key_values_heap_floor,
                                             assets::map::binary_key_values_heap_ceiling);
    return 0;
}

} // namespace

std::optional<float> assets::map::key_number(const EntityKeyValues& keys, std::string_view name)
{
    const Value* value = find(keys, name);
    if (!value)
        return std::nullopt;
    switch (value->kind()) {
    case Kind::Bool:
    case Kind::Int:
    case Kind::UInt:
    case Kind::Float:
        return static_cast<float>(*value->as_f64());
    case Kind::String:
        // The text must hold one number and nothing else after its markers: "[PR#]12" gives 12,
        // while "12 5" gives nothing.
        return parse_f32(strip_pr_markers(*value->as_text()));
    default:
        return std::nullopt;
    }
}

std::vector<float> assets::map::key_numbers(const EntityKeyValues& keys, std::string_view name)
{
    const Value* value = find(keys, name);
    if (!value)
        return {};
    // A lone number becomes a list of one. Lists and texts treat bad elements differently: in an
    // array they read as 0 and keep their place, in a text they are dropped.
    switch (value->kind()) {
    case Kind::Bool:
    case Kind::Int:
    case Kind::UInt:
    case Kind::Float:
        return {static_cast<float>(*value->as_f64())};
    case Kind::String:
        return parse_prefixed_numbers(*value->as_text());
    case Kind::Array:
        return value->to_f32_list();
    default:
        return {};
    }
}

bool assets::map::key_flag(const EntityKeyValues& keys, std::string_view name)
{
    const Value* value = find(keys, name);
    if (!value)
        return false;
    switch (value->kind()) {
    case Kind::Bool:
    case Kind::Int:
    case Kind::UInt:
    case Kind::Float:
        return value->is_truthy();
    case Kind::String:
        // The texts are matched exactly, so "True" and "2" are false although the number 2 is
        // true.
        return *value->as_text() == "true" || *value->as_text() == "1";
    default:
        return false;
    }
}

std::optional<Vec3> assets::map::value_vec3(const kv3::Value& value)
{
    // An array is accepted at any length and filled up with zeros, so [5] gives {5, 0, 0}. A text
    // with fewer than three numbers gives nothing, which lets the caller use its fallback.
    if (value.kind() == Kind::Array)
        return value.to_vec3();
    if (auto text = value.as_text()) {
        auto numbers = plain_numbers(*text);
        if (numbers.size() >= 3)
            return Vec3{numbers[0], numbers[1], numbers[2]};
    }
    return std::nullopt;
}

// Unlike value_vec3, a missing, short or mistyped value gives zero here. Nothing is returned only
// when a component is infinite or NaN.
std::optional<Vec3> assets::map::value_vec3_or_zero(const kv3::Value* value)
{
    Vec3 out{0, 0, 0};
    if (value && value->kind() == Kind::Array && value->as_list().size() > 2) {
        out = value->to_vec3();
    } else if (value && value->as_text()) {
        auto numbers = plain_numbers(*value->as_text());
        if (numbers.size() > 2)
            out = {numbers[0], numbers[1], numbers[2]};
    }
    for (float c : out)
        if (!std::isfinite(c))
            return std::nullopt;
    return out;
}

// The angles are pitch, yaw and roll in degrees. The matrix is stored column by column with the
// origin in elements 12 to 14, which read_interactive_entity relies on. Angles {0, 90, 0} send +X
// to +Y and +Y to -X, up to rounding.
assets::map::Matrix4 assets::map::entity_transform(const Vec3& origin, const Vec3& angles, const Vec3& scales)
{
    constexpr float to_radians = 0.017453292f;
    const float p = angles[0] * to_radians, y = angles[1] * to_radians, r = angles[2] * to_radians;
    const float sp = std::sin(p), cp = std::cos(p), sy = std::sin(y), cy = std::cos(y), sr = std::sin(r),
                cr = std::cos(r);
    // Columns of Rz(yaw) x Ry(pitch) x Rx(roll): the images of +X, +Y and +Z.
    const Vec3 x{cp * cy, cp * sy, -sp};
    const Vec3 yv{sr * sp * cy - cr * sy, sr * sp * sy + cr * cy, sr * cp};
    const Vec3 z{cr * sp * cy + sr * sy, cr * sp * sy - sr * cy, cr * cp};
    // Each scale multiplies a whole column, so scaling acts along the entity's own axes, before
    // the rotation.
    return {x[0] * scales[0], x[1] * scales[0], x[2] * scales[0], 0, yv[0] * scales[1], yv[1] * scales[1],
            yv[2] * scales[1], 0, z[0] * scales[2], z[1] * scales[2], z[2] * scales[2], 0, origin[0], origin[1],
            origin[2], 1};
}

// Three classes qualify outright. The two dynamic prop classes are decided by their health if it
// is a readable number, and otherwise by words in their target name or model. `by_class` tells
// these routes apart: it stays false for a match by words.
std::optional<assets::map::InteractiveEntity> assets::map::read_interactive_entity(const EntityKeyValues& keys,
                                                                                   const Matrix4& transform)
{
    const Value* classname = find(keys, "classname");
    if (!classname || !classname->as_text() || classname->as_text()->empty())
        return std::nullopt;
    const std::string lowered = base::ascii_lower(*classname->as_text());
    bool by_class = false;
    if (lowered == "func_breakable" || lowered == "func_breakable_surf" || lowered == "prop_door_rotating") {
        by_class = true;
    } else if (lowered == "prop_dynamic" || lowered == "prop_dynamic_override") {
        std::optional<double> health;
        if (const Value* h = find(keys, "health")) {
            if (h->kind() == Kind::String) {
                std::string_view text = *h->as_text();
                text = base::trim_ascii(text);
                double parsed = 0;
                // from_chars takes no leading plus, so "+50" would otherwise count as unreadable
                // and fall through to the name test.
                if (!text.empty() && text.front() == '+')
                    text.remove_prefix(1);
                auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
                if (!text.empty() && error == std::errc() && end == text.data() + text.size())
                    health = parsed;
            } else {
                health = h->as_f64();
            }
        }
        if (health) {
            // Written as a negation so that NaN is refused as well. A health of 0 ends the matter
            // here: a name with "glass" in it no longer helps.
            if (!(*health > 0))
                return std::nullopt;
            by_class = true;
        } else {
            const Value* target = find(keys, "targetname");
            std::string name = target ? lowered_text(*target) : std::string();
            std::string_view stripped = name;
            // The name is already lower-case, so strip_pr_markers, which looks for the upper-case
            // marker, would not find it.
            while (stripped.starts_with("[pr#]"))
                stripped.remove_prefix(5);
            const Value* model = find(keys, "model");
            const std::string model_name = model ? lowered_text(*model) : std::string();
            const bool by_name = stripped.find("vent") != std::string_view::npos ||
                                 stripped.find("window") != std::string_view::npos ||
                                 stripped.find("glass") != std::string_view::npos;
            // The model needs both words, while one word is enough in the target name.
            const bool by_model = model_name.find("vent") != std::string::npos && model_name.find("break") != std::string::npos;
            if (!by_name && !by_model)
                return std::nullopt;
        }
    } else {
        return std::nullopt;
    }
    InteractiveEntity entity;
    entity.classname = lowered;
    if (const Value* target = find(keys, "targetname"); target && target->as_text())
        entity.targetname = std::string(strip_pr_markers(*target->as_text()));
    // The position comes from the matrix, so it agrees with the transform the caller gives the
    // draw item.
    entity.origin = {transform[12], transform[13], transform[14]};
    entity.by_class = by_class;
    return entity;
}

// Anything but an object gives a default connection, and missing or non-text names become empty
// strings.
assets::map::EntityConnection assets::map::read_connection(const kv3::Value& connection)
{
    EntityConnection out;
    if (connection.kind() != Kind::Object)
        return out;
    auto text = [&](const char* name) { return std::string(connection.get(name).as_text().value_or("")); };
    out.output = text("m_outputName");
    out.target = text("m_targetName");
    out.input = text("m_inputName");
    out.override_param = text("m_overrideParam");
    // The literal text "(null)" is treated as no parameter.
    if (out.override_param == "(null)")
        out.override_param.clear();
    if (auto delay = connection.get("m_flDelay").as_f64()) {
        // Narrowed before the test, so a delay too large for a float becomes infinite and then 0,
        // as negative and NaN delays do.
        const float d = static_cast<float>(*delay);
        out.delay = std::isfinite(d) && d > 0 ? d : 0.0f;
    }
    if (auto times = connection.get("m_nTimesToFire").as_i64())
        out.times_to_fire = *times >= std::numeric_limits<std::int32_t>::min() && *times <= std::numeric_limits<std::int32_t>::max()
                                ? static_cast<std::int32_t>(*times)
                                : -1;
    return out;
}

assets::map::Entity assets::map::read_entity(const kv3::Value& element)
{
    Entity entity;
    entity.key_values = decode_key_values(element);
    // A reference to the table inside the entity, which keeps the full table beside the fields
    // picked out of it.
    const auto& keys = entity.key_values;
    if (const Value* c = find(keys, "classname"); c && c->as_text())
        entity.classname = base::ascii_lower(*c->as_text());
    if (const Value* t = find(keys, "targetname"); t && t->as_text())
        entity.targetname = std::string(*t->as_text());
    entity.origin = value_vec3_or_zero(find(keys, "origin"));
    entity.angles = value_vec3_or_zero(find(keys, "angles"));
    for (const auto& connection : element.get("m_connections").as_list())
        entity.connections.push_back(read_connection(connection));
    return entity;
}

std::vector<assets::map::Entity> assets::map::read_entities(const kv3::Value& data)
{
    std::vector<Entity> out;
    for (const auto& element : data.get("m_entityKeyValues").as_list())
        out.push_back(read_entity(element));
    return out;
}

std::optional<std::string> assets::map::find_texture_path(const std::vector<std::string>& paths, std::string_view name)
{
    // The leading slash makes the name match a whole file name: "sky" finds "maps/sky.vtex" but
    // not "maps/bluesky.vtex". The first matching path wins.
    const std::string suffix = "/" + std::string(name) + ".vtex";
    for (const auto& path : paths)
        if (path.ends_with(suffix))
            return path;
    return std::nullopt;
}

namespace {

// The tint of `rendercolor`; white unless it gives three numbers.
assets::map::Vec4 render_tint(const EntityKeyValues& keys)
{
    std::vector<float> numbers;
    // Text drops words that are no numbers, while an array reads such elements as 0; a lone number
    // gives an empty list and so white.
    if (const Value* colour = find(keys, "rendercolor"))
        numbers = colour->as_text() ? assets::map::plain_numbers(*colour->as_text()) : colour->to_f32_list();
    // "255 128 0" gives {1, 0.502, 0, 1}. A fourth number is ignored and alpha stays 1.
    if (numbers.size() >= 3)
        return {numbers[0] / 255, numbers[1] / 255, numbers[2] / 255, 1};
    return {1, 1, 1, 1};
}

bool hidden_by_render_mode(const EntityKeyValues& keys)
{
    const Value* mode = find(keys, "rendermode");
    if (!mode)
        return false;
    if (const auto* i = mode->get_if<std::int64_t>())
        return *i == 10;
    if (const auto* u = mode->get_if<std::uint64_t>())
        return *u == 10;
    // A fraction is cut toward zero before the comparison, so 10.7 counts as 10. Texts and bools
    // hide nothing.
    if (const auto* d = mode->get_if<double>())
        return saturating_i64(*d) == 10;
    return false;
}

} // namespace

namespace {

// Adds `amount` to `total` unless that passes `limit`; false when it would.
bool add_within(std::atomic<std::uint64_t>& total, std::uint64_t amount, std::uint64_t limit)
{
    std::uint64_t seen = total.load();
    do {
        // Compares by subtraction so that a huge amount cannot overflow: with a limit of 100 and
        // 90 taken, an amount of 20 is refused because 90 > 80, and the total stays unchanged.
        if (amount > limit || seen > limit - amount)
            return false;
    } while (!total.compare_exchange_weak(seen, seen + amount));
    return true;
}

} // namespace

base::Result<void, assets::AssetError> assets::map::WorldBudget::pass(Passed which)
{
    int expected = none;
    // Succeeds only while nothing has been recorded. A later limit leaves the first in place, so
    // callers on different threads report the same cause. Either way something is recorded by now,
    // so exceeded() has an error to dereference.
    passed_.compare_exchange_strong(expected, which);
    return base::unexpected(*exceeded());
}

std::optional<assets::AssetError> assets::map::WorldBudget::exceeded() const
{
    switch (passed_.load()) {
    case bytes:
        return asset_error(fmt::format("the world's files decode to more than {} bytes", limits_.decoded_bytes));
    case draw_items:
        return asset_error(fmt::format("the world has more than {} draw items", limits_.draw_items));
    case room_full:
        // The two zeros keep the refused amount out of the error. is_room_refusal builds the same
        // error to compare texts, so the arguments here, there and in try_hold must stay alike.
        return budget_error(base::BudgetExceeded{room_.name(), room_.limit(), 0, 0});
    case stopped:
        return asset_error("the read was stopped");
    default:
        return std::nullopt;
    }
}

base::Result<void, assets::AssetError> assets::map::WorldBudget::check_stop()
{
    // A recorded limit comes before the stop request, so a stop does not replace the cause that
    // ended the read.
    if (passed_.load() != none)
        return base::unexpected(*exceeded());
    if (stop_.stop_requested())
        return pass(stopped);
    return {};
}

base::Result<void, assets::AssetError> assets::map::WorldBudget::take_bytes(std::uint64_t amount)
{
    TRY(check_stop());
    // These bytes count everything decoded over the whole read and are not given back, unlike the
    // charges on the room.
    if (!add_within(bytes_, amount, limits_.decoded_bytes))
        return pass(bytes);
    return {};
}

base::Result<void, assets::AssetError> assets::map::WorldBudget::hold(std::uint64_t amount)
{
    TRY(check_stop());
    // A refusal here is latched and ends the whole read; try_hold makes the same charge without
    // latching.
    if (!room_.charge(amount))
        return pass(room_full);
    return {};
}

base::Result<void, assets::AssetError> assets::map::WorldBudget::take_kept(std::uint64_t amount)
{
    // Bytes already counted stay counted if the room then refuses, which no longer matters because
    // that refusal is latched.
    TRY(take_bytes(amount));
    return hold(amount);
}

// Brings an error from a reader that was charging the room into the latched state. Other errors
// pass through unchanged. The result may name an earlier limit than the room, since the first one
// recorded wins.
assets::AssetError assets::map::WorldBudget::met(AssetError error)
{
    if (!is_room_refusal(error))
        return error;
    (void)pass(room_full);
    return *exceeded();
}

bool assets::map::WorldBudget::is_room_refusal(const AssetError& error) const
{
    // Errors carry no code that is used here, so the text identifies the refusal.
    return error.message == budget_error(base::BudgetExceeded{room_.name(), room_.limit(), 0, 0}).message;
}

// Takes both counts or neither, and does not latch: an item that is too big can be refused while
// smaller ones still fit.
std::optional<assets::AssetError> assets::map::WorldBudget::try_geometry(std::uint64_t vertex_count,
                                                                        std::uint64_t index_count)
{
    if (!add_within(vertices_, vertex_count, limits_.vertices))
        return asset_error(fmt::format("the world's meshes hold more than {} vertices", limits_.vertices));
    if (!add_within(indices_, index_count, limits_.indices)) {
        // The vertices were already added and must be returned, or a refused item would use up the
        // limit for the others.
        vertices_.fetch_sub(vertex_count);
        return asset_error(fmt::format("the world's meshes hold more than {} indices", limits_.indices));
    }
    return std::nullopt;
}

void assets::map::WorldBudget::give_back_geometry(std::uint64_t vertex_count, std::uint64_t index_count)
{
    // The counts must be ones that try_geometry accepted earlier, returned once; anything more
    // would wrap the unsigned totals.
    vertices_.fetch_sub(vertex_count);
    indices_.fetch_sub(index_count);
}

std::optional<assets::AssetError> assets::map::WorldBudget::try_hold(std::uint64_t amount)
{
    if (!room_.charge(amount))
        return budget_error(base::BudgetExceeded{room_.name(), room_.limit(), 0, 0});
    return std::nullopt;
}

assets::map::ItemCharge::~ItemCharge()
{
    // An item that was not kept returns its geometry and room here, on whatever path it ended.
    // Bytes counted by take_kept stay counted.
    if (kept_)
        return;
    budget_.give_back_geometry(vertices_, indices_);
    budget_.room().release(held_);
}

base::Result<void, assets::AssetError> assets::map::ItemCharge::take_geometry(std::uint64_t vertex_count,
                                                                            std::uint64_t index_count)
{
    TRY(budget_.check_stop());
    if (auto refused = budget_.try_geometry(vertex_count, index_count)) {
        // The refusal is copied before the error is moved out. It is set only when this item's
        // amount is refused, not when check_stop fails, so the two cases can be told apart.
        refusal_ = *refused;
        return base::unexpected(std::move(*refused));
    }
    vertices_ += vertex_count;
    indices_ += index_count;
    return {};
}

base::Result<void, assets::AssetError> assets::map::ItemCharge::hold(std::uint64_t amount)
{
    TRY(budget_.check_stop());
    if (auto refused = budget_.try_hold(amount)) {
        refusal_ = *refused;
        return base::unexpected(std::move(*refused));
    }
    // Added only after the charge succeeded, so the destructor releases exactly what was taken.
    held_ += amount;
    return {};
}

base::Result<void, assets::AssetError> assets::map::ItemCharge::take_kept(std::uint64_t amount)
{
    // The decoded bytes go through the world's budget, where passing the limit is latched; the
    // room goes through this item's own hold, where it is not.
    TRY(budget_.take_bytes(amount));
    return hold(amount);
}

base::Result<void, assets::AssetError> assets::map::WorldBudget::take_resource(const resource::Resource& resource)
{
    return take_bytes(resource::decoded_bytes(resource));
}

base::Result<void, assets::AssetError> assets::map::WorldBudget::take_lump()
{
    // fetch_add returns the count before this lump: with a limit of 3 the calls see 0, 1 and 2 and
    // pass, and the fourth sees 3 and fails. This error is not latched.
    if (lumps_.fetch_add(1) >= limits_.entity_lumps)
        return base::unexpected(
            asset_error(fmt::format("the entity lumps reach more than {} lumps", limits_.entity_lumps)));
    return {};
}

base::Result<void, assets::AssetError> assets::map::WorldBudget::take_draw_item(std::size_t held)
{
    TRY(check_stop());
    // `held` is the number of items before the new one, so exactly `draw_items` of them fit. Call
    // this before adding the item.
    if (held >= limits_.draw_items)
        return pass(draw_items);
    return hold(held_bytes_per_draw_item);
}

// Appends to the caller's lists and updates the sun and environment in place. When it fails, what
// was added before the error stays there.
base::Result<void, assets::AssetError> assets::map::read_entity_lump(const GameFiles& files, std::string_view name,
                                                                     std::vector<DrawItem>& items, SunLight& sun,
                                                                     MapEnvironment& environment,
                                                                     std::vector<InteractiveEntity>& interactive,
                                                                     std::uint32_t depth, WorldBudget* budget)
{
    // Without a budget the walk makes one of its own, and the children receive it too, so the
    // limits still cover the whole tree of lumps.
    if (!budget) {
        WorldBudget own;
        return read_entity_lump(files, name, items, sun, environment, interactive, depth, &own);
    }
    // The first call normally has depth 0, which allows nine levels. Deeper lumps are skipped
    // without an error, and this also ends a chain of lumps that name each other.
    if (depth > 8)
        return {};
    TRY(budget->take_lump());
    // The lump's file and values are let go when its walk (with its children's) ends.
    base::MemoryBudget lump_room(budget->room().name(), budget->room().limit(), &budget->room());
    auto read = read_resource_context(files, name, &lump_room);
    if (!read)
        return base::unexpected(budget->met(std::move(read.error())));
    auto& resource = *read;
    // No resource and no error means there is nothing to read, so the lump adds nothing and the
    // walk goes on.
    if (!resource)
        return {};
    TRY(budget->take_resource(*resource));
    auto values = resource::read_kv3_block(*resource, "DATA", &lump_room);
    if (!values)
        return base::unexpected(budget->met(std::move(values.error())));
    const auto& data = *values;

    for (const auto& element : data.get("m_entityKeyValues").as_list()) {
        // The keys copy their values out of the lump's: taken from the room before they are made, given back with
        // them.
        base::BudgetCharge keys_room(lump_room);
        if (auto taken = keys_room.grow(key_values_bytes(element)); !taken)
            return base::unexpected(budget->met(budget_error(taken.error())));
        const EntityKeyValues keys = decode_key_values(element);
        const Value* classname_value = find(keys, "classname");
        const std::string classname(classname_value ? classname_value->as_text().value_or("") : "");
        auto vector_key = [&](const char* key, Vec3 fallback) {
            const Value* value = find(keys, key);
            // A key that is present but unreadable gets the fallback too: an unreadable `scales`
            // gives 1 on each axis, not 0, which would flatten the model.
            return value ? value_vec3(*value).value_or(fallback) : fallback;
        };
        const Matrix4 transform = entity_transform(vector_key("origin", {0, 0, 0}), vector_key("angles", {0, 0, 0}),
                                                   vector_key("scales", {1, 1, 1}));
        // An index rather than a pointer, because the vector may move its elements as it grows.
        std::optional<std::size_t> interactive_index;
        if (auto entity = read_interactive_entity(keys, transform)) {
            // Its target name is a copy of a text that the lump keeps once however many entities name it.
            TRY(budget->take_kept(entity->targetname.size()));
            interactive.push_back(std::move(*entity));
            interactive_index = interactive.size() - 1;
        }
        // Runs after the interactive test, so an entity can be recorded there and still be claimed
        // here; a claimed one makes no draw item.
        if (handle_environment_entity(classname, keys, transform, sun, environment))
            continue;

        // The draw item rule.
        if (keys.empty())
            continue;
        const Value* model = find(keys, "model");
        if (!model || !model->as_text() || model->as_text()->empty())
            continue;
        // Compared with the class name as written, not lower-cased.
        if (classname == "prop_dynamic_override_nodraw" || classname == "csgo_player_previewmodel" ||
            classname.starts_with("trigger_"))
            continue;
        if (hidden_by_render_mode(keys))
            continue;
        // The item keeps copies of texts that the lump keeps once however many entities name them.
        const Value* skin = find(keys, "skin");
        TRY(budget->take_kept(model->as_text()->size() + (skin && skin->as_text() ? skin->as_text()->size() : 0)));
        // The world's list of models and its index may copy the name again, and so may a warning of the item.
        TRY(budget->hold(2 * model->as_text()->size()));
        DrawItem item;
        item.transform = transform;
        item.tint = render_tint(keys);
        // The model path is lower-cased, while the skin keeps its spelling.
        item.model = base::ascii_lower(*model->as_text());
        if (skin && skin->as_text())
            item.skin = std::string(*skin->as_text());
        item.lightmapped = false;
        TRY(budget->take_draw_item(items.size()));
        // Must come before the push, while size() is still the index this item will get.
        if (interactive_index)
            interactive[*interactive_index].draw_item = items.size();
        items.push_back(std::move(item));
    }

    // Children come after the lump's own entities. This lump's values and room stay held
    // meanwhile, so a chain of nested lumps is in memory at once; child entries that are not text
    // are skipped.
    for (const auto& child : data.get("m_childLumps").as_list())
        if (auto child_name = child.as_text())
            TRY(read_entity_lump(files, *child_name, items, sun, environment, interactive, depth + 1, budget));
    return {};
}
