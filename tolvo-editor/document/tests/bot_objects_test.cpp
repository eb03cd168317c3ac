// A bot's read view and its named edits, with its release, engage, skill and randomness: a member that is missing
// or of another kind reads as its default, and an edit lands at its place in the member order while the members the
// editor does not know stay where they were.
#include "tolvo-editor/document/objects/bot.h"

#include "tolvo-editor/document/tests/json_text.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace {

using base::json::Value;
using editor::test::parse_value;
using editor::test::text_of;
namespace arena = editor::arena;

// Reads four bots through the same accessors: one with every member set, one with members of other
// kinds, an empty object and an array. The last three must give identical defaults.
TEST(BotObjects, MembersReadWithTheirDefaults)
{
    // The values differ from the defaults, so an accessor that ignored its member would be caught.
    // The Throw stands after a Wait, which shows that the utility is found beyond the first step
    // of Before.
    const Value full = parse_value(R"({"Id":"b1","Name":"Cat","Pos":{"X":1,"Y":2.5,"Z":-3},"Yaw":-90,"Layout":2,)"
                                   R"("Weapon":"weapon_awp","Agent":"agents/x.vmdl","Team":"CT","AlwaysPlays":true,)"
                                   R"("Variants":[{"Id":"v1"}],"Before":[{"Wait":1},{"Throw":{"Item":"weapon_flashbang"}}]})");
    // Each member is wrong in its own way. A text Y makes the whole position absent, 2.0 is not
    // taken as a whole-number Layout, "ct" is not "CT", and 1 is not true. Neither the empty Item
    // nor the weapon_hegrenade after it counts as a utility.
    const Value wrong = parse_value(R"({"Id":3,"Name":[],"Pos":{"X":1,"Y":"2","Z":3},"Yaw":"90","Layout":2.0,)"
                                    R"("Weapon":7,"Agent":{},"Team":"ct","AlwaysPlays":1,"Variants":{},)"
                                    R"("Before":[{"Throw":{"Item":""}},{"Throw":{"Item":"weapon_hegrenade"}}]})");
    const Value empty = parse_value("{}");
    const Value not_object = parse_value("[1]");
    struct Case {
        const char* name;
        // A reference, so the parsed values above must outlive the table. They are named locals of
        // the test for that reason.
        const Value& bot;
        std::string id, label;
        bool has_position;
        double yaw;
        std::int64_t layout;
        std::string weapon, agent;
        bool names_weapon, ct, always;
        std::size_t variants;
        // Empty when no utility is read, which is distinct from an empty text.
        std::optional<std::string> utility;
    };
    const Case cases[] = {
        {"every member", full, "b1", "Cat", true, -90, 2, "weapon_awp", "agents/x.vmdl", true, true, true, 1,
         "weapon_flashbang"},
        {"members of other kinds", wrong, "", "", false, 0, 0, "", "", false, false, false, 0, std::nullopt},
        {"no members", empty, "", "", false, 0, 0, "", "", false, false, false, 0, std::nullopt},
        {"not an object", not_object, "", "", false, 0, 0, "", "", false, false, false, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const arena::BotRef bot(c.bot);
        EXPECT_EQ(bot.id(), c.id);
        EXPECT_EQ(bot.name(), c.label);
        EXPECT_EQ(bot.position().has_value(), c.has_position);
        EXPECT_EQ(bot.yaw(), c.yaw);
        EXPECT_EQ(bot.layout(), c.layout);
        EXPECT_EQ(bot.weapon(), c.weapon);
        EXPECT_EQ(bot.agent(), c.agent);
        EXPECT_EQ(bot.names_weapon(), c.names_weapon);
        EXPECT_EQ(bot.plays_ct(), c.ct);
        EXPECT_EQ(bot.always_plays(), c.always);
        EXPECT_EQ(bot.variants().size(), c.variants);
        EXPECT_EQ(bot.utility(), c.utility);
    }
    const auto position = arena::BotRef(full).position();
    // Fatal, because the next line dereferences the optional.
    ASSERT_TRUE(position);
    EXPECT_EQ(position->y, 2.5);
}

TEST(BotObjects, TheBotsOfAnArena)
{
    // Two bots make index 1 the last valid one and index 2 the first past the end, which must give
    // an empty result.
    const Value arena = parse_value(R"({"Bots":[{"Id":"b1"},{"Id":"b2"}]})");
    EXPECT_EQ(arena::bot_count(arena), 2u);
    ASSERT_TRUE(arena::bot_at(arena, 1));
    EXPECT_EQ(arena::bot_at(arena, 1)->id(), "b2");
    EXPECT_FALSE(arena::bot_at(arena, 2));
    // A missing Bots, a Bots of another kind, an arena that is an array and a null all count as
    // having no bots.
    for (const char* text : {"{}", R"({"Bots":{}})", "[]", "null"}) {
        SCOPED_TRACE(text);
        // Not const, since the _mut accessors need a value they could change.
        Value other = parse_value(text);
        EXPECT_EQ(arena::bot_count(other), 0u);
        EXPECT_FALSE(arena::bot_at(other, 0));
        // Asking for the array to edit doesn't create it: the result is null where there is none,
        // so callers have to test it. Only bots_to_add below makes a missing Bots.
        EXPECT_EQ(arena::bots_mut(other), nullptr);
        EXPECT_EQ(arena::bot_at_mut(other, 0), nullptr);
    }
    Value fresh = parse_value(R"({"Id":"a","Name":"x","Zones":[]})");
    // Creates Bots after the members already there and hands back the array itself, so the push
    // lands in fresh, as the text on the next line proves.
    arena::bots_to_add(fresh).push_back(parse_value(R"({"Id":"b1"})"));
    EXPECT_EQ(text_of(fresh), R"({"Id":"a","Name":"x","Zones":[],"Bots":[{"Id":"b1"}]})");
}

// Each edit on a bot whose members stand in their order around one the editor does not know ("Custom").
TEST(BotObjects, EditsKeepTheMemberOrderAndTheUnknownMembers)
{
    // One edit, with the bot's JSON before and after it. The texts are compared, so a right value
    // at the wrong place in the member order fails too.
    struct Case {
        const char* name;
        const char* before;
        // Gets the bot to change in place. Several edits remove a member instead of writing its
        // default: an empty weapon or agent, layout 0, the T side, InTurn and AlwaysPlays false
        // all leave no member behind.
        std::function<void(Value&)> edit;
        // When the last member of Skill, Engage or Randomness goes, or the last entry of Variants
        // or Before, the emptied container goes with it: {"Id":"b1","Skill":{"Health":90}} without
        // Health is {"Id":"b1"}.
        const char* after;
    };
    // Some edits reach further than their member. A team change drops the Agent, and Offset 0
    // drops OffsetMax. Yaw 190 is written as 190 - 360 = -170 and also goes into the key at T 0.1,
    // the first frame at 10 Fps, but not into the key at 0.2 or the one with an At. Numbers are
    // rounded: 0.12345 becomes 0.123, 1.23456 becomes 1.235, and the thrown Aim takes Yaw 90 from
    // 90.0004. A negative delay is written as 0.
    const Case cases[] = {
        {"a team", R"({"Id":"b1","Custom":1,"Agent":"a","AlwaysPlays":true})",
         [](Value& b) { arena::set_bot_team(b, true); }, R"({"Id":"b1","Custom":1,"Team":"CT","AlwaysPlays":true})"},
        {"the T side", R"({"Id":"b1","Agent":"a","Team":"CT"})", [](Value& b) { arena::set_bot_team(b, false); },
         R"({"Id":"b1"})"},
        {"an agent", R"({"Id":"b1","Custom":1,"Team":"CT"})",
         [](Value& b) { arena::set_bot_agent(b, "m.vmdl"); }, R"({"Id":"b1","Custom":1,"Agent":"m.vmdl","Team":"CT"})"},
        {"no agent", R"({"Id":"b1","Agent":"m.vmdl"})", [](Value& b) { arena::set_bot_agent(b, ""); },
         R"({"Id":"b1"})"},
        {"a weapon", R"({"Id":"b1","Name":"n","Variants":[],"Team":"CT"})",
         [](Value& b) { arena::set_bot_weapon(b, "weapon_awp"); },
         R"({"Id":"b1","Name":"n","Variants":[],"Weapon":"weapon_awp","Team":"CT"})"},
        {"the arena's weapon", R"({"Id":"b1","Weapon":"weapon_awp"})", [](Value& b) { arena::set_bot_weapon(b, ""); },
         R"({"Id":"b1"})"},
        {"a layout", R"({"Id":"b1","Custom":1,"Pos":{}})", [](Value& b) { arena::set_bot_layout(b, -3); },
         R"({"Id":"b1","Custom":1,"Pos":{},"Layout":-3})"},
        {"the first layout", R"({"Id":"b1","Layout":4})", [](Value& b) { arena::set_bot_layout(b, 0); },
         R"({"Id":"b1"})"},
        {"always plays", R"({"AlwaysPlays":false,"Id":"b1"})", [](Value& b) { arena::set_bot_always_plays(b, true); },
         R"({"AlwaysPlays":true,"Id":"b1"})"},
        {"plays by chance", R"({"Id":"b1","AlwaysPlays":true})",
         [](Value& b) { arena::set_bot_always_plays(b, false); }, R"({"Id":"b1"})"},
        {"a utility thrown", R"({"Id":"b1","Yaw":90.0004,"Custom":1})",
         [](Value& b) { arena::set_bot_utility(b, "weapon_smokegrenade"); },
         R"({"Id":"b1","Yaw":90.0004,"Custom":1,)"
         R"("Before":[{"Throw":{"Item":"weapon_smokegrenade","Aim":{"Pitch":0,"Yaw":90}}}]})"},
        {"another utility keeps its aim", R"({"Before":[{"Wait":1},{"Throw":{"Item":"a","Aim":{"Pitch":-9}}}]})",
         [](Value& b) { arena::set_bot_utility(b, "b"); },
         R"({"Before":[{"Wait":1},{"Throw":{"Item":"b","Aim":{"Pitch":-9}}}]})"},
        {"no utility", R"({"Id":"b1","Before":[{"Throw":{"Item":"a"}}]})",
         [](Value& b) { arena::set_bot_utility(b, std::nullopt); }, R"({"Id":"b1"})"},
        {"variants", R"({"Id":"b1","Custom":1,"Weapon":"w"})",
         [](Value& b) { arena::set_bot_variants(b, base::json::Array{parse_value(R"({"Id":"v1"})")}); },
         R"({"Id":"b1","Custom":1,"Variants":[{"Id":"v1"}],"Weapon":"w"})"},
        {"a first variant", R"({"Id":"b1","Weapon":"w"})",
         [](Value& b) { EXPECT_EQ(arena::append_bot_variant(b, parse_value("{}")), 0u); },
         R"({"Id":"b1","Variants":[{}],"Weapon":"w"})"},
        {"first keys go last", R"({"Id":"b1","Weapon":"w"})",
         [](Value& b) { arena::append_variant_last(b, parse_value(R"({"Id":"v1"})")); },
         R"({"Id":"b1","Weapon":"w","Variants":[{"Id":"v1"}]})"},
        {"more keys join the others", R"({"Variants":[{"Id":"v1"}],"Custom":1})",
         [](Value& b) { arena::append_variant_last(b, parse_value(R"({"Id":"v2"})")); },
         R"({"Variants":[{"Id":"v1"},{"Id":"v2"}],"Custom":1})"},
        {"the last variant gone", R"({"Id":"b1","Variants":[{"Id":"v1"}],"Weapon":"w"})",
         [](Value& b) { arena::remove_bot_variant(b, 0); }, R"({"Id":"b1","Weapon":"w"})"},
        {"a variant past the end", R"({"Variants":[{"Id":"v1"}]})", [](Value& b) { arena::remove_bot_variant(b, 1); },
         R"({"Variants":[{"Id":"v1"}]})"},
        {"a turn with its first-frame keys",
         R"({"Yaw":0,"Variants":[{"Timeline":{"Fps":10,"Yaw":[{"T":0.1,"V":5},{"T":0.2,"V":6},{"T":0,"V":7,"At":{}}]}}]})",
         [](Value& b) { arena::turn_bot(b, 190); },
         R"({"Yaw":-170,"Variants":[{"Timeline":{"Fps":10,"Yaw":[{"T":0.1,"V":-170},{"T":0.2,"V":6},{"T":0,"V":7,"At":{}}]}}]})"},
        {"a release trigger", R"({"Id":"b1","Release":{"When":"BotDied","Bot":"b2"},"Before":[]})",
         [](Value& b) { arena::set_release_when(b, "Start"); }, R"({"Id":"b1","Release":{"When":"Start"},"Before":[]})"},
        {"in turn", R"({"Id":"b1","Release":{"When":"Start"}})", [](Value& b) { arena::set_release_when(b, "InTurn"); },
         R"({"Id":"b1"})"},
        {"a release target", R"({"Id":"b1","Custom":1,"Before":[]})",
         [](Value& b) { arena::set_release_target(b, arena::ReleaseTarget::Zone, "z1"); },
         R"({"Id":"b1","Custom":1,"Release":{"Zone":"z1"},"Before":[]})"},
        {"a release delay before the target", R"({"Release":{"When":"ZoneEntered","Delay":1,"Extra":2}})",
         [](Value& b) { arena::set_release_target(b, arena::ReleaseTarget::Point, "p1"); },
         R"({"Release":{"When":"ZoneEntered","Point":"p1","Delay":1,"Extra":2}})"},
        {"a negative delay", R"({"Release":{"When":"BotDied"}})", [](Value& b) { arena::set_release_delay(b, -2); },
         R"({"Release":{"When":"BotDied","Delay":0}})"},
        {"a release that is no object", R"({"Release":3})", [](Value& b) { arena::set_release_delay(b, 2); },
         R"({"Release":3})"},
        {"an engage rule", R"({"Id":"b1","Engage":{"AtEnd":"Loop","X":1},"Team":"CT"})",
         [](Value& b) { arena::set_engage_rule(b, arena::EngageRule::OnLost, "Rush"); },
         R"({"Id":"b1","Engage":{"OnLost":"Rush","AtEnd":"Loop","X":1},"Team":"CT"})"},
        {"an end put back", R"({"Engage":{"AtEnd":"Loop"}})",
         [](Value& b) {
             // The edit takes a pointer, with null meaning that AtEnd is removed, so the value
             // needs a name whose address can be passed. "Hold" is written out here, not dropped.
             const Value hold("Hold");
             arena::set_engage_at_end(b, &hold);
         },
         R"({"Engage":{"AtEnd":"Hold"}})"},
        {"an end taken away", R"({"Id":"b1","Engage":{"AtEnd":"Loop"}})",
         [](Value& b) { arena::set_engage_at_end(b, nullptr); }, R"({"Id":"b1"})"},
        {"on sight, with the first keys", R"({"Variants":[{"Timeline":{"OnSight":[{"T":0,"V":"Fight"},{"T":1,"V":"Fight"}]}}]})",
         [](Value& b) { arena::set_on_sight(b, "Rush"); },
         R"({"Variants":[{"Timeline":{"OnSight":[{"T":0,"V":"Rush"},{"T":1,"V":"Fight"}]}}],"Engage":{"OnSight":"Rush"}})"},
        {"a skill", R"({"Id":"b1","Skill":{"Health":90,"Y":1},"Weapon":"w"})",
         [](Value& b) { arena::set_bot_skill(b, "CanShoot", Value(false)); },
         R"({"Id":"b1","Skill":{"CanShoot":false,"Health":90,"Y":1},"Weapon":"w"})"},
        {"the last skill gone", R"({"Id":"b1","Skill":{"Health":90}})",
         [](Value& b) { arena::set_bot_skill(b, "Health", std::nullopt); }, R"({"Id":"b1"})"},
        {"a spread", R"({"Id":"b1","Randomness":{"Offset":3,"Z":1},"Engage":{}})",
         [](Value& b) { arena::set_randomness_member(b, "Speed", 0.12345); },
         R"({"Id":"b1","Randomness":{"Speed":0.123,"Offset":3,"Z":1},"Engage":{}})"},
        {"no offset takes the one that fits", R"({"Randomness":{"Offset":40,"OffsetMax":24}})",
         [](Value& b) { arena::set_randomness_member(b, "Offset", 0); }, R"({"Randomness":{"Offset":0}})"},
        {"the last spread gone", R"({"Id":"b1","Randomness":{"Offset":40,"OffsetMax":24}})",
         [](Value& b) { arena::set_randomness_member(b, "Offset", std::nullopt); }, R"({"Id":"b1"})"},
        {"a wait", R"({"Id":"b1","Randomness":{"Waits":0.1},"Skill":{}})",
         [](Value& b) { arena::set_start_wait(b, {1.23456, 2.0}); },
         R"({"Id":"b1","Randomness":{"Start":[1.235,2],"Waits":0.1},"Skill":{}})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for the edit to change, parsed from the case's own text.
        Value bot = parse_value(c.before);
        c.edit(bot);
        // Comparing text rather than values is what checks the member order and that Custom, X, Y,
        // Z and Extra stayed in place.
        EXPECT_EQ(text_of(bot), c.after);
    }
}

// The edits must not turn a value of another kind into an object or add to it. One edit is taken
// from each group: team, weapon, release, engage, randomness and utility.
TEST(BotObjects, EditsOfSomethingThatIsNoObjectChangeNothing)
{
    const std::function<void(Value&)> edits[] = {
        [](Value& b) { arena::set_bot_team(b, true); },
        [](Value& b) { arena::set_bot_weapon(b, "w"); },
        [](Value& b) { arena::set_release_when(b, "Start"); },
        [](Value& b) { arena::set_engage_rule(b, arena::EngageRule::AtEnd, "Loop"); },
        [](Value& b) { arena::set_randomness_member(b, "Waits", 1); },
        [](Value& b) { arena::set_bot_utility(b, "weapon_flashbang"); },
    };
    for (const auto& edit : edits) {
        // An array with one element, parsed again for each edit so that a change made by one can't
        // hide in the next.
        Value bot = parse_value("[1]");
        edit(bot);
        EXPECT_EQ(text_of(bot), "[1]");
    }
}

// Reads the nested views of two bots: one with mostly valid members, then one whose Release,
// Engage, Skill and Randomness are of the wrong kind or hold a wrong value.
TEST(BotObjects, ReleaseEngageSkillAndRandomnessRead)
{
    // Two members are wrong on purpose: OnLost is a number, and the second entry of Start is a
    // text.
    const Value bot = parse_value(R"({"Release":{"When":"ZoneEntered","Zone":"z1","Delay":1.5},)"
                                  R"("Engage":{"OnSight":"Rush","AtEnd":"Loop","OnLost":3},)"
                                  R"("Skill":{"Health":80},"Randomness":{"Waits":0.4,"Speed":0.1,"Reach":0.3,)"
                                  R"("Offset":24,"OffsetMax":20,"Start":[1,"x"]}})");
    const arena::BotRef ref(bot);
    EXPECT_EQ(ref.release().trigger(), "ZoneEntered");
    EXPECT_EQ(ref.release().target(arena::ReleaseTarget::Zone), "z1");
    // A target that is not written reads as an empty text, not as an absent value. written_target
    // is the one that tells these apart.
    EXPECT_EQ(ref.release().target(arena::ReleaseTarget::Bot), "");
    EXPECT_EQ(ref.release().delay(), 1.5);
    EXPECT_EQ(ref.engage().rule_or(arena::EngageRule::OnSight, "Fight"), "Rush");
    // The second argument is the fallback. OnLost holds 3, which is no text, so "Hold" comes back,
    // whereas OnSight above yields its own "Rush" and not "Fight".
    EXPECT_EQ(ref.engage().rule_or(arena::EngageRule::OnLost, "Hold"), "Hold");
    EXPECT_TRUE(ref.engage().loops());
    // member gives a pointer into the skill, null when the member is not there, as the next line
    // shows for Armor. It must be tested before use wherever the member may be missing.
    EXPECT_EQ(*ref.skill().member(arena::SkillMember::Health), Value(80));
    EXPECT_EQ(ref.skill().member(arena::SkillMember::Armor), nullptr);
    EXPECT_EQ(arena::randomness_preset_of(ref.randomness()), "High");
    EXPECT_EQ(ref.randomness().offset_max(), 20);
    // The bot's own Start wins and the arena adds nothing here. The text in second place reads as
    // 0, so [1,"x"] gives 1 and 0.
    EXPECT_EQ(arena::bot_wait(bot, parse_value("{}")), (std::pair{1.0, 0.0}));

    // A When that is no text falls back to InTurn, and containers of the wrong kind behave as if
    // they were missing.
    const Value none = parse_value(R"({"Release":{"When":7},"Engage":[],"Skill":5,"Randomness":"x"})");
    const arena::BotRef bare(none);
    EXPECT_EQ(bare.release().trigger(), "InTurn");
    EXPECT_EQ(bare.release().delay(), 0);
    EXPECT_FALSE(bare.engage().loops());
    EXPECT_EQ(bare.skill().member(arena::SkillMember::Health), nullptr);
    // An unwritten spread still reads as its default of 0.25, yet the next line finds no preset:
    // defaults alone do not amount to a named one.
    EXPECT_EQ(bare.randomness().spread(arena::Spread::Waits), 0.25);
    EXPECT_EQ(arena::randomness_preset_of(bare.randomness()), std::nullopt);
    EXPECT_FALSE(bare.randomness().start());
    // With no Start on the bot, the arena's Pacing.Wait is used. Its missing second entry reads as
    // 2, so [3] gives 3 and 2, unlike the 0 for the text entry above.
    EXPECT_EQ(arena::bot_wait(none, parse_value(R"({"Pacing":{"Wait":[3]}})")), (std::pair{3.0, 2.0}));
    // A Wait that is not an array gives no wait at all rather than a default pair.
    EXPECT_EQ(arena::bot_wait(none, parse_value(R"({"Pacing":{"Wait":7}})")), std::nullopt);
}

// Covers the three outcomes for a member: the bot has it, only the arena has it, or neither does.
TEST(BotObjects, TheSkillShownIsTheBotsElseTheArenas)
{
    // Health stands in both skills with different numbers, so the result tells which one was read.
    // Armor stands in the arena alone.
    const Value arena_value = parse_value(R"({"Skill":{"Health":80,"Armor":"Kevlar"}})");
    const Value bot = parse_value(R"({"Skill":{"Health":90}})");
    const arena::SkillRef own = arena::BotRef(bot).skill();
    const arena::SkillRef every = arena::arena_skill(arena_value);
    // The bot's 90 hides the arena's 80, and from_arena stays false although the arena has a value
    // as well.
    const auto health = arena::shown_skill(own, every, arena::SkillMember::Health);
    EXPECT_EQ(*health.value, Value(90));
    EXPECT_FALSE(health.from_arena);
    const auto armor = arena::shown_skill(own, every, arena::SkillMember::Armor);
    EXPECT_EQ(*armor.value, Value("Kevlar"));
    EXPECT_TRUE(armor.from_arena);
    // With the member in neither skill, value is null and from_arena is false, so the flag alone
    // doesn't say whether there is a value to dereference.
    const auto reaction = arena::shown_skill(own, every, arena::SkillMember::Reaction);
    EXPECT_EQ(reaction.value, nullptr);
    EXPECT_FALSE(reaction.from_arena);
}

// A zone or point that wakes a bot gives it a Release of its own and keeps the delay of the one it had.
TEST(BotObjects, AWakingReleaseKeepsTheOldDelay)
{
    // Delay comes first here but last in the result, and Bot is gone: the new release is built in
    // its own order and takes over nothing but the delay.
    const Value old = parse_value(R"({"Delay":1.5,"When":"BotDied","Bot":"b2"})");
    EXPECT_EQ(text_of(arena::wake_release(&old, "ZoneEntered", arena::ReleaseTarget::Zone, "z1")),
              R"({"When":"ZoneEntered","Zone":"z1","Delay":1.5})");
    // Null stands for a bot without a Release. No Delay is written then, not even a 0, and the
    // same holds below for an old release that has none.
    EXPECT_EQ(text_of(arena::wake_release(nullptr, "PointSeen", arena::ReleaseTarget::Point, "p1")),
              R"({"When":"PointSeen","Point":"p1"})");
    const Value no_delay = parse_value(R"({"When":"Start"})");
    EXPECT_EQ(text_of(arena::wake_release(&no_delay, "PointSeen", arena::ReleaseTarget::Point, "p1")),
              R"({"When":"PointSeen","Point":"p1"})");
}

// An id or a target that is no text is not written at all, unlike an empty one.
TEST(BotObjects, WrittenIdsAreText)
{
    // Both members are present but empty, which must come back as empty texts and not as absent
    // ones.
    const Value text = parse_value(R"({"Id":"","Release":{"Zone":""}})");
    const Value other = parse_value(R"({"Id":3,"Release":{"Zone":4}})");
    EXPECT_EQ(arena::BotRef(text).written_id(), "");
    EXPECT_EQ(arena::BotRef(other).written_id(), std::nullopt);
    EXPECT_EQ(arena::BotRef(text).release().written_target(arena::ReleaseTarget::Zone), "");
    EXPECT_EQ(arena::BotRef(other).release().written_target(arena::ReleaseTarget::Zone), std::nullopt);
    // The plain accessor gives an empty text for the number 4, where written_target above gives
    // nothing. Code that has to know whether a target was written can't use this one.
    EXPECT_EQ(arena::BotRef(other).release().target(arena::ReleaseTarget::Zone), "");
}

// Checks which kind of target each trigger takes, then that the names of the target members
// convert both ways.
TEST(BotObjects, TheTargetsOfTriggers)
{
    struct Case {
        const char* when;
        // Empty for a trigger that takes no target, such as Start, InTurn or Event, and for an
        // empty When.
        std::optional<arena::ReleaseTarget> target;
    };
    const Case cases[] = {{"ZoneEntered", arena::ReleaseTarget::Zone}, {"PointSeen", arena::ReleaseTarget::Point},
                          {"BotDied", arena::ReleaseTarget::Bot},      {"BotHurt", arena::ReleaseTarget::Bot},
                          {"BotOut", arena::ReleaseTarget::Bot},       {"Start", std::nullopt},
                          {"InTurn", std::nullopt},                    {"Event", std::nullopt},
                          {"", std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        EXPECT_EQ(arena::release_target_of(c.when), c.target);
    }
    // Each target is turned into its member name and back, so the two functions have to agree on
    // the names for all three.
    for (auto target : {arena::ReleaseTarget::Zone, arena::ReleaseTarget::Point, arena::ReleaseTarget::Bot})
        EXPECT_EQ(arena::release_target_named(arena::release_target_member(target)), target);
    // The lookup is case-sensitive: the member written by the edits above is "Zone".
    EXPECT_EQ(arena::release_target_named("zone"), std::nullopt);
}

} // namespace
