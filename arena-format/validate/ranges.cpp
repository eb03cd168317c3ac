/*
 * Walks an arena's JSON tree along tables of member paths and reports each number outside its
 * range. The tables nest as the document does, and one walker template serves both the editor's
 * parsed tree and the document's raw tree. The road taken decides which breaches are left to other
 * checks, so that a fault is not told twice. A last pass looks at the weights of each bot's
 * variants, which no range on a single number can judge.
 */
#include "arena-format/validate/ranges.h"

#include "arena-format/json/access.h"
#include "arena-format/validate/findings.h"
#include "base/json/number.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <optional>
#include <span>
#include <string_view>

namespace {

using base::json::RawValue;
using base::json::Value;

// Where one side of a range is already said in other words: nowhere, by the document's typed checks alone (which the
// editor's list does not run), or by checks both roads run.
enum class Said : std::uint8_t { nowhere, by_document, everywhere };
// Which caller the walk serves. It decides how a by_document side is treated, and whether
// fractions in whole ranges and infinite numbers are reported here.
enum class Road : std::uint8_t { editor, document };

// Both ends are allowed values: a time of exactly 300 passes and 300.5 does not. `rule` is the
// text put in brackets at the end of a sentence, so it has to change together with the bounds.
struct Range {
    double low;
    double high;
    // Also asks for a number without a fraction, which is tested on the editor's road alone.
    bool whole;
    std::string_view rule;
};

// The ranges, each with its reason: the game world's ±16384 u and a run's 300 s at 64 ticks a second bound most.
constexpr Range position { -16384, 16384, false, "a position stays within ±16384 u" };
// 32768 is the whole width of the position range, from -16384 to 16384.
constexpr Range distance { 0, 32768, false, "a distance stays within 0 to 32768 u" };
constexpr Range signed_distance { -32768, 32768, false, "a distance stays within ±32768 u" };
constexpr Range speed { -16384, 16384, false, "a speed stays within ±16384 u/s" };
constexpr Range angle { -360, 360, false, "an angle stays within ±360°" };
constexpr Range pitch { -90, 90, false, "a pitch stays within ±90°" };
constexpr Range time { 0, 300, false, "a time stays within the 0 to 300 s a run lasts" };
// Pacing's wait between bots: below 0 a bot comes out without waiting, which the editor warns of.
constexpr Range signed_time { -300, 300, false, "a wait stays within ±300 s" };
constexpr Range percent { 0, 100, false, "a percentage stays within 0 to 100" };
// The same bounds as `percent`, but 62.5 passes there and breaks this one on the editor's road.
constexpr Range whole_percent { 0, 100, true, "a percentage is a whole number within 0 to 100" };
constexpr Range fraction { 0, 1, false, "a fraction stays within 0 to 1" };
constexpr Range factor { 0, 100, false, "a factor stays within 0 to 100" };
constexpr Range scale { 0, 16, false, "a scale stays within 0 to 16" };
constexpr Range weight { 0, 1000000, false, "a weight stays within 0 to 1000000" };
constexpr Range rate { 1, 1024, false, "a rate stays within 1 to 1024 a second" };
constexpr Range whole_rate { 1, 1024, true, "a rate is a whole number within 1 to 1024 a second" };
// A tick of the run's 300 s each.
constexpr Range count { 0, 19200, false, "a count stays within 0 to 19200" };
// 19200 is 300 s times 64 ticks a second.
constexpr Range whole_count { 0, 19200, true, "a count is a whole number within 0 to 19200" };
constexpr Range bots { 0, 4096, true, "a number of bots is a whole number within 0 to 4096" };
constexpr Range layout { 0, 4095, true, "a layout is a whole number within 0 to 4095" };
constexpr Range seat { 0, 63, true, "a seat is a whole number within 0 to 63" };
constexpr Range health { 1, 100000, true, "a health is a whole number within 1 to 100000" };
// Unlike `health`, this one lets 0 and fractions pass.
constexpr Range health_key { 0, 100000, false, "a health stays within 0 to 100000" };
constexpr Range counter { -1000000000, 1000000000, false, "a value stays within ±1000000000" };
constexpr Range elo { 0, 100000, false, "an Elo stays within 0 to 100000" };
constexpr Range grid_side { 1, 1024, true, "a grid's side is a whole number within 1 to 1024" };
constexpr Range targets_at_once { 1, 64, true, "a number of targets at once is a whole number within 1 to 64" };
// 2^64 less the last double below it: the largest double that is still an unsigned 64-bit integer.
constexpr Range u64 { 0, 18446744073709549568.0, true, "a whole number within 0 to 18446744073709551615" };
// A double holds each 32-bit integer exactly, so this bound is the type's own maximum.
constexpr Range u32 { 0, 4294967295.0, true, "a whole number within 0 to 4294967295" };

struct Schema;

// One number member, or one record reached through a path ("Release.Delay", "Variants[]", "Flight.Path[][1]",
// "*[].T": `*` is any member, `[]` every element, `[k]` the element k). A row with `parts` checks a V3's X, Y and Z,
// or every element of an array (a range's two ends, a point's three coordinates).
struct Row {
    // Read from left to right by Walk::follow and Walk::down. A malformed path is not detected: a
    // misspelt name simply matches nothing, and its number goes unchecked without a word.
    std::string_view path;
    // Null only in a row with `nested`; Walk::number reads it without a test.
    const Range* range = nullptr;
    bool parts = false;
    // These two are judged apart, since another check may cover one end only. A Weight of -1 is
    // left to the typed checks on the document's road, while one above 1000000 is reported here on
    // both roads.
    Said low = Said::nowhere;
    Said high = Said::nowhere;
    // A function and not a reference, so that a schema can name itself: steps hold a Repeat, which
    // holds steps.
    const Schema& (*nested)() = nullptr;
};

// A record's rows; `word` names each record of a list by its Id ("bot b") where the list's items are spoken of so.
struct Schema {
    // An empty word keeps the outer label and path going; a word starts a new label and a fresh
    // path.
    std::string_view word;
    std::span<const Row> rows;
};

// A row for a single number. Both sides default to being reported here, so a new row needs a mark
// only where another check already speaks.
constexpr Row one(std::string_view path, const Range& range, Said low = Said::nowhere, Said high = Said::nowhere)
{
    return Row { path, &range, false, low, high, nullptr };
}

// A row for a V3 or an array of numbers, in which each number is held to the same range and the
// same marks.
constexpr Row parts(std::string_view path, const Range& range, Said low = Said::nowhere, Said high = Said::nowhere)
{
    return Row { path, &range, true, low, high, nullptr };
}

// A row that hands the record it reaches to another schema. It has no range of its own.
constexpr Row nested(std::string_view path, const Schema& (*schema)())
{
    return Row { path, nullptr, false, Said::nowhere, Said::nowhere, schema };
}

// Short names that keep the tables readable. `doc` silences a side on the document's road only,
// `both` on either road.
constexpr Said doc = Said::by_document;
constexpr Said both = Said::everywhere;

const Schema& throw_key_schema();
const Schema& frames_schema();
const Schema& steps_schema();
const Schema& timeline_schema();
const Schema& motion_schema();
const Schema& recipe_schema();
const Schema& randomness_schema();
const Schema& skill_schema();
const Schema& variant_schema();
const Schema& bot_schema();
const Schema& spawn_schema();
const Schema& zone_schema();
const Schema& wall_schema();
const Schema& point_schema();
const Schema& path_schema();
const Schema& zeduva_schema();
const Schema& route_schema();
const Schema& world_schema();
const Schema& prop_schema();
const Schema& target_set_schema();
const Schema& event_schema();
const Schema& solution_schema();

// A throw key but its T, which the tracks and lists that hold it check with their other keys.
const Schema& throw_key_schema()
{
    // Each element of Path is itself a list: element 0 is held to the time range, elements 1 to 3
    // to the position range.
    static constexpr Row rows[] = { one("Path[][0]", time), one("Path[][1]", position), one("Path[][2]", position),
        one("Path[][3]", position), one("Det", time), one("End", time) };
    static constexpr Schema schema { "", rows };
    return schema;
}

const Schema& frames_schema()
{
    // Both sides of a tick's element 0 are marked `doc`, so only the editor's road hears of it
    // from here. The throws take their T from this table and their other numbers from the throw
    // key's.
    static constexpr Row rows[] = { one("Rate", rate), one("Frames[].x", position), one("Frames[].y", position),
        one("Frames[].z", position), one("Frames[].p", pitch), one("Frames[].w", angle), one("Inputs.Rate", rate),
        one("Inputs.Ticks[][0]", u64, doc, doc), one("Inputs.Ticks[][1]", pitch), one("Inputs.Ticks[][2]", angle),
        one("Throws[].T", time), nested("Throws[]", throw_key_schema), one("Weapon[].T", time),
        one("Fire[].T", time) };
    static constexpr Schema schema { "", rows };
    return schema;
}

const Schema& steps_schema()
{
    // Repeat.Steps[] leads back to this same table. The walk goes down only into members that are
    // present, so the depth of the document ends the recursion.
    static constexpr Row rows[] = { parts("Wait.S", time), parts("Move.Path", u32, doc, doc),
        parts("Move.Until.Time", time), parts("Move.Until.Reach", fraction), parts("Back.Path", u32, doc, doc),
        parts("Jump.From", position), parts("Jump.To", position), one("Look.Yaw", angle), parts("Look.At", position),
        one("Look.Pitch", pitch), one("Throw.Aim.Pitch", pitch), one("Throw.Aim.Yaw", angle),
        parts("Throw.Release.Pos", position), parts("Throw.Release.Velocity", speed), one("Throw.Chance", percent),
        parts("Repeat.Count", count), nested("Repeat.Steps[]", steps_schema), nested("Frames", frames_schema) };
    static constexpr Schema schema { "", rows };
    return schema;
}

// A position key's V and every key's lateness are the reach's own (reach.h).
const Schema& timeline_schema()
{
    // `*[].T` reaches the T of each track's keys without naming the tracks. Fps and Hold match `*`
    // as well, but a number has no elements, so nothing comes of it. The upper side is marked
    // `both`: a T of 400 gets no sentence from this row, a T of -1 does.
    static constexpr Row rows[] = { one("Fps", whole_rate), one("Hold", time), one("*[].T", time, Said::nowhere, both),
        one("Pos[].Wait", time), one("Yaw[].V", angle), parts("Yaw[].At", position), one("Pitch[].V", pitch),
        one("Health[].V", health_key), nested("Throws[]", throw_key_schema) };
    static constexpr Schema schema { "", rows };
    return schema;
}

const Schema& motion_schema()
{
    // Path[] with `parts` goes two levels down: each point of the list, then each coordinate of
    // the point.
    static constexpr Row rows[] = { parts("Path[]", position), parts("StartExtra", time),
        nested("Steps[]", steps_schema) };
    static constexpr Schema schema { "", rows };
    return schema;
}

const Schema& recipe_schema()
{
    static constexpr Row rows[] = { parts("To", position), parts("Aim", position), parts("Count", count),
        parts("Out", time), parts("Wait", time), parts("ExtraWait", time), parts("Side", signed_distance),
        one("TakeOff", signed_distance) };
    static constexpr Schema schema { "", rows };
    return schema;
}

const Schema& randomness_schema()
{
    static constexpr Row rows[] = { parts("Start", time), one("Waits", fraction), one("Speed", fraction),
        one("Reach", fraction), one("Offset", distance), one("OffsetMax", distance) };
    static constexpr Schema schema { "", rows };
    return schema;
}

const Schema& skill_schema()
{
    static constexpr Row rows[] = { one("Reaction", time), one("AimSpeed", factor), one("CrouchOnSpot", fraction),
        one("Health", health) };
    static constexpr Schema schema { "", rows };
    return schema;
}

const Schema& variant_schema()
{
    // A variant has a word, so its sentences carry the bot's label and then its own, as in "bot b
    // variant #0". The four nested records have none and stay in the path, as in "Timeline.Hold".
    static constexpr Row rows[] = { one("Weight", weight, doc), nested("Recipe", recipe_schema),
        nested("Timeline", timeline_schema), nested("Frames", frames_schema), nested("Motion", motion_schema) };
    static constexpr Schema schema { "variant", rows };
    return schema;
}

// The bot's Pos is the reach's own.
const Schema& bot_schema()
{
    // Before[] uses the same steps table as a motion's Steps[], so a change to that table reaches
    // both.
    static constexpr Row rows[] = { one("Yaw", angle), one("Layout", layout), one("Release.Delay", time, doc),
        nested("Before[]", steps_schema), nested("Variants[]", variant_schema),
        nested("Randomness", randomness_schema), nested("Skill", skill_schema) };
    static constexpr Schema schema { "bot", rows };
    return schema;
}

const Schema& spawn_schema()
{
    static constexpr Row rows[] = { parts("Pos", position), one("Yaw", angle), one("Seat", seat) };
    static constexpr Schema schema { "spawn", rows };
    return schema;
}

const Schema& zone_schema()
{
    static constexpr Row rows[] = { parts("Min", position), parts("Max", position), one("Yaw", angle),
        parts("Center", position), one("Radius", distance), one("Height", distance) };
    static constexpr Schema schema { "zone", rows };
    return schema;
}

const Schema& wall_schema()
{
    static constexpr Row rows[] = { parts("From", position), parts("To", position), one("Height", distance) };
    static constexpr Schema schema { "wall", rows };
    return schema;
}

const Schema& point_schema()
{
    static constexpr Row rows[] = { parts("Pos", position), one("Radius", distance) };
    static constexpr Schema schema { "point", rows };
    return schema;
}

const Schema& path_schema()
{
    static constexpr Row rows[] = { parts("Points[]", position) };
    static constexpr Schema schema { "path", rows };
    return schema;
}

// A flight's times and its Det are the flight check's own.
const Schema& zeduva_schema()
{
    // The flight's time column and its Det are marked on both sides, while its positions are not:
    // on the document's road a position out of range is still reported here.
    static constexpr Row rows[] = { parts("StartPos", position), one("StartYaw", angle), parts("StandPos", position),
        one("ThrowPitch", pitch), one("ThrowYaw", angle), one("EyeHeight", distance), parts("Target", position),
        one("Radius", distance), one("AimDistance", distance), parts("ReleasePos", position),
        parts("ReleaseVelocity", speed), one("StandRadius", distance), one("Flight.Path[][0]", time, doc, doc),
        one("Flight.Path[][1]", position), one("Flight.Path[][2]", position), one("Flight.Path[][3]", position),
        one("Flight.Det", time, doc, doc) };
    static constexpr Schema schema { "zeduva", rows };
    return schema;
}

const Schema& route_schema()
{
    static constexpr Row rows[] = { nested("Recording", frames_schema), one("Tolerance", distance),
        one("FinishRadius", distance), one("PassScore", whole_percent) };
    static constexpr Schema schema { "route", rows };
    return schema;
}

const Schema& world_schema()
{
    static constexpr Row rows[] = { parts("Pos", position) };
    static constexpr Schema schema { "world part", rows };
    return schema;
}

const Schema& prop_schema()
{
    // A Scale of 0 lies inside this range, so only the prop check refuses it. Force has H and V,
    // not axes, and therefore takes two rows in place of `parts`.
    static constexpr Row rows[] = { parts("Size", distance, doc), parts("Pos", position), one("Yaw", angle),
        one("Scale", scale, doc, doc), one("T1", time, doc), one("T2", time, doc), one("Force.H", speed),
        one("Force.V", speed) };
    static constexpr Schema schema { "prop", rows };
    return schema;
}

const Schema& target_set_schema()
{
    // Many lower sides are marked `doc` while the upper ones are open: on the document's road a
    // Total of -1 is left to the typed checks, and a Total of 20000 is reported here.
    static constexpr Row rows[] = { parts("Grid.Origin", position), one("Grid.Yaw", angle),
        one("Grid.Rows", grid_side, doc, doc), one("Grid.Cols", grid_side, doc, doc), one("Grid.Spacing", distance, doc),
        one("Size", distance, doc), parts("Height", signed_distance), one("AtOnce", targets_at_once, doc, doc),
        one("Total", whole_count, doc), one("Respawn", time), one("Lifetime", time), one("Move.Speed", speed, doc),
        one("Move.Span", distance, doc), one("Move.Yaw", angle) };
    static constexpr Schema schema { "target set", rows };
    return schema;
}

const Schema& event_schema()
{
    // If[] and Do[] are lists without a word of their own, so their index shows in the path, as in
    // "event e: Do[1].Amount".
    static constexpr Row rows[] = { one("When.Layout", layout), one("When.S", time, doc), one("When.Value", counter),
        one("If[].Than", counter), one("Chance", percent, doc, doc), one("Do[].SetHealth", health, doc),
        one("Do[].Amount", counter), one("Do[].To", counter), one("Do[].S", time, doc), one("Do[].Score", counter),
        one("Do[].After", time, doc) };
    static constexpr Schema schema { "event", rows };
    return schema;
}

// A solution's length and its kills' times are the solution check's own.
const Schema& solution_schema()
{
    static constexpr Row rows[] = { one("Seed", u64, doc, doc), one("Elo", elo), one("Seconds", time, doc, doc),
        nested("Recording", frames_schema), one("Kills[].T", time, doc, doc) };
    static constexpr Schema schema { "solution", rows };
    return schema;
}

const Schema& arena_schema()
{
    // The root of the tables: a schema has effect only if a path from here leads to it. The rows'
    // order is also the order of the sentences, whatever the order of members in the document.
    static constexpr Row rows[] = { nested("Player.Spawns[]", spawn_schema), one("Player.Health", health),
        one("Player.Countdown", time), nested("Bots[]", bot_schema), nested("Zones[]", zone_schema),
        nested("Walls[]", wall_schema), nested("Points[]", point_schema), nested("Paths[]", path_schema),
        nested("Zeduvas[]", zeduva_schema), nested("Routes[]", route_schema), nested("World[]", world_schema),
        nested("Props[]", prop_schema), nested("Targets[]", target_set_schema), parts("Bomb.At", position),
        one("Bomb.PlantAt", time, doc), one("Bomb.Timer", time), one("Skill.Reaction", time),
        one("Skill.AimSpeed", factor), one("Skill.CrouchOnSpot", fraction), one("Skill.Health", health),
        one("Pacing.AtOnce", bots, doc), parts("Pacing.Wait", signed_time), one("Pacing.AfterKill", time),
        one("Pacing.SpawnPercent", whole_percent, doc, doc), one("Pacing.MaxAlive", bots),
        one("Pacing.HoldTimeout", time), one("Rules.Win.N", count), one("Rules.TimeLimit", time, doc),
        nested("Events[]", event_schema), nested("Solutions[]", solution_schema) };
    static constexpr Schema schema { "", rows };
    return schema;
}

// The two trees, reached the same way.
const Value* member_of(const Value& value, std::string_view name) { return arena::json::field(value, name); }
// Anything but an object has no members, so a path that meets a number or a list here ends
// quietly.
const RawValue* member_of(const RawValue& value, std::string_view name)
{
    return value.is_object() ? value.find(name) : nullptr;
}

// A value that is not an array gives an empty span, which lets the callers loop without testing
// the type.
std::span<const Value> elements_of(const Value& value)
{
    const auto* array = value.get_if<base::json::Array>();
    return array ? std::span<const Value>(*array) : std::span<const Value>();
}
std::span<const RawValue> elements_of(const RawValue& value)
{
    return value.is_array() ? value.elements() : std::span<const RawValue>();
}

// Used for `*` alone; a value that is not an object is passed over.
template <typename Visit> void each_member(const Value& value, Visit visit)
{
    if (const auto* object = value.get_if<base::json::Object>())
        for (const auto& [name, item] : *object)
            visit(std::string_view(name), item);
}
template <typename Visit> void each_member(const RawValue& value, Visit visit)
{
    if (value.is_object())
        for (const base::json::RawMember& member : value.members())
            visit(member.name(), member.value);
}

std::optional<double> number_in(const Value& value) { return arena::json::number_of(value); }
std::optional<double> number_in(const RawValue& value)
{
    // Past a double's range a number is infinite, which the document's own check of numbers that are not finite
    // refuses; below it, 0.
    return value.is_number() ? std::optional(base::json::number_to_double(value.number_text())) : std::nullopt;
}

std::string_view id_in(const Value& value) { return arena::json::id_of(value); }
// An Id that is absent or not a string comes back empty, and the record is then named by its
// index.
std::string_view id_in(const RawValue& value)
{
    const RawValue* id = member_of(value, "Id");
    return id && id->is_string() ? id->string() : std::string_view();
}

// With a side marked by_document, this is true on the document's road and false on the editor's; a
// side marked `nowhere` is false on both.
bool said(Said side, Road road) { return side == Said::everywhere || (side == Said::by_document && road == Road::document); }

// One step of the path a sentence names: a member, or an element of a list.
struct Step {
    // A view into a schema's path or of a member's name in the tree, so both must last as long as
    // the step does.
    std::string_view name;
    std::size_t index = 0;
    bool element = false;
};

// Follows each row's path through one tree, Value or RawValue, through the overloads above. follow
// takes the member steps, down the element steps, arrive handles the end of a path and number
// judges the value. `where_` grows and shrinks along with the recursion, so each push needs its
// pop before the function goes on.
template <typename Tree> class Walk {
public:
    Walk(Road road, std::vector<std::string>& out)
        : road_(road)
        , out_(out)
    {
    }

    void schema(const Tree& record, const Schema& schema, const std::string& label)
    {
        // Each row starts again from the record, so sentences come row by row and, within a row,
        // element by element.
        for (const Row& row : schema.rows)
            follow(record, row.path, 0, row, label);
    }

private:
    // Goes down `rest` from `at`, the element `index` of its list when it is one. The path to it is `where_`,
    // written out only for a sentence: a recording's frames are walked for each of their numbers.
    void follow(const Tree& at, std::string_view rest, std::size_t index, const Row& row, const std::string& label)
    {
        if (rest.empty()) {
            arrive(at, index, row, label);
            return;
        }
        // For "Flight.Path[][1]" the step is "Flight" and the remainder "Path[][1]"; the next call
        // splits that into the name "Path" and the elements "[][1]".
        const std::size_t dot = rest.find('.');
        const std::string_view step = rest.substr(0, dot);
        // Without a dot, npos + 1 wraps to 0 and substr would give the whole text back as the
        // remainder, so this case needs its own answer.
        const std::string_view after = dot == std::string_view::npos ? std::string_view() : rest.substr(dot + 1);
        const std::size_t bracket = step.find('[');
        const std::string_view name = step.substr(0, bracket);
        const std::string_view elements = bracket == std::string_view::npos ? std::string_view() : step.substr(bracket);
        if (name == "*") {
            each_member(at, [&](std::string_view member, const Tree& item) {
                where_.push_back(Step { member });
                down(item, elements, index, after, row, label);
                where_.pop_back();
            });
            return;
        }
        // An absent member is no fault here: ranges concern only the numbers that are present.
        if (const Tree* item = member_of(at, name)) {
            where_.push_back(Step { name });
            down(*item, elements, index, after, row, label);
            where_.pop_back();
        }
    }

    // Takes the element steps ("[]", "[1]", "[][0]") from `at`, then the rest of the path.
    void down(const Tree& at, std::string_view elements, std::size_t index, std::string_view after, const Row& row,
              const std::string& label)
    {
        if (elements.empty()) {
            follow(at, after, index, row, label);
            return;
        }
        // For "[][0]" the bracket closes at 1, so `inside` is empty and `more` is "[0]". Each call
        // uses up one bracket pair.
        const std::size_t close = elements.find(']');
        const std::string_view inside = elements.substr(1, close - 1);
        const std::string_view more = elements.substr(close + 1);
        const auto items = elements_of(at);
        if (inside.empty()) {
            for (std::size_t i = 0; i < items.size(); ++i) {
                where_.push_back(Step { {}, i, true });
                // `i` replaces the index handed down, so at the end of the path `index` is the
                // place in the innermost `[]` list, which is what names a record without an Id.
                down(items[i], more, i, after, row, label);
                where_.pop_back();
            }
            return;
        }
        // The digits come from the schema's own path, not from the document, so the result of the
        // conversion is not tested.
        std::size_t k = 0;
        std::from_chars(inside.data(), inside.data() + inside.size(), k);
        // A list too short for element k is passed over: its length is not a matter of range.
        if (k < items.size()) {
            where_.push_back(Step { {}, k, true });
            // Passes on `index` and not `k`, because a fixed element is a column of a record and
            // not the place of the record in its list.
            down(items[k], more, index, after, row, label);
            where_.pop_back();
        }
    }

    void arrive(const Tree& at, std::size_t index, const Row& row, const std::string& label)
    {
        if (row.nested) {
            const Schema& inner = row.nested();
            if (inner.word.empty()) {
                // The path so far stays in `where_`, so the inner members are written after it, as
                // in "Timeline.Throws[2].Det".
                schema(at, inner, label);
                return;
            }
            // A record spoken of by its Id: its members' paths start from it.
            const std::string_view id = id_in(at);
            const std::string name = id.empty() ? fmt::format("{} #{}", inner.word, index)
                                                : fmt::format("{} {}", inner.word, id);
            // Set aside so that the inner paths start empty, and swapped back because the callers
            // still have to pop their own steps from it. For bot b with a variant without an Id,
            // the sentence reads "bot b variant #0: Timeline.Hold is out of range (...)", not
            // "Bots[0].Variants[0].Timeline.Hold".
            std::vector<Step> outer;
            outer.swap(where_);
            schema(at, inner, label.empty() ? name : label + " " + name);
            outer.swap(where_);
            return;
        }
        if (!row.parts) {
            number(at, row, label);
            return;
        }
        static constexpr std::string_view axes[] = { "X", "Y", "Z" };
        // An array is served by this loop and an object with X, Y and Z by the next, so one row
        // covers either spelling. Axes that are absent are skipped.
        const auto items = elements_of(at);
        for (std::size_t i = 0; i < items.size(); ++i) {
            where_.push_back(Step { {}, i, true });
            number(items[i], row, label);
            where_.pop_back();
        }
        for (std::string_view axis : axes)
            if (const Tree* part = member_of(at, axis)) {
                where_.push_back(Step { axis });
                number(*part, row, label);
                where_.pop_back();
            }
    }

    void number(const Tree& at, const Row& row, const std::string& label)
    {
        // A member that is not a number is passed over: its type is not judged here.
        const std::optional<double> value = number_in(at);
        if (!value)
            return;
        const Range& range = *row.range;
        const double v = *value;
        const bool below = v < range.low;
        const bool above = v > range.high;
        // Only the side that was crossed counts. A grid side of 0 is silent on the document's road
        // and reported on the editor's.
        if ((below && said(row.low, road_)) || (above && said(row.high, road_)))
            return;
        // A whole number out of its type is the typed reading's refusal on the document's road.
        const bool broken = range.whole && std::trunc(v) != v && road_ == Road::editor;
        // The three tests share one sentence, so 2000.5 in a range of whole numbers up to 1024 is
        // told once.
        if (!below && !above && !broken)
            return;
        // Comes after the range tests because an infinite number always counts as above or below.
        // The editor's road goes on and reports it.
        if (!std::isfinite(v) && road_ == Road::document)
            return;
        // The path is turned into text only here, once a number is known to be refused, so numbers
        // in range cost no string for it.
        const std::string sentence = fmt::format("{} is out of range ({})", written_where(), range.rule);
        out_.push_back(arena::validate::finding_text(label.empty() ? sentence : label + ": " + sentence));
    }

    // A dot goes before each name but the first, and none before a bracket: the steps Flight,
    // Path, 2 and 1 give "Flight.Path[2][1]", and Points, 0 and X give "Points[0].X".
    std::string written_where() const
    {
        std::string out;
        for (const Step& step : where_) {
            if (step.element) {
                out += fmt::format("[{}]", step.index);
                continue;
            }
            if (!out.empty())
                out += '.';
            out += step.name;
        }
        return out;
    }

    Road road_;
    // The caller's list, which has to outlive the walk.
    std::vector<std::string>& out_;
    // The steps from the labelled record down to the current value, empty again after each row of
    // the root schema.
    std::vector<Step> where_;
};

// A bot whose variants all weigh 0 leaves a run no draw between them (an absent Weight counts as 1).
template <typename Tree> void check_weights(const Tree& arena, std::vector<std::string>& out)
{
    const Tree* list = member_of(arena, "Bots");
    if (!list)
        return;
    for (const Tree& bot : elements_of(*list)) {
        const Tree* variants = member_of(bot, "Variants");
        const auto items = variants ? elements_of(*variants) : std::span<const Tree>();
        // Starts false for a bot without variants, which therefore gets no sentence here.
        bool none = !items.empty();
        for (const Tree& variant : items) {
            const Tree* weight = member_of(variant, "Weight");
            const std::optional<double> w = weight ? number_in(*weight) : std::nullopt;
            // A weight that is absent or not a number clears the flag for good. Weights 0 and 0
            // are reported; 0 and an absent one are not.
            none = none && w && *w == 0;
        }
        if (none)
            out.push_back(arena::validate::finding_text(
                fmt::format("bot {}: every variant's Weight is 0, which leaves a run none to draw", id_in(bot))));
    }
}

// The root starts with an empty label, so a member outside the lists that have a word is told by
// its path alone, as in "Player.Health is out of range (...)". The sentences about weights follow
// all those about ranges.
template <typename Tree> std::vector<std::string> problems_of(const Tree& arena, Road road)
{
    std::vector<std::string> out;
    Walk<Tree>(road, out).schema(arena, arena_schema(), "");
    check_weights(arena, out);
    return out;
}

} // namespace

// On this road the sides marked `doc` are reported here as well, and so is a fraction in a whole
// range, such as a Seat of 1.5.
std::vector<std::string> arena::validate::range_problems(const base::json::Value& arena)
{
    return problems_of(arena, Road::editor);
}

// On this road the sides marked `doc`, fractions in whole ranges and infinite numbers are passed
// over, so an empty result does not mean that every number is in range.
std::vector<std::string> arena::validate::document_range_problems(const base::json::RawValue& arena)
{
    return problems_of(arena, Road::document);
}
