// Event rows: the edits of rows, triggers, conditions and actions on small arenas (the document text after each),
// the choices of the reference kinds, the row summary and the rows that name an object.
#include "tolvo-editor/document/event_edits.h"
#include "tolvo-editor/document/events.h"
#include "tolvo-editor/document/tests/json_text.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

namespace ev = editor::events_panel;
using base::json::Value;
using editor::test::parse_value;
using editor::test::text_of;

// Runs the event-row functions on small JSON arenas and compares the document text, choices or
// phrases that come out. The edit tests parse an arena, apply one edit to it and compare its
// written text with that of the parsed expectation, so both sides pass through the same parser and
// writer and the spacing of the literals does not matter. Rows, conditions and actions are
// addressed by index from 0, while kinds are looked up by name through the two helpers below,
// whose value() call throws for a name that has no index. No test shares a changed arena with
// another.
std::size_t kind_named(std::string_view name) { return ev::event_kind_index(name).value(); }
// The index is a place in the window's list of actions, the numbering that action_kinds(),
// add_action, set_action_kind and default_action use. It must not be cast to the format's enum,
// whose order differs; format_action_kind does that step.
std::size_t action_named(std::string_view key) { return ev::action_kind_index(key).value(); }

// One edit with the whole document before and after it. Because expected holds the complete arena,
// a change outside the edited member fails the case too. The callback may hold its own
// expectations, as the add_row cases do for the returned index.
struct EditCase {
    std::string name;
    std::string arena;
    std::function<void(Value&)> edit;
    std::string expected;
};

