/*
 * Turns members of the arena's JSON into the short texts the editor shows, keeping no state
 * between calls. An object's label starts from its own "Name"; without one, describe_object picks
 * a word from the kind, or from the "Role" or "Kind" member through small lookup helpers, and adds
 * the position counted from 1. Variants go the same way through variant_label, which
 * bot_variants_summary reuses for a bot with a single variant, and recipe_title serves both
 * variant labels and recipe summaries. Values that are missing or not known end in a general word
 * instead of an error.
 */
#include "tolvo-editor/document/labels.h"

#include "tolvo-editor/document/objects/recording.h"
#include "tolvo-editor/document/arena_edit.h"
#include "arena-format/enums.h"
#include "base/json/number.h"
#include "base/white_space.h"
#include "arena-format/json/access.h"
#include "arena-format/json/names.h"
#include "sim/recipes/recipes.h"

#include <array>
#include <cstdio>

namespace editor::labels {

namespace {

using base::json::Array;

std::string numbered(std::string_view word, std::size_t n)
{
    return std::string(word) + " " + std::to_string(n);
}

// Returns the literal from the list, not `kind`, so the result doesn't depend on how long the
// arena's own string lives. The match is exact: "fire" gives "Unknown".
std::string_view world_word(std::string_view kind)
{
    for (std::string_view word : { "Fire", "Door", "Vent", "Smoke", "Glass" })
        if (kind == word)
            return word;
    return "Unknown";
}

std::string_view prop_word(const Value& prop)
{
    // A prop whose kind can't be told still gets a label, the general "Prop"; the return after the
    // switch gives the same word for an enum value without a case.
    auto kind = ::arena::json::kind_of(prop);
    if (!kind)
        return "Prop";
    switch (*kind) {
    case ::arena::PropKind::Normal:
        return "Normal";
    case ::arena::PropKind::Bhop:
        return "Bhop";
    case ::arena::PropKind::Launch:
        return "Launch";
    case ::arena::PropKind::Break:
        return "Break";
    }
    return "Prop";
}

// The shortest plain decimal that reads back to the value, without an exponent or a trailing ".0".
std::string plain_number(double value)
{
    std::string text = base::json::plain_float_text(value);
    // Whole numbers lose their fraction here: "3.0" becomes "3", while "2.5" stays as it is.
    if (text.ends_with(".0"))
        text.resize(text.size() - 2);
    return text;
}

// A JSON number is held as one of three types and get_if matches just the exact one, so all three
// are tried; with the double alone, a count written as 3 would read as 1.
double count_bound(const Array& count, std::size_t i)
{
    if (i >= count.size())
        return 1;
    if (const auto* d = count[i].get_if<double>())
        return *d;
    if (const auto* u = count[i].get_if<std::uint64_t>())
        return static_cast<double>(*u);
    if (const auto* s = count[i].get_if<std::int64_t>())
        return static_cast<double>(*s);
    return 1;
}

// The search goes on behind the inserted text, so a replacement that contains `from` is not
// replaced again. `from` must not be empty, since an empty text is found at every position and the
// loop would not end.
void replace_all(std::string& text, std::string_view from, std::string_view to)
{
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// The separator belongs to the part, so parts can be joined directly and a count of 0 leaves no
// stray dot: 0 gives "", 1 gives " · 1 crouch" and 3 gives " · 3 crouches" with the ending "es".
std::string plural_part(std::size_t count, std::string_view noun, std::string_view ending)
{
    if (count == 0)
        return "";
    return " \u00b7 " + std::to_string(count) + " " + std::string(noun) + (count == 1 ? "" : std::string(ending));
}

} // namespace

std::string one_line(std::string_view name)
{
    const std::string_view kept = ::arena::cut_name(name, line_characters);
    // A difference in size means that something was cut. The ellipsis is added after the cut, so
    // it comes on top of the characters kept.
    return kept.size() == name.size() ? std::string(name) : std::string(kept) + "\u2026";
}

std::string describe_object(ObjectKind kind, const Value& object, std::size_t index)
{
    // A name of only white space would show as an empty row: it counts as none.
    std::string_view name = ::arena::json::str_field(object, "Name");
    if (!base::trim_white_space(name).empty())
        return one_line(name);
    std::size_t n = index + 1;
    switch (kind) {
    case ObjectKind::Spawn:
        // The first spawn carries no number and the next one is "Player spawn 2", so numbers still
        // match positions in the list.
        return index == 0 ? "Player spawn" : numbered("Player spawn", n);
    case ObjectKind::Bot:
        return numbered("Bot", n);
    case ObjectKind::Zeduva:
        return numbered("Zeduva", n);
    case ObjectKind::Route:
        return numbered("Route", n);
    case ObjectKind::Zone:
        // Numbers run through the whole list, not per role: a Finish zone after two fail zones is
        // "Finish 3".
        return numbered(zone_role_hint(::arena::json::str_field(object, "Role")), n);
    case ObjectKind::Wall:
        // Every role but "Marker", a missing one included, reads as a fail wall.
        return numbered(::arena::json::str_field(object, "Role") == "Marker" ? "Marker wall" : "Fail wall", n);
    case ObjectKind::Point:
        return numbered(::arena::json::str_field(object, "Role") == "Wake" ? "Wake-up point" : "Point", n);
    case ObjectKind::Path:
        return numbered("Path", n);
    case ObjectKind::World:
        return numbered(world_word(::arena::json::str_field(object, "Kind")), n);
    case ObjectKind::Prop:
        return numbered(prop_word(object), n);
    case ObjectKind::Target:
        return numbered("Targets", n);
    case ObjectKind::Bomb:
    case ObjectKind::None:
        return "Bomb";
    }
    return "Bomb";
}

std::vector<std::pair<std::string, std::string>> other_bot_labels(const Value& arena, std::size_t skip)
{
    std::vector<std::pair<std::string, std::string>> out;
    auto bots = ::arena::json::array_field(arena, "Bots");
    for (std::size_t i = 0; i < bots.size(); ++i)
        if (i != skip)
            out.emplace_back(std::string(::arena::json::id_of(bots[i])), describe_object(ObjectKind::Bot, bots[i], i));
    return out;
}

std::string bot_variants_summary(const Value& bot)
{
    auto variants = ::arena::json::variants_of(bot);
    if (variants.empty())
        return "Holds its spot";
    if (variants.size() == 1)
        return variant_label(variants[0]);
    return std::to_string(variants.size()) + " variants";
}

std::string_view zone_role_hint(std::string_view role)
{
    if (role.empty() || role == "Fail")
        return "Fail zone";
    // These roles are their own display names, so the view passed in is returned. It points into
    // the caller's text and must not be kept after that text changes or goes away; the other
    // results are literals.
    if (role == "Checkpoint" || role == "Finish" || role == "Marker")
        return role;
    if (role == "Keep")
        return "Keep-inside zone";
    if (role == "Wake")
        return "Wake-up zone";
    return "Zone";
}

std::span<const RankedChoice> ranked_choices()
{
    using ::arena::RankedKind;
    // Static, because the span returned refers to this array after the call. The entry with the
    // empty value is what lets ranked_title find "Not ranked" for an arena without a ranking.
    static constexpr std::array<RankedChoice, 5> choices { { { ::arena::enum_name(RankedKind::aim), "Aim" },
        { ::arena::enum_name(RankedKind::awp), "AWP" }, { ::arena::enum_name(RankedKind::utility), "Utility" },
        { ::arena::enum_name(RankedKind::movement), "Movement" }, { "", "Not ranked" } } };
    return choices;
}

std::string_view ranked_title(std::string_view ranked)
{
    for (const RankedChoice& choice : ranked_choices())
        if (choice.value == ranked)
            return choice.title;
    return {};
}

std::string_view recipe_title(std::string_view kind)
{
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 8> titles { {
        { "Wide", "Wide swing" },
        { "Jiggle", "Jiggle" },
        { "JumpPeek", "Jump peek" },
        { "Wackamole", "Wackamole" },
        { "Turtle", "Turtle" },
        { "Shoulder", "Shoulder (bait)" },
        { "Hold", "Hold" },
        { "Sidestep", "Sidestep" },
    } };
    for (const auto& [name, title] : titles)
        if (name == kind)
            return title;
    return "Recipe";
}

bool needs_swing(std::string_view kind)
{
    using ::arena::RecipeKind;
    const std::optional<RecipeKind> known = sim::recipes::recipe_kind_from_name(kind);
    // `known` is tested first because a name that is no recipe kind gives an empty optional, which
    // must not be dereferenced; such a name needs no swing.
    return known
        && (*known == RecipeKind::Wide || *known == RecipeKind::Jiggle || *known == RecipeKind::JumpPeek
            || *known == RecipeKind::Turtle || *known == RecipeKind::Shoulder);
}

std::string variant_label(const Value& variant)
{
    std::string_view name = ::arena::json::str_field(variant, "Name");
    if (!name.empty())
        return one_line(name);
    // Without a name, the label follows the source that motion_source picks for the variant, and a
    // variant with no source is plainly "Variant".
    auto source = ::arena::json::motion_source(variant);
    if (!source)
        return "Variant";
    switch (*source) {
    case ::arena::json::MotionSource::Recipe: {
        const Value* recipe = ::arena::json::field(variant, "Recipe");
        // An absent recipe or kind passes "" on, which recipe_title turns into "Recipe".
        return std::string(recipe_title(recipe ? ::arena::json::str_field(*recipe, "Kind") : ""));
    }
    case ::arena::json::MotionSource::Timeline:
        return "Keys";
    case ::arena::json::MotionSource::Frames:
        return "Recording";
    }
    return "Variant";
}

// The count comes from the "Count" array when there is one. Without it, or when it is no array,
// Shoulder shows 1–2 and Jiggle 1–3, and other kinds show the title alone. For "Wide", [2, 4]
// gives "Wide swing (2–4×)" and [3, 3] gives "Wide swing (3×)".
std::string recipe_summary(const Value& recipe)
{
    std::string_view kind = ::arena::json::str_field(recipe, "Kind");
    std::string title(recipe_title(kind));
    double lo = 0;
    double hi = 0;
    const Value* count = ::arena::json::field(recipe, "Count");
    if (const auto* bounds = count ? count->get_if<Array>() : nullptr) {
        // A count of fewer than two numbers shows what it has: a missing bound reads 1, as a non-number does.
        lo = count_bound(*bounds, 0);
        hi = count_bound(*bounds, 1);
    } else if (kind == "Shoulder") {
        lo = 1;
        hi = 2;
    } else if (kind == "Jiggle") {
        lo = 1;
        hi = 3;
    } else {
        return title;
    }
    // Both bounds are doubles by now, so 2 and 2.0 count as equal and show as one number.
    if (lo == hi)
        return title + " (" + plain_number(lo) + "\u00d7)";
    return title + " (" + plain_number(lo) + "\u2013" + plain_number(hi) + "\u00d7)";
}

std::string recording_length_text(const Value* recording)
{
    const arena::RecordingRef ref(recording);
    const auto frames = ref.frames();
    // Must come before the subtraction below: the size is unsigned, and 0 - 1 would wrap to a huge
    // length.
    if (frames.empty())
        return "empty";
    char text[64];
    // The length is counted in steps between frames, one fewer than the frames: 65 frames at a
    // rate of 32 last 64 / 32 = "2.0 s", and a single frame lasts "0.0 s".
    std::snprintf(text, sizeof text, "%.1f s", static_cast<double>(frames.size() - 1) / ref.rate());
    return text;
}

// Jumps are counted by jump_spans over samples built from the frames; crouches are counted here,
// from the frames themselves.
std::string recording_moves_text(const Value& recording)
{
    auto frames = ::arena::json::read_frames(&recording);
    std::vector<arena::MotionSample> samples;
    samples.reserve(frames.size());
    for (const auto& frame : frames)
        samples.push_back({ frame.x, frame.y, frame.z, frame.a, 0 });
    std::size_t jumps = arena::jump_spans(samples).size();
    std::size_t crouches = 0;
    bool in_crouch = false;
    for (const auto& frame : frames) {
        bool crouched = frame.d && !frame.a;
        // Only the change into a crouch counts, so a run of crouched frames is one crouch, also
        // when the recording begins with it. A frame with `a` set ends the run: `d` set on three
        // frames with `a` set on the middle one gives 2.
        if (crouched && !in_crouch)
            ++crouches;
        in_crouch = crouched;
    }
    return plural_part(jumps, "jump", "s") + plural_part(crouches, "crouch", "es");
}

std::string grenade_label(std::string_view weapon)
{
    std::string text(weapon);
    replace_all(text, "weapon_", "");
    // Has to run before the plain "grenade" is removed, or "weapon_incgrenade" would end up as
    // "inc" instead of "incendiary".
    replace_all(text, "incgrenade", "incendiary");
    replace_all(text, "grenade", "");
    return text;
}

std::string_view door_state_title(std::string_view kind, std::string_view state)
{
    // Door states that match nothing in this branch fall through to the shared ones below, so a
    // door can also be "Broken" or "Intact". "Open" on any other kind reaches the end and gives
    // "?".
    if (kind == "Door") {
        if (state.empty())
            return "as the map has it";
        if (state == "Open")
            return "open";
        if (state == "Closed")
            return "closed";
        if (state == "Locked")
            return "locked (can't be opened)";
    } else if (state.empty()) {
        return "intact";
    }
    if (state == "Broken")
        return "broken at the start";
    if (state == "Intact")
        return "intact";
    return "?";
}

std::string counted_line(std::uint64_t count, std::string_view text)
{
    return std::to_string(count) + " \u00b7 " + std::string(text);
}

std::string fps_label(std::uint32_t fps)
{
    return std::to_string(fps) + " fps";
}

} // namespace editor::labels
