/*
 * Checks the movement port from its embedded JSON document up to the key presses worked out for a
 * player. The text goes through read_table, which keeps sources, notes and unknown members, or
 * through read_model, which gives the values that parameters() narrows to one weapon. Those
 * parameters then drive step(), which turns one player state and input into the next, and the key
 * functions, which choose a press for one tick. Expected speeds are worked out for the embedded
 * values at 64 ticks a second, so changing a number in that document also changes results here.
 */
#include "arena-format/movement/keys.h"
#include "arena-format/movement/model.h"
#include "arena-format/movement/parameters.h"
#include "arena-format/movement/step.h"
#include "arena-format/tests/movement_fixtures.h"
#include "arena-format/v3_ops.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <thread>
#include <utility>

namespace {

using arena::movement::Gait;
using arena::movement::MoveInput;
using arena::movement::PlayerState;

using arena::testing::ak47;

PlayerState standing(arena::V3 velocity = {})
{
    return arena::testing::on_ground(velocity);
}

TEST(MovementModel, TheEmbeddedModelReads)
{
    const auto& model = arena::movement::thread_model();
    EXPECT_EQ(&model, &arena::movement::thread_model()); // read once per thread
    EXPECT_EQ(model.cvars.size(), 14u);
    EXPECT_EQ(model.weapons.size(), 43u);
    EXPECT_EQ(model.cvars.begin()->first, "sv_accelerate");
    EXPECT_EQ(model.cvars.rbegin()->first, "sv_stopspeed");
    EXPECT_EQ(model.standing_hull.maxs, (arena::V3 { 16, 16, 72 }));
    EXPECT_EQ(model.crouched_hull.maxs.z, 54);
    EXPECT_EQ(model.input_latency, 1.5);

    auto p = ak47();
    EXPECT_EQ(p.tick, 0.015625);
    EXPECT_EQ(p.weapon_speed, 215);
    EXPECT_EQ(p.basis_speed, 250);
    EXPECT_TRUE(p.use_weapon_speed);
    // A gait scales the weapon's own speed, not the basis of 250: 215 times 0.52 is 111.8 for
    // walking, and 215 times 0.34 is 73.1 for crouching. The products are compared as nearly equal
    // because they need not come out as the exact literals.
    EXPECT_DOUBLE_EQ(p.wished_speed(Gait::walk), 111.8);
    EXPECT_DOUBLE_EQ(p.wished_speed(Gait::crouch), 73.1);
}

TEST(MovementModel, EachThreadReadsItsOwn)
{
    // This thread's model is fetched before the other thread starts, so both models exist at the
    // same time and cannot share an address by reuse.
    const arena::movement::MovementModel* here = &arena::movement::thread_model();
    const arena::movement::MovementModel* there = nullptr;
    std::thread other([&] {
        there = &arena::movement::thread_model();
        EXPECT_EQ(there, &arena::movement::thread_model());
        EXPECT_EQ(there->weapons.size(), 43u);
    });
    // The join makes the other thread's write to `there` visible here. From now on the pointer is
    // only compared, not followed, since the thread that owned the model has ended.
    other.join();
    EXPECT_NE(here, there);
    EXPECT_EQ(here, &arena::movement::thread_model());
}

TEST(MovementModel, WeaponSpeeds)
{
    const auto& model = arena::movement::thread_model();
    struct Case {
        const char* weapon;
        bool scoped;
        double speed;
    };
    // Scoping halves the AWP's speed from 200 to 100 but leaves the knife at 250. Names match by
    // exact case: `weapon_AWP` is as unknown as `no_such_weapon`, and both get 215, the same speed
    // as the AK-47, instead of an error.
    for (auto c :
        { Case { "weapon_awp", false, 200 }, Case { "weapon_awp", true, 100 }, Case { "weapon_knife", true, 250 },
            Case { "weapon_AWP", false, 215 }, Case { "no_such_weapon", true, 215 } }) {
        SCOPED_TRACE(std::string(c.weapon) + (c.scoped ? " scoped" : ""));
        EXPECT_EQ(arena::movement::parameters(model, c.weapon, c.scoped).weapon_speed, c.speed);
    }
}

TEST(MovementModel, RefusedDocumentsNameTheMember)
{
    std::string text(arena::movement::embedded_model_text());
    struct Case {
        const char* name;
        std::string from;
        std::string to;
        std::string message;
    };
    const Case cases[] = {
        { "MissingMember", "\"StepHeight\"", "\"StepHigh\"", "missing field `StepHeight` at line" },
        { "ShortHull", "[\n        -16,\n        -16,\n        0\n      ],", "[-16, -16],",
            "invalid length 2, expected an array of length 3 at line" },
        { "TextValue", "\"Value\": 64,", "\"Value\": \"64\",", "invalid type: string \"64\", expected f64 at line" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string changed = text;
        // The search strings carry the embedded text's own line breaks and indent, so reformatting
        // that document makes the search fail. The assertion then ends the test instead of reading
        // an unchanged text.
        auto at = changed.find(c.from);
        ASSERT_NE(at, std::string::npos);
        changed.replace(at, c.from.size(), c.to);
        auto model = arena::movement::read_model(changed);
        ASSERT_FALSE(model);
        // rfind with position 0 can match only at the very start, so this is a prefix test. The
        // expected messages stop at "at line", which keeps most cases independent of where the
        // member stands in the document.
        EXPECT_EQ(model.error().to_string().rfind(c.message, 0), 0u) << model.error().to_string();
    }
}

// The embedded text with its first `from` replaced by `to`.
std::string changed_model(std::string_view from, std::string_view to)
{
    std::string text(arena::movement::embedded_model_text());
    auto at = text.find(from);
    // A gtest ASSERT cannot be used in a function that returns a value, so a missing `from` is
    // recorded as a failure and the text is returned unchanged. The caller goes on, but the test
    // still fails.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

TEST(MovementModel, EveryRequiredMemberAndKindIsChecked)
{
    // The whole inside of the tick rate's record, copied with its exact spacing. Replacing all of
    // it at once lets a case leave out, retype or repeat any one member while the others stay
    // valid, so that the refusal can only be about that member.
    const std::string tick_rate = "\"Value\": 64,\n    \"Unit\": \"Hz\",\n    \"Source\": \"CS2 server tick rate "
                                  "(sub-tick input on top)\",\n    \"Checked\": true";
    struct Case {
        const char* name;
        std::string from;
        std::string to;
        const char* message; // empty: the document reads
    };
    // Cases that rename a member, or move its old content under `Was`, rely on unknown members
    // being accepted. 2147483648 is one more than the largest i32. `TwiceTickRate` puts a complete
    // record first, so the repeated name is what gets refused. `TrailingText` finds the final
    // brace because the braces of nested objects are indented and do not directly follow a line
    // break.
    const Case cases[] = {
        { "NoFormat", "\"Format\": 1,", "", "missing field `Format` at line" },
        { "FractionalFormat", "\"Format\": 1,", "\"Format\": 1.5,",
            "invalid type: floating point `1.5`, expected i32 at line 2" },
        { "WideFormat", "\"Format\": 1,", "\"Format\": 2147483648,",
            "invalid value: integer `2147483648`, expected i32 at line 2" },
        { "OtherFormat", "\"Format\": 1,", "\"Format\": 2,", "" },
        { "NoAbout", "\"Format\": 1,\n  \"About\":", "\"Format\": 1,\n  \"Other\":", "" },
        { "NullAbout", "\"About\": \"CS2", "\"About\": null, \"Was\": \"CS2", "" },
        { "CheckedAsNumber", tick_rate, "\"Value\": 64, \"Source\": \"s\", \"Checked\": 1",
            "invalid type: integer `1`, expected a boolean at line" },
        { "NoSource", tick_rate, "\"Value\": 64, \"Checked\": true", "missing field `Source` at line" },
        { "NullSource", tick_rate, "\"Value\": 64, \"Source\": null, \"Checked\": true",
            "invalid type: unit value, expected a string at line" },
        { "NoChecked", tick_rate, "\"Value\": 64, \"Source\": \"s\"", "missing field `Checked` at line" },
        { "UnitAsNumber", tick_rate, "\"Value\": 64, \"Unit\": 1, \"Source\": \"s\", \"Checked\": true",
            "invalid type: integer `1`, expected a string at line" },
        { "NullValue", tick_rate, "\"Value\": null, \"Source\": \"s\", \"Checked\": true",
            "invalid type: unit value, expected f64 at line" },
        { "TwiceValue", tick_rate, "\"Value\": 64, \"Value\": 64, \"Source\": \"s\", \"Checked\": true",
            "duplicate field `Value` at line" },
        { "TwiceTickRate", "\"TickRate\": {",
            "\"TickRate\": { \"Value\": 1, \"Source\": \"s\", \"Checked\": true }, \"TickRate\": {",
            "duplicate field `TickRate` at line" },
        { "HullWithoutSource", "\"Source\": \"CS2 player hull\",", "", "missing field `Source` at line" },
        { "HullCheckedAsText", "\"Source\": \"CS2 player hull, ducked\",\n      \"Checked\": true",
            "\"Source\": \"x\", \"Checked\": \"true\"", "invalid type: string \"true\", expected a boolean at line" },
        { "LongMins", "[\n        -16,\n        -16,\n        0\n      ],", "[-16, -16, 0, 1],",
            "invalid length 4, expected fewer elements at line" },
        { "WeaponWithoutChecked", "\"Scoped\": 100,\n      \"Source\": \"CS2 weapon script\",\n      \"Checked\": true",
            "\"Scoped\": 100, \"Source\": \"CS2 weapon script\"", "missing field `Checked` at line" },
        { "WeaponNullScoped", "\"Scoped\": 100,", "\"Scoped\": null,", "" },
        { "CvarsAsList", "\"Cvars\": {", "\"Cvars\": [], \"Was\": {",
            "invalid type: sequence, expected a map at line" },
        { "TrailingText", "\n}", "\n} x", "text after the JSON value at line" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto model = arena::movement::read_model(changed_model(c.from, c.to));
        // Cases without a message must read: another format number, a missing or null `About`, and
        // a null `Scoped` are all accepted. The error is streamed only when the expectation fails,
        // which is when there is one.
        if (std::string_view(c.message).empty()) {
            EXPECT_TRUE(model) << model.error().to_string();
            continue;
        }
        ASSERT_FALSE(model);
        EXPECT_EQ(model.error().to_string().rfind(c.message, 0), 0u) << model.error().to_string();
    }
}

TEST(MovementModel, TheTableKeepsEveryMember)
{
    // The table is the fuller reading of the same text: it holds the unit, source, note and
    // checked flag beside each value, and an `extra` map in each record for members the reader
    // does not know.
    auto table = arena::movement::read_table(arena::movement::embedded_model_text());
    ASSERT_TRUE(table) << table.error().to_string();
    EXPECT_EQ(table->format, 1);
    ASSERT_TRUE(table->about);
    EXPECT_EQ(table->about->rfind("CS2 player movement values for the editor's movement port", 0), 0u);
    EXPECT_EQ(table->tick_rate.value, 64.0);
    EXPECT_EQ(table->tick_rate.unit, "Hz");
    EXPECT_EQ(table->tick_rate.source, "CS2 server tick rate (sub-tick input on top)");
    EXPECT_TRUE(table->tick_rate.checked);
    EXPECT_FALSE(table->tick_rate.note);
    EXPECT_EQ(table->speed_factor.crouch.note,
        "From rest, crouched speed builds slowly: about 0.8 u/s per tick (57 u/s after 64 ticks), top after about 100 "
        "ticks");
    EXPECT_FALSE(table->speed_factor.walk.unit);
    EXPECT_EQ(table->hull.crouched.source, "CS2 player hull, ducked");
    EXPECT_EQ(table->weapons.at("weapon_m4a1").source, "CS2 weapon script (M4A4)");
    EXPECT_FALSE(table->weapons.at("weapon_c4").checked);
    EXPECT_FALSE(table->cvars.at("sv_staminamax").checked);
    EXPECT_EQ(table->cvars.at("sv_jump_impulse").value, 301.993377);
    // Starts far above any weapon's speed, so the result comes from the table. With no weapons it
    // would stay at 1e9 and the comparison with 150 would fail.
    double least = 1e9;
    for (const auto& [name, weapon] : table->weapons) {
        EXPECT_TRUE(weapon.extra.empty()) << name;
        least = std::min(least, weapon.speed);
    }
    EXPECT_EQ(least, 150);
    EXPECT_TRUE(table->extra.empty());
    EXPECT_TRUE(table->tick_rate.extra.empty());
    EXPECT_TRUE(table->hull.extra.empty());
    EXPECT_TRUE(table->hull.standing.extra.empty());
    EXPECT_TRUE(table->duck.extra.empty());
}

TEST(MovementModel, UnknownMembersAreKeptInTheirRecord)
{
    // A note on a weapon, a new top-level member, a repeated extra name: each record keeps its own, in document
    // order, a repeated name in its first place with its last value.
    std::string text = changed_model(
        "\"Scoped\": 100,", "\"Scoped\": 100, \"Note\": \"bolt\", \"Unit\": \"u/s\", \"Note\": \"scope\",");
    // The last closing brace is the document's own. Replacing it with two more members and a new
    // brace puts them at the top level, not inside a nested record.
    auto at = text.rfind('}');
    text.replace(at, 1, ", \"Later\": [1, null], \"Sooner\": {} }");
    auto table = arena::movement::read_table(text);
    ASSERT_TRUE(table) << table.error().to_string();
    const auto& awp = table->weapons.at("weapon_awp");
    // Two and not three, because the repeated `Note` takes one entry. `Unit` is a known member of
    // a value such as the tick rate, but not of a weapon, so here it lands among the extras.
    ASSERT_EQ(awp.extra.size(), 2u);
    EXPECT_EQ(awp.extra.begin()->first, "Note");
    EXPECT_EQ(awp.extra.begin()->second, base::json::Value("scope"));
    EXPECT_EQ(std::next(awp.extra.begin())->first, "Unit");
    ASSERT_EQ(table->extra.size(), 2u);
    EXPECT_EQ(table->extra.begin()->first, "Later");
    EXPECT_EQ(std::next(table->extra.begin())->first, "Sooner");
    EXPECT_TRUE(table->weapons.at("weapon_ak47").extra.empty());
}

TEST(MovementModel, AMapNameGivenTwiceKeepsTheLaterValue)
{
    // The inserted entry with value 1 comes before the embedded one with 5.2, so 5.2 wins and the
    // count stays at 14. This differs from a record's own members, where a repeated name is
    // refused as a duplicate field.
    auto table = arena::movement::read_table(changed_model("\"sv_friction\": {",
        "\"sv_friction\": { \"Value\": 1, \"Source\": \"s\", \"Checked\": false }, \"sv_friction\": {"));
    ASSERT_TRUE(table) << table.error().to_string();
    EXPECT_EQ(table->cvars.size(), 14u);
    EXPECT_EQ(table->cvars.at("sv_friction").value, 5.2);
    // Without the cvar the document still reads; only the parameters need it.
    auto model = arena::movement::read_model(changed_model("\"sv_friction\": {", "\"sv_friktion\": {"));
    ASSERT_TRUE(model) << model.error().to_string();
    EXPECT_FALSE(model->cvars.contains("sv_friction"));
}

TEST(MovementModelDeathTest, AMissingCvarStopsTheProcess)
{
    // `auto` drops the reference and takes a copy, so erasing the cvar leaves the model this
    // thread shares with the other tests untouched.
    auto model = arena::movement::thread_model();
    model.cvars.erase("sv_friction");
    // The statement runs in a child process, so the stop does not end the test run. The text is a
    // pattern that must be found in what the child writes to standard error.
    EXPECT_DEATH(arena::movement::parameters(model, "weapon_ak47", false), "cs-movement.json has no cvar sv_friction");
}

TEST(MovementStep, GroundMoves)
{
    auto p = ak47();
    arena::movement::FlatFloor floor { 0 };
    auto world = floor.world();
    MoveInput none;
    MoveInput forward;
    forward.forward = 1;
    MoveInput diagonal = forward;
    diagonal.side = 1;
    MoveInput right;
    right.side = 1;
    struct Case {
        const char* name;
        PlayerState start;
        MoveInput input;
        arena::V3 velocity;
    };
    // One tick of friction takes max(speed, 80) times 5.2 / 64. From 250 that is 20.3125, leaving
    // 229.6875; from 50 the floor of 80 applies and 6.5 goes, leaving 43.5; from 7 only 0.5 would
    // remain, which is below one and becomes 0. From rest a full press adds 5.5 times 215 / 64,
    // which is 18.4765625.
    const Case cases[] = {
        { "Friction", standing({ 250, 0, 0 }), none, { 229.6875, 0, 0 } },
        { "SlowFriction", standing({ 50, 0, 0 }), none, { 43.5, 0, 0 } },
        { "SnapsBelowOne", standing({ 7, 0, 0 }), none, { 0, 0, 0 } },
        { "FirstTickFromRest", standing(), forward, { 18.4765625, 0, 0 } },
        { "RightIsMinusY", standing(), right, { 0, -18.4765625, 0 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto after = arena::movement::step(p, world, c.start, c.input);
        EXPECT_NEAR(after.velocity.x, c.velocity.x, 1e-9);
        EXPECT_NEAR(after.velocity.y, c.velocity.y, 1e-9);
        EXPECT_TRUE(after.on_ground);
    }

    // Two keys together are no faster than one.
    auto top_speed = [&](const MoveInput& input) {
        // A hundred ticks are enough to settle. At 215 friction takes 17.46875 a tick while a full
        // press can add 18.4765625, so the speed reaches the weapon's limit and is held there.
        PlayerState state = standing();
        for (int tick = 0; tick < 100; ++tick)
            state = arena::movement::step(p, world, state, input);
        return std::hypot(state.velocity.x, state.velocity.y);
    };
    EXPECT_NEAR(top_speed(forward), 215, 1e-9);
    // If the two axes were added without limiting their length, the diagonal would settle near
    // 304, which is 215 times the square root of two.
    EXPECT_NEAR(top_speed(diagonal), 215, 1e-9);
}

TEST(MovementStep, JumpAndDuck)
{
    auto p = ak47();
    arena::movement::FlatFloor floor { 0 };
    auto world = floor.world();
    MoveInput jump;
    jump.jump = true;
    auto air = arena::movement::step(p, world, standing(), jump);
    EXPECT_FALSE(air.on_ground);
    // One tick has already pulled on the jump: the speed is 15.625 below the 301.993377 of
    // `sv_jump_impulse`.
    EXPECT_NEAR(air.velocity.z, 286.368377, 1e-9);

    // Holding the key does not jump again on landing.
    auto state = air;
    int ticks = 0;
    // The bound of 200 ticks keeps a player who never lands from hanging the test; the check after
    // the loop then fails instead.
    while (!state.on_ground && ticks < 200) {
        state = arena::movement::step(p, world, state, jump);
        ++ticks;
    }
    EXPECT_TRUE(state.on_ground);
    EXPECT_TRUE(arena::movement::step(p, world, state, jump).on_ground);

    MoveInput crouch;
    crouch.crouch = true;
    state = standing();
    // The ducked flag turns on at the thirteenth tick of holding the key, not at the first. After
    // release it stays on for ten ticks and clears at the eleventh, so the two directions have to
    // be counted separately.
    for (int tick = 1; tick <= 13; ++tick) {
        state = arena::movement::step(p, world, state, crouch);
        EXPECT_EQ(state.ducked, tick == 13) << tick;
    }
    for (int tick = 1; tick <= 11; ++tick) {
        state = arena::movement::step(p, world, state, {});
        EXPECT_EQ(state.ducked, tick < 11) << tick;
    }
    EXPECT_EQ(state.duck_amount, 0);
}

TEST(MovementKeys, CounterStep)
{
    auto p = ak47();
    // Friction takes 17.46875 from 215 and leaves 197.53125; the full opposite press takes another
    // 18.4765625, giving 179.0546875.
    EXPECT_EQ(arena::movement::counter_step(p, 215, Gait::run), (arena::movement::CounterStep { -1, 179.0546875 }));
    // No press is wanted when friction alone stops the player, as from 0.5. The function works on
    // positive speeds: -40 also gives the empty step, so a caller moving the other way has to
    // mirror the axis first.
    EXPECT_EQ(arena::movement::counter_step(p, 0.5, Gait::run), (arena::movement::CounterStep {}));
    EXPECT_EQ(arena::movement::counter_step(p, -40, Gait::run), (arena::movement::CounterStep {}));
    // 20 u/s leave 13.5 after friction: a full press would reverse the motion, a weaker one stops it.
    auto soft = arena::movement::counter_step(p, 20, Gait::run);
    // A full press would take 18.4765625 from the remaining 13.5, so the answer lies between a
    // half and a full press.
    EXPECT_GT(soft.input, -1);
    EXPECT_LT(soft.input, -0.5);
    EXPECT_EQ(soft.speed_after, 0);
    EXPECT_EQ(arena::movement::axis_speed_after_tick(p, 20, soft.input, Gait::run), 0);
    // The press is the weakest that stops: one percent less still leaves some forward speed.
    EXPECT_GT(arena::movement::axis_speed_after_tick(p, 20, soft.input * 0.99, Gait::run), 0);
}

// The braking press as 40 halvings of [0, 1] find it, each keeping the side that still moves low.
arena::movement::CounterStep halved_counter_step(const arena::movement::MovementParameters& p, double v, Gait gait)
{
    // Repeats the friction of one tick, with no loss below 0.1, to tell whether anything is left
    // to brake.
    double after_friction = v;
    if (std::abs(v) >= 0.1)
        after_friction = arena::sign(v) * std::max(std::abs(v) - std::max(std::abs(v), p.stop_speed) * p.friction * p.tick, 0.0);
    if (after_friction < 1)
        return {};
    double full = arena::movement::axis_speed_after_tick(p, v, -1, gait);
    // When even a full press does not reverse the motion, it is the best there is and no search is
    // needed.
    if (full >= 0)
        return { -1, full };
    // Throughout the search, `lo` is a press that leaves the player moving and `hi` one that stops
    // or reverses the motion. Both hold at the start: no press leaves at least 1 u/s, and a full
    // press has just been seen to go below zero.
    double lo = 0;
    double hi = 1;
    for (int i = 0; i < 40; ++i) {
        double press = (lo + hi) / 2;
        if (arena::movement::axis_speed_after_tick(p, v, -press, gait) > 0)
            lo = press;
        else
            hi = press;
    }
    // The upper end is returned because it is known to stop the player. It may overshoot by a tiny
    // amount, so a negative speed is raised to zero.
    return { -hi, std::max(arena::movement::axis_speed_after_tick(p, v, -hi, gait), 0.0) };
}

// Bit for bit the halvings' press and speed, for every gait and a slow and a fast weapon, over speeds from below the
// friction's cut through those a full press reverses to those it only slows, on an uneven step so that the presses
// fall anywhere between the multiples of 2^-40.
TEST(MovementKeys, CounterStepIsTheHalvingsPress)
{
    const auto& model = arena::movement::thread_model();
    for (const auto& [weapon, scoped] : { std::pair { "weapon_ak47", false }, std::pair { "weapon_awp", true },
             std::pair { "weapon_knife", false } }) {
        const auto p = arena::movement::parameters(model, weapon, scoped);
        // The speed step grows from about 0.037 to about 0.45, giving dense cover of the slow
        // speeds where the press is partial and fewer samples higher up.
        for (const Gait gait : { Gait::run, Gait::walk, Gait::crouch })
            for (double speed = 0.05; speed < 320; speed += 0.0371 + speed * 0.0013) {
                SCOPED_TRACE(testing::Message() << weapon << " gait " << static_cast<int>(gait) << " speed " << speed);
                const auto want = halved_counter_step(p, speed, gait);
                const auto got = arena::movement::counter_step(p, speed, gait);
                // Comparing bits is stricter than comparing doubles: it also tells 0.0 from -0.0,
                // which == treats as equal.
                EXPECT_EQ(std::bit_cast<std::uint64_t>(got.input), std::bit_cast<std::uint64_t>(want.input));
                EXPECT_EQ(std::bit_cast<std::uint64_t>(got.speed_after), std::bit_cast<std::uint64_t>(want.speed_after));
            }
    }
}

TEST(MovementKeys, FullSpeedKeys)
{
    auto p = ak47();
    MoveInput ideal;
    ideal.forward = 1;
    ideal.walk = true;
    auto keys = arena::movement::full_speed_keys(p, standing(), ideal);
    EXPECT_EQ(keys, ideal);

    // A partial diagonal of 0.6 and 0.6 has a length of about 0.85. Its direction is kept while
    // both axes go to the share of a full diagonal press, and the walk key stays held.
    ideal.forward = 0.6;
    ideal.side = 0.6;
    keys = arena::movement::full_speed_keys(p, standing(), ideal);
    EXPECT_DOUBLE_EQ(keys.forward, arena::movement::diagonal_share);
    EXPECT_DOUBLE_EQ(keys.side, arena::movement::diagonal_share);
    EXPECT_TRUE(keys.walk);

    // In the air the input comes back as it was, partial axes included.
    PlayerState flying = standing();
    flying.on_ground = false;
    EXPECT_EQ(arena::movement::full_speed_keys(p, flying, ideal), ideal);
}

TEST(MovementStep, UnstickLiftsOutOfTheFloor)
{
    auto p = ak47();
    // A floor that is solid for any box whose bottom is below 5.
    auto trace = [](const void*, const arena::movement::HullBox& box, const arena::V3& start, const arena::V3& end) {
        // Only the start of the move is tested, so the result depends on where the box stands and
        // not on where it is going. A solid start reports no progress and stays put; otherwise the
        // whole move succeeds.
        bool solid = start.z + box.mins.z < 5;
        return arena::movement::TraceHit { solid ? 0.0 : 1.0, solid ? start : end, {}, solid };
    };
    arena::movement::World world { nullptr, trace };
    PlayerState sunk = standing();
    sunk.position = { 0, 0, 1 };
    EXPECT_EQ(arena::movement::unstick(p, world, sunk).position, (arena::V3 { 0, 0, 5 }));
    // Getting out from -20 would need a lift of 25, against 4 in the case above. That is too far,
    // and the position is left alone instead of being moved part of the way.
    sunk.position = { 0, 0, -20 };
    EXPECT_EQ(arena::movement::unstick(p, world, sunk).position, sunk.position);
}

} // namespace