// Kind lookups stay inside the lambdas, so they run during the test and not while this
// namespace-scope table is being built. The new id is the lowest free number over the objects of
// the arena: rows e1 and e3 give e2, appended at index 2, while a zone e1 and a row e2 give e3.
// When the last row goes, the Events member goes with it, and an Events array that was already
// empty is dropped even for index 4.
const std::vector<EditCase> edit_cases = {
    {"AddRowMakesEventsLast", R"({"Id":"a","Bots":[]})", [](Value& a) { EXPECT_EQ(ev::add_row(a), 0u); },
     R"({"Id":"a","Bots":[],"Events":[{"Id":"e1","When":{"Event":"Start"},"Do":[{"Say":"Here they come"}]}]})"},
    {"AddRowTakesTheFirstFreeId", R"({"Events":[{"Id":"e1"},{"Id":"e3"}]})", [](Value& a) { EXPECT_EQ(ev::add_row(a), 2u); },
     R"({"Events":[{"Id":"e1"},{"Id":"e3"},{"Id":"e2","When":{"Event":"Start"},"Do":[{"Say":"Here they come"}]}]})"},
    {"AddRowPassesOverTheIdsOfOtherObjects", R"({"Zones":[{"Id":"e1"}],"Events":[{"Id":"e2"}]})",
     [](Value& a) { EXPECT_EQ(ev::add_row(a), 1u); },
     R"({"Zones":[{"Id":"e1"}],"Events":[{"Id":"e2"},{"Id":"e3","When":{"Event":"Start"},"Do":[{"Say":"Here they come"}]}]})"},
    {"RemoveTheOnlyRow", R"({"Name":"x","Events":[{"Id":"e1"}]})", [](Value& a) { ev::remove_row(a, 0); },
     R"({"Name":"x"})"},
    {"RemovePastTheEndOfEmptyEvents", R"({"Events":[]})", [](Value& a) { ev::remove_row(a, 4); }, R"({})"},
    {"MoveRowLater", R"({"Events":[{"Id":"a"},{"Id":"b"},{"Id":"c"}]})", [](Value& a) { ev::move_row(a, 0, 1); },
     R"({"Events":[{"Id":"b"},{"Id":"a"},{"Id":"c"}]})"},
    {"MoveRowToTheLengthDoesNothing", R"({"Events":[{"Id":"a"},{"Id":"b"}]})", [](Value& a) { ev::move_row(a, 0, 2); },
     R"({"Events":[{"Id":"a"},{"Id":"b"}]})"},
    {"ChanceOfOneHundredPointZeroIsTheDefault", R"({"Events":[{"Id":"a","Chance":50,"Do":[]}]})",
     [](Value& a) { ev::set_row_member(a, 0, "Chance", Value(100.0)); }, R"({"Events":[{"Id":"a","Do":[]}]})"},
    {"RowMembersGoInTheirOrder", R"({"Events":[{"Id":"a","Do":[]}]})",
     [](Value& a) {
         // The calls run in another order than the members are expected in: Once is written first
         // and still ends up behind Chance. A member's place comes from the row's fixed order, not
         // from the time of writing.
         ev::set_row_member(a, 0, "Once", Value(true));
         // False is stored as a member, and the next call with true takes it out again because
         // true is the default. The expected row therefore has no Enabled at all.
         ev::set_row_member(a, 0, "Enabled", Value(false));
         ev::set_row_member(a, 0, "Enabled", Value(true));
         // Chance has to be put in front of two members that already exist, Once and Do. Appending
         // it would give the same values but a different text.
         ev::set_row_member(a, 0, "Chance", Value(20));
     },
     R"({"Events":[{"Id":"a","Chance":20,"Once":true,"Do":[]}]})"},
    {"WhenMemberWithoutWhenChangesNothing", R"({"Events":[{"Id":"a"}]})",
     [](Value& a) { ev::set_when_member(a, 0, "Zone", Value("z1")); }, R"({"Events":[{"Id":"a"}]})"},
    {"WhenMembersGoInTheirOrder", R"({"Events":[{"When":{"Event":"BotDied","Weapon":"weapon_awp"}}]})",
     [](Value& a) {
         ev::set_when_member(a, 0, "Bot", Value("b1"));
         // An empty optional removes the member, and the rest of When stays. The Event key is
         // still there, so the row keeps its trigger after its last filter is cleared.
         ev::set_when_member(a, 0, "Weapon", std::nullopt);
     },
     R"({"Events":[{"When":{"Event":"BotDied","Bot":"b1"}}]})"},
    {"KindChangeKeepsWhatTheNewKindTakes", R"({"Events":[{"When":{"Event":"BotDied","Bot":"b1","Weapon":"w","Note":1}}]})",
     [](Value& a) { ev::set_event_kind(a, 0, kind_named("Fired")); },
     R"({"Events":[{"When":{"Event":"Fired","Weapon":"w","Note":1}}]})"},
    {"TimerToEveryKeepsItsSeconds", R"({"Events":[{"When":{"Event":"Timer","S":2}}]})",
     [](Value& a) { ev::set_event_kind(a, 0, kind_named("Every")); }, R"({"Events":[{"When":{"Event":"Every","S":2}}]})"},
    {"StartToEveryWritesTenSeconds", R"({"Events":[{"Id":"e1","Do":[]}]})",
     [](Value& a) { ev::set_event_kind(a, 0, kind_named("Every")); },
     R"({"Events":[{"Id":"e1","When":{"Event":"Every","S":10},"Do":[]}]})"},
    {"AddConditionToAnIfOfAnotherType", R"({"Events":[{"If":3,"Do":[]}]})", [](Value& a) { ev::add_condition(a, 0); },
     R"({"Events":[{"If":[{"Value":"kills","Op":">=","Than":1}],"Do":[]}]})"},
    {"RemoveTheOnlyCondition", R"({"Events":[{"If":[{"Value":"kills"}]}]})", [](Value& a) { ev::remove_condition(a, 0, 0); },
     R"({"Events":[{}]})"},
    {"RemoveTheSecondOfThreeConditions", R"({"Events":[{"If":[{"Value":"a"},{"Value":"b"},{"Value":"c"}]}]})",
     [](Value& a) { ev::remove_condition(a, 0, 1); }, R"({"Events":[{"If":[{"Value":"a"},{"Value":"c"}]}]})"},
    {"ConditionMembersGoInTheirOrder", R"({"Events":[{"If":[{"Than":2}]}]})",
     [](Value& a) {
         // The condition holds only Than at first. Op goes in front of it and Value then goes in
         // front of Op, so writing in reverse still gives Value, Op, Than.
         ev::set_condition_member(a, 0, 0, "Op", Value("<"));
         ev::set_condition_member(a, 0, 0, "Value", Value("counter.x"));
         // The row has one condition, so index 1 is out of range. The call must neither append a
         // condition nor touch the first one.
         ev::set_condition_member(a, 0, 1, "Value", Value("kills"));
     },
     R"({"Events":[{"If":[{"Value":"counter.x","Op":"<","Than":2}]}]})"},
    {"IncrementBecomesSet", R"({"Events":[{"Do":[{"Increment":"count","Amount":2,"After":1}]}]})",
     [](Value& a) { ev::set_action_kind(a, 0, 0, action_named("Set")); },
     R"({"Events":[{"Do":[{"Set":"count","To":0,"After":1}]}]})"},
    {"HudBecomesMarkAndKeepsItsSeconds", R"({"Events":[{"Do":[{"Hud":"Go!","S":5}]}]})",
     [](Value& a) { ev::set_action_kind(a, 0, 0, action_named("Mark")); },
     R"({"Events":[{"Do":[{"S":5,"Mark":""}]}]})"},
    {"ActionDefaultsRemoveTheirMembers", R"({"Events":[{"Do":[{"Hud":"Go!","S":5,"After":2}]}]})",
     [](Value& a) {
         // Three seconds is the default for Hud, so the S of 5 is removed instead of being
         // overwritten with 3.
         ev::set_action_member(a, 0, 0, "S", Value(3));
         // The default After is recognised by its numeric value: a zero given as a double removes
         // the member, as 100.0 does for Chance above.
         ev::set_action_member(a, 0, 0, "After", Value(0.0));
     },
     R"({"Events":[{"Do":[{"Hud":"Go!"}]}]})"},
    {"AddActionStartsFromTheFirstObject", R"({"Bots":[{"Id":"b1"}],"Events":[{"Do":[{"Say":"x"}]}]})",
     [](Value& a) {
         // Release needs a bot, and the new action starts with the id of the first one, b1. It is
         // appended behind the existing Say.
         ev::add_action(a, 0, action_named("Release"));
         // The arena has no door to start from, so the target is an empty string. The action is
         // added all the same, with its State already at Open.
         ev::add_action(a, 0, action_named("Door"));
     },
     R"({"Bots":[{"Id":"b1"}],"Events":[{"Do":[{"Say":"x"},{"Release":"b1"},{"Door":"","State":"Open"}]}]})"},
    {"ActionTargetIsTheFirstKey", R"({"Events":[{"Do":[{"After":1,"Throw":"g1","By":"b1"}]}]})",
     [](Value& a) { ev::set_action_target(a, 0, 0, Value("g2")); },
     R"({"Events":[{"Do":[{"After":1,"Throw":"g2","By":"b1"}]}]})"},
    {"TheLastActionStays", R"({"Events":[{"Do":[{"Say":"a"}]}]})", [](Value& a) { ev::remove_action(a, 0, 0); },
     R"({"Events":[{"Do":[{"Say":"a"}]}]})"},
    {"TheFirstOfTwoActionsGoes", R"({"Events":[{"Do":[{"Say":"a"},{"Win":true}]}]})",
     [](Value& a) { ev::remove_action(a, 0, 0); }, R"({"Events":[{"Do":[{"Win":true}]}]})"},
    {"EditsOfMissingRowsChangeNothing", R"({"Events":[{"Do":[{"Say":"a"}]},5]})",
     [](Value& a) {
         // Row 1 exists but is the number 5, not an object. It must stay a number and not be
         // replaced by an object that holds Once.
         ev::set_row_member(a, 1, "Once", Value(true));
         // Row 0 has a single action, so action 3 is past the end of Do.
         ev::set_action_member(a, 0, 3, "After", Value(2));
         // The row has no If. Setting a member of a condition does not create the list;
         // add_condition does that.
         ev::set_condition_member(a, 0, 0, "Value", Value("kills"));
         // Rows 7 and 9 are past the two entries of Events. Kind 0 is a valid index in both calls,
         // so the row index alone is what stops them.
         ev::add_action(a, 7, 0);
         ev::set_event_kind(a, 9, 0);
     },
     R"({"Events":[{"Do":[{"Say":"a"}]},5]})"},
};

