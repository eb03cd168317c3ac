// The arena's settings as the windows read and write them: each setting's default for a missing member and for one
// of another type, the value as stored otherwise, and the writes that keep the sections' member order and the
// members the editor doesn't know.
#include "tolvo-editor/document/objects/arena_settings.h"

#include "tolvo-editor/document/edit.h"
#include "tolvo-editor/document/tests/json_text.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using base::json::Value;
using editor::arena::ArenaSettingsRef;
using editor::test::parse_value;
using editor::test::text_of;

// One row for each text setting. The loop derives its broken documents from `stored` by editing
// the text, so "x" with its quotes must appear there exactly once.
struct TextCase {
    const char* name;
    // Returns a view, not a copy, so the document read from has to live until the comparison is
    // done.
    std::function<std::string_view(const ArenaSettingsRef&)> read;
    const char* missing; // the read of {} and of the member with a number in it
    const char* stored;  // an arena that stores "x" in the member
};

TEST(ArenaSettingsReads, TextsFallBackToTheirDefaults)
{
    // The non-empty defaults, such as "T" or "KevlarHelmet", are spelled out here, so changing one
    // in the settings means changing its row too.
    const TextCase cases[] = {
        {"id", [](const ArenaSettingsRef& a) { return a.id(); }, "", R"({"Id":"x"})"},
        {"map", [](const ArenaSettingsRef& a) { return a.map(); }, "", R"({"Map":"x"})"},
        {"name", [](const ArenaSettingsRef& a) { return a.name(); }, "", R"({"Name":"x"})"},
        {"brief", [](const ArenaSettingsRef& a) { return a.brief(); }, "", R"({"Brief":"x"})"},
        {"source title", [](const ArenaSettingsRef& a) { return a.source_title(); }, "", R"({"Source":{"Title":"x"}})"},
        {"source kind", [](const ArenaSettingsRef& a) { return a.source_kind(); }, "", R"({"Source":{"Kind":"x"}})"},
        {"team", [](const ArenaSettingsRef& a) { return a.player().team(); }, "T", R"({"Player":{"Team":"x"}})"},
        {"primary", [](const ArenaSettingsRef& a) { return a.player().primary(); }, "",
         R"({"Player":{"Loadout":{"Primary":"x"}}})"},
        {"secondary", [](const ArenaSettingsRef& a) { return a.player().secondary(); }, "",
         R"({"Player":{"Loadout":{"Secondary":"x"}}})"},
        {"armor", [](const ArenaSettingsRef& a) { return a.player().armor(); }, "KevlarHelmet",
         R"({"Player":{"Armor":"x"}})"},
        {"ammo", [](const ArenaSettingsRef& a) { return a.player().ammo(); }, "Normal", R"({"Player":{"Ammo":"x"}})"},
        {"damage", [](const ArenaSettingsRef& a) { return a.player().damage(); }, "Normal",
         R"({"Player":{"Damage":"x"}})"},
        {"order", [](const ArenaSettingsRef& a) { return a.pacing().order(); }, "Random", R"({"Pacing":{"Order":"x"}})"},
        {"layouts", [](const ArenaSettingsRef& a) { return a.pacing().layouts(); }, "RandomOne",
         R"({"Pacing":{"Layouts":"x"}})"},
        {"respawn", [](const ArenaSettingsRef& a) { return a.pacing().respawn(); }, "Never",
         R"({"Pacing":{"Respawn":"x"}})"},
        {"bots' weapon", [](const ArenaSettingsRef& a) { return a.skill().weapon(); }, "", R"({"Skill":{"Weapon":"x"}})"},
        {"after a fail", [](const ArenaSettingsRef& a) { return a.rules().after_fail(); }, "Restart",
         R"({"Rules":{"AfterFail":"x"}})"},
        {"ranked", [](const ArenaSettingsRef& a) { return a.ranking().ranked(); }, "", R"({"Ranking":{"Ranked":"x"}})"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The temporary document lives until the end of the whole expression, so the view is still
        // valid when it is compared.
        EXPECT_EQ(c.read(ArenaSettingsRef(parse_value("{}"))), c.missing);
        const Value stored = parse_value(c.stored);
        EXPECT_EQ(c.read(ArenaSettingsRef(stored)), "x");
        // The same member holding a number, and its section holding a number in place of an object.
        std::string numbered = c.stored;
        // Replaces the three characters of "x", quotes included: {"Player":{"Team":"x"}} becomes
        // {"Player":{"Team":7}}. A row without "x" would make replace throw, as find would return
        // npos.
        numbered.replace(numbered.find("\"x\""), 3, "7");
        EXPECT_EQ(c.read(ArenaSettingsRef(parse_value(numbered))), c.missing);
        std::string flat = c.stored;
        // The search starts at 1 to pass over the root's own brace. Settings that sit directly in
        // the root, such as Id, have no second brace and skip this step.
        if (const auto open = flat.find('{', 1); open != std::string::npos) {
            // Cuts at the section's brace and closes the root again: {"Player":{"Team":"x"}}
            // becomes {"Player":3}. For the two weapons the first inner brace is the player's, so
            // it is Player that turns into a number, not Loadout.
            flat = flat.substr(0, open) + "3}";
            EXPECT_EQ(c.read(ArenaSettingsRef(parse_value(flat))), c.missing);
        }
    }
}

TEST(ArenaSettingsReads, TextsAsStored)
{
    // The overview tells a missing side from one of another type, and an empty weapon from none.
    struct Case {
        const char* arena;
        // Whether the Team member is there at all, whatever its type: a Team of 1 counts, a Player
        // of 3 has none.
        bool has_team;
        // No value stands for a missing member and for one of another type alike; an empty text is
        // a value.
        std::optional<std::string_view> team, primary, weapon;
    };
    // The rows go from nothing stored, through sections and then members of the wrong type, to
    // empty texts and real ones.
    const Case cases[] = {
        {"{}", false, std::nullopt, std::nullopt, std::nullopt},
        {R"({"Player":3,"Skill":3})", false, std::nullopt, std::nullopt, std::nullopt},
        {R"({"Player":{"Team":1,"Loadout":{"Primary":1}},"Skill":{"Weapon":1}})", true, std::nullopt, std::nullopt,
         std::nullopt},
        {R"({"Player":{"Team":"","Loadout":{"Primary":""}},"Skill":{"Weapon":""}})", true, "", "", ""},
        {R"({"Player":{"Team":"CT","Loadout":{"Primary":"ak"}},"Skill":{"Weapon":"awp"}})", true, "CT", "ak", "awp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arena);
        // A named document stays alive for all four reads below, which a temporary given to the
        // settings would not.
        const Value arena = parse_value(c.arena);
        const ArenaSettingsRef settings(arena);
        EXPECT_EQ(settings.player().has_team(), c.has_team);
        // For a Team of 1 this is nullopt, just as for a missing one; only has_team above tells
        // the two apart.
        EXPECT_EQ(settings.player().team_text(), c.team);
        EXPECT_EQ(settings.player().primary_text(), c.primary);
        EXPECT_EQ(settings.skill().weapon_text(), c.weapon);
    }
}

TEST(ArenaSettingsReads, AnEmptyTextIsReadAsStored)
{
    // A present text is the setting's value even when empty: the window shows an empty face, not the default's.
    const Value arena = parse_value(R"({"Player":{"Team":"","Armor":""},"Pacing":{"Order":""}})");
    const ArenaSettingsRef settings(arena);
    // These three settings have defaults that aren't empty ("T", "KevlarHelmet" and "Random"), so
    // a read that took an empty text for a missing one would fail here.
    EXPECT_EQ(settings.player().team(), "");
    EXPECT_EQ(settings.player().armor(), "");
    EXPECT_EQ(settings.pacing().order(), "");
}

// Section and member are kept apart, unlike in TextCase, so that the loop can build a document
// around whatever value it wants to try.
struct NumberCase {
    const char* name;
    std::function<double(const ArenaSettingsRef&)> read;
    const char* section;
    const char* member;
    double fallback;
};

TEST(ArenaSettingsReads, NumbersFallBackToTheirDefaults)
{
    // The comparisons are exact, so a default must be the very same double: 0.8 held as a float
    // and widened would not equal the 0.8 here.
    const NumberCase cases[] = {
        {"health", [](const ArenaSettingsRef& a) { return a.player().health(); }, "Player", "Health", 100},
        {"countdown", [](const ArenaSettingsRef& a) { return a.player().countdown(); }, "Player", "Countdown", 0},
        {"at once", [](const ArenaSettingsRef& a) { return a.pacing().at_once(); }, "Pacing", "AtOnce", 1},
        {"after a kill", [](const ArenaSettingsRef& a) { return a.pacing().after_kill(); }, "Pacing", "AfterKill", 0.8},
        {"spawn share", [](const ArenaSettingsRef& a) { return a.pacing().spawn_percent(); }, "Pacing", "SpawnPercent",
         100},
        {"alive", [](const ArenaSettingsRef& a) { return a.pacing().max_alive(); }, "Pacing", "MaxAlive", 0},
        {"re-peek", [](const ArenaSettingsRef& a) { return a.pacing().hold_timeout(); }, "Pacing", "HoldTimeout", 0},
        {"time limit", [](const ArenaSettingsRef& a) { return a.rules().time_limit(); }, "Rules", "TimeLimit", 0},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.name);
        // For the health row, with("12") gives {"Player":{"Health":12}}. The value is pasted in as
        // raw JSON, so a text has to bring its own quotes.
        const auto with = [&](std::string_view value) {
            return parse_value("{\"" + std::string(c.section) + "\":{\"" + c.member + "\":" + std::string(value) + "}}");
        };
        EXPECT_EQ(c.read(ArenaSettingsRef(parse_value("{}"))), c.fallback);
        // A text that looks like a number is not converted; it counts as another type and gives
        // the default.
        EXPECT_EQ(c.read(ArenaSettingsRef(with("\"12\""))), c.fallback);
        // Each of JSON's three number kinds reads as a double.
        EXPECT_EQ(c.read(ArenaSettingsRef(with("12"))), 12);
        // Negative and fractional values come back as stored, even for health or the number at
        // once. The reads neither clamp nor round, so a caller that needs a range or a whole
        // number has to see to it.
        EXPECT_EQ(c.read(ArenaSettingsRef(with("-3"))), -3);
        EXPECT_EQ(c.read(ArenaSettingsRef(with("2.5"))), 2.5);
    }
}

// The same shape as NumberCase, with the default also deciding which value the loop stores.
struct FlagCase {
    const char* name;
    std::function<bool(const ArenaSettingsRef&)> read;
    const char* section;
    const char* member;
    bool fallback;
};

TEST(ArenaSettingsReads, FlagsFallBackToTheirDefaults)
{
    // The defaults differ: the first two flags are off when missing, the other three on.
    const FlagCase cases[] = {
        {"auto bunnyhop", [](const ArenaSettingsRef& a) { return a.player().auto_bhop(); }, "Player", "AutoBhop", false},
        {"together", [](const ArenaSettingsRef& a) { return a.pacing().together(); }, "Pacing", "Together", false},
        {"wake on damage", [](const ArenaSettingsRef& a) { return a.pacing().wake_on_damage(); }, "Pacing",
         "WakeOnDamage", true},
        {"bots shoot", [](const ArenaSettingsRef& a) { return a.skill().can_shoot(); }, "Skill", "CanShoot", true},
        {"bots throw", [](const ArenaSettingsRef& a) { return a.skill().can_utility(); }, "Skill", "CanUtility", true},
    };
    for (const FlagCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto with = [&](std::string_view value) {
            return parse_value("{\"" + std::string(c.section) + "\":{\"" + c.member + "\":" + std::string(value) + "}}");
        };
        EXPECT_EQ(c.read(ArenaSettingsRef(parse_value("{}"))), c.fallback);
        // A number is not taken as a flag. This row tells something for the flags that are off by
        // default, where reading 1 as true would show.
        EXPECT_EQ(c.read(ArenaSettingsRef(with("1"))), c.fallback);
        // Stores the opposite of the default, since a read that ignored the member would pass with
        // the default itself. For wake_on_damage, on by default, it stores false and expects
        // false.
        EXPECT_EQ(c.read(ArenaSettingsRef(with(c.fallback ? "false" : "true"))), !c.fallback);
    }
}

TEST(ArenaSettingsReads, TheWaitTheSpawnPickTheDifficultyAndTheTags)
{
    // Two readings of one member: `pair` is what wait() gives, always two numbers, and `numbers`
    // is what wait_numbers() gives, which may be shorter.
    struct WaitCase {
        const char* pacing;
        std::pair<double, double> pair;
        std::vector<double> numbers;
    };
    // With two elements each place falls back on its own, so [1,"x"] reads as 1 and the default 2.
    // With one or three the whole pair falls back to 0.6 and 2, even though [1,"x",3] holds two
    // numbers. The list of numbers just leaves out what isn't one, giving {5} for [5], and has the
    // default pair only when Wait is missing or not a list.
    const WaitCase waits[] = {
        {"{}", {0.6, 2}, {0.6, 2}},
        {R"({"Wait":[1,3]})", {1, 3}, {1, 3}},
        {R"({"Wait":[5]})", {0.6, 2}, {5}},
        {R"({"Wait":[1,"x"]})", {1, 2}, {1}},
        {R"({"Wait":[1,"x",3]})", {0.6, 2}, {1, 3}},
        {R"({"Wait":4})", {0.6, 2}, {0.6, 2}},
    };
    for (const WaitCase& c : waits) {
        SCOPED_TRACE(c.pacing);
        const Value arena = parse_value(std::string(R"({"Pacing":)") + c.pacing + "}");
        EXPECT_EQ(ArenaSettingsRef(arena).pacing().wait(), c.pair);
        EXPECT_EQ(ArenaSettingsRef(arena).pacing().wait_numbers(), c.numbers);
    }

    // Only the exact text picks a random spawn.
    for (const auto& [pick, random] : std::vector<std::pair<const char*, bool>>{
             {R"({"Player":{"SpawnPick":"Random"}})", true},
             {R"({"Player":{"SpawnPick":"random"}})", false},
             {R"({"Player":{"SpawnPick":"First"}})", false},
             {"{}", false}}) {
        SCOPED_TRACE(pick);
        // The read is a plain yes or no, so any other text, a different case included, means the
        // same as no pick at all.
        EXPECT_EQ(ArenaSettingsRef(parse_value(pick)).player().random_spawn(), random);
    }

    // A difficulty is none unless it is a text; an empty text is one.
    EXPECT_FALSE(ArenaSettingsRef(parse_value("{}")).ranking().difficulty());
    EXPECT_FALSE(ArenaSettingsRef(parse_value(R"({"Ranking":{"Difficulty":2}})")).ranking().difficulty());
    // An optional without a value never equals "", so this also checks that a value is present.
    EXPECT_EQ(ArenaSettingsRef(parse_value(R"({"Ranking":{"Difficulty":""}})")).ranking().difficulty(), "");
    EXPECT_EQ(ArenaSettingsRef(parse_value(R"({"Ranking":{"Difficulty":"Smart"}})")).ranking().difficulty(), "Smart");

    // Texts are trimmed and lowered, and the number and the two blank ones are dropped. A repeated
    // tag stays when read; it is set_tags that leaves repeats out.
    EXPECT_EQ(ArenaSettingsRef(parse_value(R"({"Tags":[" Aim ",3,"","  ","SMOKES","aim"]})")).tags(),
              (std::vector<std::string>{"aim", "smokes", "aim"}));
    // A lone text is not taken as a list of one tag.
    EXPECT_TRUE(ArenaSettingsRef(parse_value(R"({"Tags":"aim"})")).tags().empty());
}

TEST(ArenaSettingsWrites, QueuedEditsKeepTheSectionsOrderAndTheUnknownMembers)
{
    // Each row makes one change to a small arena and gives the whole arena expected afterwards, so
    // a change that reached any other member would show.
    struct Case {
        const char* name;
        const char* arena;
        // The setting itself knows its section and its member, so a row needs to name neither.
        editor::arena::SettingMember setting;
        // No value asks for the member's removal, which is not the same as storing an empty one.
        std::optional<Value> value;
        const char* written;
    };
    namespace setting = editor::arena::setting;
    // In the first row Player doesn't exist yet and lands between Id and Bots, while the unknown
    // Extra stays last. In the loadout row two levels are involved: Loadout is created in the
    // player, before Health, and Primary inside it. The last row empties Ranking, which then goes
    // as well, but the Locks list, empty from the start, is left alone.
    const Case cases[] = {
        {"a new section goes at its place among the root's members", R"({"Id":"a","Bots":[],"Extra":1})",
         setting::team, Value("CT"), R"({"Id":"a","Player":{"Team":"CT"},"Bots":[],"Extra":1})"},
        // A member the order doesn't list is passed over: the new one goes before the next member in the order.
        {"a new member goes at its place in the section", R"({"Pacing":{"AtOnce":2,"Mine":0,"MaxAlive":3}})",
         setting::order, Value("Listed"), R"({"Pacing":{"AtOnce":2,"Mine":0,"Order":"Listed","MaxAlive":3}})"},
        {"an existing member keeps its place", R"({"Skill":{"Weapon":"a","CanShoot":true}})", setting::bot_weapon,
         Value("b"), R"({"Skill":{"Weapon":"b","CanShoot":true}})"},
        {"the loadout is made inside the player", R"({"Player":{"Health":50}})", setting::primary, Value("ak"),
         R"({"Player":{"Loadout":{"Primary":"ak"},"Health":50}})"},
        {"a removal prunes the emptied section", R"({"Ranking":{"Ranked":"aim"},"Locks":[]})", setting::ranked,
         std::nullopt, R"({"Locks":[]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new document for each row, so that no row sees the edits of the one before.
        editor::OpenDocument document;
        editor::install(document, parse_value(c.arena));
        {
            // The inner block ends the edit's lifetime before the arena is compared below.
            auto edit = editor::begin_edit(document, "Change");
            // edit() is given no document: it only describes the change as a path, a member and a
            // value, and the open edit applies it.
            const editor::SettingEdit queued = c.setting.edit(c.value);
            edit.set(queued.path, queued.member, queued.value);
        }
        // Comparing the text, not the values, makes the order of the members part of the check.
        EXPECT_EQ(text_of(document.arena), c.written);
    }
}

TEST(ArenaSettingsWrites, NameTagsSpawnPickWaitAndLocks)
{
    // The same idea as above for the writers that are functions of their own. They change the
    // Value in place, with no open document or edit around them.
    struct Case {
        const char* name;
        const char* arena;
        // Takes the arena by reference; what it leaves there is the result.
        std::function<void(Value&)> write;
        const char* written;
    };
    // Name and Tags differ when new: the name goes after all other members, the tags to their
    // place before Brief. set_wait(2, 1) stores [2,2], the upper end raised to the lower so that
    // the pair is never reversed. Turning the random spawn off removes SpawnPick instead of
    // writing another text, and the emptied Player goes with it.
    const Case cases[] = {
        {"a new name goes last", R"({"Id":"a","Bots":[]})",
         [](Value& a) { editor::arena::set_arena_name(a, "Box"); }, R"({"Id":"a","Bots":[],"Name":"Box"})"},
        {"an empty name is written", R"({"Name":"Box","Id":"a"})", [](Value& a) { editor::arena::set_arena_name(a, ""); },
         R"({"Name":"","Id":"a"})"},
        {"tags trimmed, lowered, repeats and blanks left out", R"({"Brief":"b","Map":"m"})",
         [](Value& a) { editor::arena::set_tags(a, {" Aim", "aim ", "  ", "Smokes"}); },
         R"({"Tags":["aim","smokes"],"Brief":"b","Map":"m"})"},
        {"no tags are written as an empty list", R"({"Tags":["aim"]})",
         [](Value& a) { editor::arena::set_tags(a, {}); }, R"({"Tags":[]})"},
        {"a random spawn", R"({"Player":{"Spawns":[],"Team":"T"}})",
         [](Value& a) { editor::arena::set_random_spawn(a, true); },
         R"({"Player":{"Spawns":[],"SpawnPick":"Random","Team":"T"}})"},
        {"the first spawn removes the pick and the emptied player", R"({"Player":{"SpawnPick":"Random"}})",
         [](Value& a) { editor::arena::set_random_spawn(a, false); }, "{}"},
        {"the side goes at its place in the player", R"({"Player":{"Spawns":[],"Health":90}})",
         [](Value& a) { editor::arena::set_team(a, ::arena::Team::CT); },
         R"({"Player":{"Spawns":[],"Team":"CT","Health":90}})"},
        {"the side replaces the one there", R"({"Player":{"Team":"T"}})",
         [](Value& a) { editor::arena::set_team(a, ::arena::Team::Any); }, R"({"Player":{"Team":"Any"}})"},
        {"the wait pair", R"({"Pacing":{"AtOnce":1,"Order":"Listed"}})",
         [](Value& a) { editor::arena::set_wait(a, 2, 1); }, R"({"Pacing":{"AtOnce":1,"Wait":[2,2],"Order":"Listed"}})"},
        {"a lock is appended, other elements kept", R"({"Locks":["Wait",3,"Hud","Wait"]})",
         [](Value& a) { editor::arena::set_lock(a, "Blood", true); }, R"({"Locks":["Wait","Hud","Wait","Blood"]})"},
        {"every copy goes when turned off", R"({"Locks":["Wait",3,"Hud","Wait"]})",
         [](Value& a) { editor::arena::set_lock(a, "Wait", false); }, R"({"Locks":["Hud"]})"},
        {"the last lock off removes Locks", R"({"Locks":["Hud"],"Events":[]})",
         [](Value& a) { editor::arena::set_lock(a, "Hud", false); }, R"({"Events":[]})"},
        {"Weapon off clears the loadout's own lock", R"({"Player":{"Loadout":{"Locked":true}},"Locks":["Weapon"]})",
         [](Value& a) { editor::arena::set_lock(a, "Weapon", false); },
         R"({"Player":{"Loadout":{"Locked":false}}})"},
        {"Weapon off without the loadout's lock adds none", R"({"Player":{"Loadout":{}},"Locks":["Weapon"]})",
         [](Value& a) { editor::arena::set_lock(a, "Weapon", false); }, R"({"Player":{"Loadout":{}}})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Parsed anew for each row and not const, since the writer works on it directly.
        Value arena = parse_value(c.arena);
        // The lock rows change more than the one lock. The list is written back from its texts, so
        // the 3 in ["Wait",3,"Hud","Wait"] goes even when "Blood" is added, while both copies of
        // "Wait" stay. Turning "Weapon" off also sets the loadout's Locked to false where it was
        // true, since that locks the weapon by itself; an empty Loadout is neither given the
        // member nor pruned.
        c.write(arena);
        // As text again, so that a member written at the wrong place fails even when its value is
        // right.
        EXPECT_EQ(text_of(arena), c.written);
    }
}

} // namespace