TEST(EventRowEdits, DocumentAfterEachEdit)
{
    for (const EditCase& c : edit_cases) {
        // The trace also covers expectations inside the callback, which would otherwise not say
        // which case they belong to.
        SCOPED_TRACE(c.name);
        Value arena = parse_value(c.arena);
        c.edit(arena);
        EXPECT_EQ(text_of(arena), text_of(parse_value(c.expected)));
    }
}

// Checks edits that are built first and applied later. Each one is made before its arena is
// parsed, so it can carry only indices and values, never a reference into the document, and it has
// to check its indices when it runs. That is why a stale row or condition index must leave the
// document as it was.
TEST(EventRowEdits, PendingEditsOfTheWindow)
{
    struct Case {
        std::string name;
        ev::Edit edit;
        std::string expected;
    };
    // Row a has a trigger with a filter, a condition and two actions, which gives each edit
    // something to change. Row b has only an Id, so edits on row 1 show where a member goes when
    // the row lacks it. The line break inside the literal disappears in parsing.
    const std::string start = R"({"Events":[{"Id":"a","When":{"Event":"BotDied","Headshot":true},
        "If":[{"Value":"kills","Op":">","Than":1}],"Do":[{"PlayVariant":"b1","Variant":"v1"},{"Sound":"Beep"}]},{"Id":"b"}]})";
    // A case that expects start is one that must change nothing: a move past either end, a stale
    // index, or a default such as Chance 100, Enabled true, Amount 1 or S 3 on a row or action
    // without that member. Members a Sound action does not normally carry, such as By, State or
    // To, are still written, and in front of Sound. The Variant of the first action is removed by
    // its clear edit, and After is placed behind it.
    const std::vector<Case> cases = {
        {"EarlierOnTheFirstRowDoesNothing", ev::move_event_earlier_edit(0), start},
        {"LaterOnTheLastRowDoesNothing", ev::move_event_later_edit(1), start},
        {"AStaleRowChangesNothing", ev::set_condition_op_edit(5, 0, "<"), start},
        {"AStaleConditionChangesNothing", ev::set_condition_counter_edit(0, 3), start},
        {"EitherRemovesTheFlag", ev::set_trigger_flag_edit(0, "Headshot", std::nullopt),
         R"({"Events":[{"Id":"a","When":{"Event":"BotDied"},"If":[{"Value":"kills","Op":">","Than":1}],)"
         R"("Do":[{"PlayVariant":"b1","Variant":"v1"},{"Sound":"Beep"}]},{"Id":"b"}]})"},
        {"CounterValue", ev::set_condition_counter_edit(0, 0),
         R"({"Events":[{"Id":"a","When":{"Event":"BotDied","Headshot":true},"If":[{"Value":"counter.count","Op":">","Than":1}],)"
         R"("Do":[{"PlayVariant":"b1","Variant":"v1"},{"Sound":"Beep"}]},{"Id":"b"}]})"},
        {"PickedByWeight", ev::clear_action_variant_edit(0, 0),
         R"({"Events":[{"Id":"a","When":{"Event":"BotDied","Headshot":true},"If":[{"Value":"kills","Op":">","Than":1}],)"
         R"("Do":[{"PlayVariant":"b1"},{"Sound":"Beep"}]},{"Id":"b"}]})"},
        {"SoundAndLayout", ev::set_action_sound_edit(0, 1, "Ding"),
         R"({"Events":[{"Id":"a","When":{"Event":"BotDied","Headshot":true},"If":[{"Value":"kills","Op":">","Than":1}],)"
         R"("Do":[{"PlayVariant":"b1","Variant":"v1"},{"Sound":"Ding"}]},{"Id":"b"}]})"},
        {"SwitchesInTheRowOrder", ev::set_event_once_edit(0, true),
         R"({"Events":[{"Id":"a","When":{"Event":"BotDied","Headshot":true},"If":[{"Value":"kills","Op":">","Than":1}],)"
         R"("Once":true,"Do":[{"PlayVariant":"b1","Variant":"v1"},{"Sound":"Beep"}]},{"Id":"b"}]})"},
        {"OffGoesAfterTheId", ev::set_event_enabled_edit(0, false),
         R"({"Events":[{"Id":"a","Enabled":false,"When":{"Event":"BotDied","Headshot":true},)"
         R"("If":[{"Value":"kills","Op":">","Than":1}],"Do":[{"PlayVariant":"b1","Variant":"v1"},{"Sound":"Beep"}]},{"Id":"b"}]})"},
        {"OnIsTheDefault", ev::set_event_enabled_edit(0, true), start},
        {"AFullChanceIsTheDefault", ev::set_event_chance_edit(0, Value(100)), start},
        {"AChanceGoesBeforeTheActions", ev::set_event_chance_edit(1, Value(25)),
         R"({"Events":[{"Id":"a","When":{"Event":"BotDied","Headshot":true},"If":[{"Value":"kills","Op":">","Than":1}],)"
         R"("Do":[{"PlayVariant":"b1","Variant":"v1"},{"Sound":"Beep"}]},{"Id":"b","Chance":25}]})"},
        {"ConditionThan", ev::set_condition_than_edit(0, 0, Value(3)),
         R"({"Events":[{"Id":"a","When":{"Event":"BotDied","Headshot":true},"If":[{"Value":"kills","Op":">","Than":3}],)"
         R"("Do":[{"PlayVariant":"b1","Variant":"v1"},{"Sound":"Beep"}]},{"Id":"b"}]})"},
        {"RemoveTheOnlyCondition", ev::remove_condition_edit(0, 0),
         R"({"Events":[{"Id":"a","When":{"Event":"BotDied","Headshot":true},)"
         R"("Do":[{"PlayVariant":"b1","Variant":"v1"},{"Sound":"Beep"}]},{"Id":"b"}]})"},
        {"AddAConditionBeforeTheActions", ev::add_condition_edit(1),
         R"({"Events":[{"Id":"a","When":{"Event":"BotDied","Headshot":true},"If":[{"Value":"kills","Op":">","Than":1}],)"
         R"("Do":[{"PlayVariant":"b1","Variant":"v1"},{"Sound":"Beep"}]},{"Id":"b","If":[{"Value":"kills","Op":">=","Than":1}]}]})"},
        {"ActionTarget", ev::set_action_target_edit(0, 0, Value("b2")),
         R"({"Events":[{"Id":"a","When":{"Event":"BotDied","Headshot":true},"If":[{"Value":"kills","Op":">","Than":1}],)"
         R"("Do":[{"PlayVariant":"b2","Variant":"v1"},{"Sound":"Beep"}]},{"Id":"b"}]})"},
        {"ParametersGoInTheActionOrder", ev::set_action_after_edit(0, 0, Value(2)),
         R"({"Events":[{"Id":"a","When":{"Event":"BotDied","Headshot":true},"If":[{"Value":"kills","Op":">","Than":1}],)"
         R"("Do":[{"PlayVariant":"b1","Variant":"v1","After":2},{"Sound":"Beep"}]},{"Id":"b"}]})"},
        {"AThrowerGoesBeforeTheSound", ev::set_action_thrower_edit(0, 1, Value("b1")),
         R"({"Events":[{"Id":"a","When":{"Event":"BotDied","Headshot":true},"If":[{"Value":"kills","Op":">","Than":1}],)"
         R"("Do":[{"PlayVariant":"b1","Variant":"v1"},{"By":"b1","Sound":"Beep"}]},{"Id":"b"}]})"},
        {"NoThrowerIsAHiddenOne", ev::set_action_thrower_edit(0, 1, std::nullopt), start},
        {"DefaultSecondsAmountAndAfterRemoveTheirMembers", ev::set_action_seconds_edit(0, 1, Value(3)), start},
        {"StateAmountAndCounterValueInTheActionOrder", ev::set_action_door_state_edit(0, 1, "Open"),
         R"({"Events":[{"Id":"a","When":{"Event":"BotDied","Headshot":true},"If":[{"Value":"kills","Op":">","Than":1}],)"
         R"("Do":[{"PlayVariant":"b1","Variant":"v1"},{"State":"Open","Sound":"Beep"}]},{"Id":"b"}]})"},
        {"CounterValue", ev::set_action_counter_value_edit(0, 1, Value(4)),
         R"({"Events":[{"Id":"a","When":{"Event":"BotDied","Headshot":true},"If":[{"Value":"kills","Op":">","Than":1}],)"
         R"("Do":[{"PlayVariant":"b1","Variant":"v1"},{"To":4,"Sound":"Beep"}]},{"Id":"b"}]})"},
        {"AnAmountOfOneIsTheDefault", ev::set_action_amount_edit(0, 1, Value(1)), start},
        {"AddAndRemoveActions", ev::remove_action_edit(0, 0),
         R"({"Events":[{"Id":"a","When":{"Event":"BotDied","Headshot":true},"If":[{"Value":"kills","Op":">","Than":1}],)"
         R"("Do":[{"Sound":"Beep"}]},{"Id":"b"}]})"},
        {"AddAnActionToARowWithout", ev::add_action_edit(1, action_named("Win")),
         R"({"Events":[{"Id":"a","When":{"Event":"BotDied","Headshot":true},"If":[{"Value":"kills","Op":">","Than":1}],)"
         R"("Do":[{"PlayVariant":"b1","Variant":"v1"},{"Sound":"Beep"}]},{"Id":"b","Do":[{"Win":true}]}]})"},
        {"DeleteTheSecondRow", ev::delete_event_edit(1),
         R"({"Events":[{"Id":"a","When":{"Event":"BotDied","Headshot":true},"If":[{"Value":"kills","Op":">","Than":1}],)"
         R"("Do":[{"PlayVariant":"b1","Variant":"v1"},{"Sound":"Beep"}]}]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Start is parsed anew for each case; with one shared arena the edits would pile up and
        // the indices of later cases would point at other rows.
        Value arena = parse_value(start);
        c.edit(arena);
        EXPECT_EQ(text_of(arena), text_of(parse_value(c.expected)));
    }
}

TEST(EventKinds, FiltersAndActionsByTheirFormatNames)
{
    const auto filters = ev::filter_names();
    for (std::size_t i = 0; i < filters.size(); ++i) {
        SCOPED_TRACE(filters[i]);
        // The place of a name in filter_names is also the value of its enumerator. A name added or
        // moved in one list must be added or moved in the other, or this cast pairs it with the
        // wrong filter.
        EXPECT_EQ(ev::trigger_filter(filters[i]), static_cast<ev::TriggerFilter>(i));
    }
    // The seconds filter goes by its member name S. The Event member chooses the trigger and is no
    // filter, and the lookup is case-sensitive, so a lower-case bot finds nothing.
    EXPECT_EQ(ev::trigger_filter("S"), ev::TriggerFilter::Seconds);
    EXPECT_EQ(ev::trigger_filter("Event"), std::nullopt);
    EXPECT_EQ(ev::trigger_filter("bot"), std::nullopt);
    // The window's order of actions is not the format's: SetHealth comes before Refill here.
    for (std::size_t kind = 0; kind < ev::ACTION_KIND_COUNT; ++kind) {
        SCOPED_TRACE(ev::action_kinds()[kind].key);
        // Goes from the window's index to the format's enumerator and back to a name, which must
        // be the key the window started from. A wrong pairing would make the window show one
        // action and write another.
        const auto format = ev::format_action_kind(kind);
        // Stops the test here, since the next line dereferences the optional.
        ASSERT_TRUE(format);
        EXPECT_EQ(::arena::enum_name(*format), ev::action_kinds()[kind].key);
    }
    EXPECT_EQ(ev::format_action_kind(action_named("SetHealth")), ::arena::ActionKind::SetHealth);
    // The count is the first index past the end; it gives an empty result and does not read behind
    // the table.
    EXPECT_EQ(ev::format_action_kind(ev::ACTION_KIND_COUNT), std::nullopt);
}

TEST(EventKinds, CounterGameValuesAndVariantChoices)
{
    // The name is what follows the prefix "counter.", and counter_game_value puts the prefix back
    // on.
    EXPECT_EQ(ev::condition_counter("counter.count"), "count");
    // The bare prefix gives an empty name, not an empty optional. Such a condition still counts as
    // one on a counter, just without a name, and callers must tell the two results apart.
    EXPECT_EQ(ev::condition_counter("counter."), "");
    EXPECT_EQ(ev::condition_counter("kills"), std::nullopt);
    EXPECT_EQ(ev::condition_counter("Counter.x"), std::nullopt);
    EXPECT_EQ(ev::counter_game_value("doors"), "counter.doors");
    EXPECT_EQ(ev::game_values().front().name, "kills");
    // Two bots share the id b1, and only the variants of the first are listed. Its second variant
    // has no Id and is skipped, which leaves v1 and v3.
    const Value arena = parse_value(R"({"Bots":[{"Id":"b1","Variants":[{"Id":"v1"},{"Name":"no id"},{"Id":"v3"}]},
        {"Id":"b1","Variants":[{"Id":"other"}]},{"Id":"b2"}]})");
    EXPECT_EQ(ev::variant_ids_of(arena, "b1"), (std::vector<std::string>{"v1", "v3"}));
    EXPECT_TRUE(ev::variant_ids_of(arena, "b2").empty());
    EXPECT_TRUE(ev::variant_ids_of(arena, "b9").empty());
    // A pick is for a thrower when it has both an action index and the member By. The two picks
    // after this one each lack one of these.
    EXPECT_TRUE(ev::EventPick::thrower(2, 1).picks_thrower());
    EXPECT_FALSE((ev::EventPick{2, std::nullopt, "By"}).picks_thrower());
    EXPECT_FALSE((ev::EventPick{2, 1, ""}).picks_thrower());
}

TEST(EventRowEdits, FilterAndActionStartingValues)
{
    // The first zone has no Id, so a default that simply took the first entry would have nothing
    // to write.
    const Value arena = parse_value(R"({"Bots":[{"Id":"b1","Variants":[{"Id":"v1"},{"Id":"v2"}]},{"Id":"b2"}],
        "Zones":[{"Name":"x"},{"Id":"z2","Name":"Mid"}],"Targets":[{"Id":"t1"}]})");
    const Value when = parse_value(R"({"Event":"VariantEnded","Bot":"b1"})");
    // The Variant default depends on the Bot already in the trigger: b1 gives its first variant,
    // v1, and b2, which has none, gives an empty string.
    EXPECT_EQ(ev::when_filter_default(arena, when, "Variant"), Value("v1"));
    EXPECT_EQ(ev::when_filter_default(arena, parse_value(R"({"Bot":"b2"})"), "Variant"), Value(""));
    // The zone without an Id is passed over, so the default is z2. With no walls in the arena, the
    // Wall default below is empty.
    EXPECT_EQ(ev::when_filter_default(arena, when, "Zone"), Value("z2"));
    EXPECT_EQ(ev::when_filter_default(arena, when, "Wall"), Value(""));
    EXPECT_EQ(ev::when_filter_default(arena, when, "Target"), Value("t1"));
    // Layout holds a number and names no object, so its start is 0, the base layout, and not an
    // empty string.
    EXPECT_EQ(ev::when_filter_default(arena, when, "Layout"), Value(0));
    EXPECT_EQ(text_of(ev::default_action(parse_value("{}"), action_named("Release"))), R"({"Release":""})");
    EXPECT_EQ(text_of(ev::default_action(arena, action_named("Set"))), R"({"Set":"count","To":0})");
    // BreakVents has no target; its key holds true, as with Win.
    EXPECT_EQ(text_of(ev::default_action(arena, action_named("BreakVents"))), R"({"BreakVents":true})");
}

TEST(EventReferences, ChoicesLabelsAndExistence)
{
    // The odd entries are deliberate: a bot without an Id, one with an empty Id, a zone that
    // repeats the id b1, and a target set list that begins with a number.
    const Value arena = parse_value(R"({
        "Bots":[{"Id":"b1","Name":"Rat"},{"Id":"b2"},{"Name":"no id"},{"Id":""}],
        "Zones":[{"Id":"z2","Name":"Mid"},{"Id":"b1"}],
        "World":[{"Id":"d1","Kind":"Door"},{"Id":"g1","Kind":"Glass","Name":"Window"},{"Id":"s1","Kind":"Smoke"}],
        "Events":[{"Id":"e1"}],"Targets":[5,{"Id":"t2"}]})");
    using K = ev::EventRefKind;
    // The order of kinds sets the order of the choices. It also decides who keeps a shared id: b1
    // is listed once, as the bot Rat, and the zone with the same id is left out.
    const std::vector<K> bots_zones = {K::Bot, K::Zone};
    EXPECT_EQ(ev::object_choices(arena, bots_zones),
              (std::vector<ev::Choice>{{"b1", "Rat · b1"}, {"b2", "Bot 2 · b2"}, {"z2", "Mid · z2"}}));
    // Doors and glass both come from the World list and are told apart by their Kind, so the Smoke
    // object appears under neither.
    const std::vector<K> doors = {K::Door}, vents = {K::VentOrGlass}, rows = {K::EventRow}, sets = {K::TargetSet};
    EXPECT_EQ(ev::object_choices(arena, doors), (std::vector<ev::Choice>{{"d1", "Door d1 · d1"}}));
    EXPECT_EQ(ev::object_choices(arena, vents), (std::vector<ev::Choice>{{"g1", "Window · g1"}}));
    EXPECT_EQ(ev::object_choices(arena, rows), (std::vector<ev::Choice>{{"e1", "event row e1 · e1"}}));
    // A set without a name is numbered by its place in the array, counting entries that are not
    // objects. The number 5 takes place 1, so t2 is called Target set 2.
    EXPECT_EQ(ev::object_choices(arena, sets), (std::vector<ev::Choice>{{"t2", "Target set 2 · t2"}}));
    EXPECT_TRUE(ev::id_exists(arena, "d1", doors));
    // The id s1 is in the arena but belongs to a Smoke object; an id has to exist among the kinds
    // asked for.
    EXPECT_FALSE(ev::id_exists(arena, "s1", doors));
    // One bot does have an empty Id, yet an empty reference never counts as found.
    EXPECT_FALSE(ev::id_exists(arena, "", bots_zones));
    EXPECT_EQ(ev::ref_kind_names(std::vector<K>{K::Spawn, K::Point}, " or "), "spawn or point");
    // The member called Target refers to a target set. Layout, checked next, refers to no object
    // and so has no kind.
    EXPECT_EQ(ev::ref_kind_of_member("Target"), K::TargetSet);
    EXPECT_EQ(ev::ref_kind_of_member("Layout"), std::nullopt);
}

TEST(EventRows, SummariesPhrasesAndUses)
{
    struct Case {
        std::string row;
        std::string summary;
    };
    // A summary is the trigger's phrase, an arrow, the first known action and a count of the
    // others: Say and Sound give "say in chat +1". An entry without a known action key, such as
    // Note, is neither shown nor counted. An unknown event and a missing Do each have their own
    // wording.
    const std::vector<Case> cases = {
        {R"({"When":{"Event":"Start"},"Do":[{"Say":"a"},{"Sound":"Beep"}]})", "the run starts → say in chat +1"},
        {R"({"When":{"Event":"Jump"},"Do":[{"Note":1},{"Say":"a"}]})", "pick an event → say in chat"},
        {R"({"When":{"Event":"Died"}})", "the player dies → nothing yet"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ev::row_summary(parse_value(c.row)), c.summary) << c.row;
    // The phrase depends on the event as well as the filter: a Bot reads differently for BotDied
    // than for Damaged. For Counter under Start there is no phrase, and the member's own name
    // comes back.
    EXPECT_EQ(ev::filter_phrase("Bot", kind_named("BotDied")), "a certain bot");
    EXPECT_EQ(ev::filter_phrase("Bot", kind_named("Damaged")), "from a bot");
    EXPECT_EQ(ev::filter_phrase("Counter", kind_named("Start")), "Counter");
    // Layouts count from 0, so 2 is C. A negative layout falls back to A, and one too large for a
    // letter is written as L and its number.
    EXPECT_EQ(ev::layout_letter(-1), "A");
    EXPECT_EQ(ev::layout_letter(2), "C");
    EXPECT_EQ(ev::layout_letter(30), "L30");
    // A trigger's Layout: a whole number from 1 that a double holds exactly, else the base layout.
    for (const auto& [text, layout] : std::vector<std::pair<const char*, std::int64_t>>{
             {"1", 1}, {"2.0", 2}, {"30", 30}, {"9007199254740992", 9007199254740992}, {"0", 0}, {"-3", 0},
             {"2.5", 0}, {"1e300", 0}, {"18446744073709551615", 0}, {"\"2\"", 0}, {"null", 0}}) {
        // 2.0 passes because its value is whole, and 9007199254740992 is 2 to the power of 53,
        // which a double holds exactly. Fractions, values below 1, values too large, strings and
        // null all fall back to 0.
        const Value value = parse_value(text);
        EXPECT_EQ(ev::trigger_layout(&value), layout) << text;
    }
    // A null pointer stands for a trigger without the member and gives the base layout as well.
    EXPECT_EQ(ev::trigger_layout(nullptr), 0);
    // The first row uses b1 twice as a target and once as a thrower. The second has no Id, an
    // unknown event and the same action twice.
    const Value arena = parse_value(R"({"Events":[
        {"Id":"e1","When":{"Event":"ZoneEntered","Zone":"z1"},"Do":[{"Release":"b1"},{"Rush":"b1"},{"Throw":"g","By":"b1"}]},
        {"When":{"Event":"Nope","Bot":"b1"},"Do":[{"Release":"b1"},{"Release":"b1"}]},
        {"Id":"e3","When":{"Event":"Start"},"Do":[{"Say":"b1"}]}]})");
    // Each row lists the trigger or actions that hold the id, without repeats, so two Release
    // actions read "wake up" once. A row without an Id is shown by its index from 0, hence #1 for
    // the second. The Say row is listed because its text equals the id, although that text is no
    // reference.
    EXPECT_EQ(ev::rows_using(arena, "b1"), (std::vector<std::string>{"event e1: wake up, rush, throw",
                                                                     "event #1: when …, wake up", "event e3: say in chat"}));
}

} // namespace
