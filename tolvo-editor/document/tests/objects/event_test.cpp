// The read views of event rows: each getter on a member that is present, missing and of another type, and the
// rows of arenas whose "Events" is missing or not a list.
#include "tolvo-editor/document/objects/event.h"
#include "tolvo-editor/document/events.h"
#include "tolvo-editor/document/tests/json_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

namespace doc = editor::arena;
using base::json::Value;
using editor::test::parse_value;
using editor::test::text_of;

// One line of the table below: a row's JSON text and what each getter must return for it. The last
// two members are list lengths, so the checks cover how many conditions and actions are found, not
// what they hold.
struct RowCase {
    std::string name;
    std::string row;
    std::string_view id;
    bool enabled;
    bool once;
    double chance;
    std::size_t conditions;
    std::size_t actions;
};

TEST(EventRowRef, SwitchesAndListsWithTheirDefaults)
{
    // A member of another type falls back to the same default as a missing one, so the second,
    // third and fifth cases expect the same values: "Chance":"half" gives 100, "Once":1 gives
    // false and "If":{} gives no conditions. The fourth case keeps a real 0 apart from the default
    // of 100.
    const std::vector<RowCase> cases = {
        {"Present", R"({"Id":"e1","Enabled":false,"Chance":20,"Once":true,"If":[{},{}],"Do":[{"Say":"x"}]})", "e1",
         false, true, 20, 2, 1},
        {"Missing", R"({})", "", true, false, 100, 0, 0},
        {"OfAnotherType", R"({"Id":7,"Enabled":"no","Chance":"half","Once":1,"If":{},"Do":"Say"})", "", true, false,
         100, 0, 0},
        {"AWholeChanceReadsAsANumber", R"({"Chance":0})", "", true, false, 0, 0, 0},
        {"NoObjectAtAll", R"(5)", "", true, false, 100, 0, 0},
    };
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Value row = parse_value(c.row);
        // The view refers to the row it is given, so the parsed value needs a name and must
        // outlive it.
        const doc::EventRowRef ref(row);
        EXPECT_EQ(ref.id(), c.id);
        EXPECT_EQ(ref.enabled(), c.enabled);
        EXPECT_EQ(ref.once(), c.once);
        EXPECT_EQ(ref.chance(), c.chance);
        EXPECT_EQ(ref.conditions().size(), c.conditions);
        EXPECT_EQ(ref.actions().size(), c.actions);
        // Compares addresses, not contents: the view has to hand back the very row it was made
        // from, and an equal copy would fail here.
        EXPECT_EQ(&ref.value(), &row);
    }
}

TEST(EventRowRef, TriggerFiltersAndTheFilteredBot)
{
    const Value row = parse_value(R"({"When":{"Event":"BotDied","Bot":"b2","Headshot":false,"S":null}})");
    // The EventRowRef is a temporary that is gone after this line. The trigger is still read
    // below, so it may depend on the row but not on the view it came from.
    const doc::TriggerRef trigger = doc::EventRowRef(row).trigger();
    EXPECT_EQ(trigger.bot(), "b2");
    ASSERT_NE(trigger.filter("Headshot"), nullptr);
    // The filter's value is false, which is why filter() answers with a pointer: null means the
    // member is missing, while a present false stays readable.
    EXPECT_EQ(*trigger.filter("Headshot"), Value(false));
    // A null member is present: the window shows its filter.
    ASSERT_NE(trigger.filter("S"), nullptr);
    EXPECT_EQ(trigger.filter("Weapon"), nullptr);

    // Three ways to have no usable trigger member: no "When", a "When" that is a number, and a
    // "When" whose "Bot" is not a text. None of them may fail; they read as no bot and no filter.
    for (const char* text : {R"({})", R"({"When":3})", R"({"When":{"Bot":4}})"}) {
        SCOPED_TRACE(text);
        const Value other = parse_value(text);
        const doc::TriggerRef none = doc::EventRowRef(other).trigger();
        EXPECT_EQ(none.bot(), "");
        EXPECT_EQ(none.filter("Zone"), nullptr);
    }
}

TEST(EventRowRef, ConditionsInOrderWithTheirDefaults)
{
    // The second condition has all three members with a wrong type and the third has none of them.
    // Both keep their place in the list and read with the same defaults, so one loop checks them.
    const Value row = parse_value(R"({"If":[{"Value":"kills","Op":">=","Than":2.5},{"Value":1,"Op":[],"Than":"x"},{}]})");
    const auto conditions = doc::EventRowRef(row).conditions();
    ASSERT_EQ(conditions.size(), 3u);
    EXPECT_EQ(conditions[0].game_value(), "kills");
    EXPECT_EQ(conditions[0].op(), ">=");
    EXPECT_EQ(conditions[0].than(), 2.5);
    for (std::size_t i = 1; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(conditions[i].game_value(), "");
        EXPECT_EQ(conditions[i].op(), "");
        EXPECT_EQ(conditions[i].than(), 0);
    }
}

// The expected reading of one action. The optional target steers three checks at once: whether
// there is a kind, whether there is a target, and what the target's JSON text is.
struct ActionCase {
    std::string name;
    std::string action;
    std::optional<std::string> target; // the target's JSON text, none for no target
    bool variant;
    std::string_view thrower;
    bool door_state;
    double amount;
    double counter_value;
    double shown_seconds;
    double after;
};

TEST(ActionRef, KeyParametersAndTheirDefaults)
{
    // Where a case leaves them out, the amount is 1, the counter value 0, the shown seconds 3 and
    // the delay 0. "To" feeds counter_value() and "S" feeds shown_seconds(). In
    // TheFirstKeyIsTheKind "After" stands first but is no action key, so "Hud" gives the kind and
    // "go" the target. The target is not checked for its type: "Throw":1 still yields 1.
    const std::vector<ActionCase> cases = {
        {"ThrowBy", R"({"Throw":"g1","By":"b1","After":1.5})", R"("g1")", false, "b1", false, 1, 0, 3, 1.5},
        {"PlayVariant", R"({"PlayVariant":"b1","Variant":"v2"})", R"("b1")", true, "", false, 1, 0, 3, 0},
        {"IncrementAndSet", R"({"Increment":"count","Amount":-2,"To":4,"S":7})", R"("count")", false, "", false, -2, 4,
         7, 0},
        {"DoorState", R"({"Door":"d1","State":"Closed"})", R"("d1")", false, "", true, 1, 0, 3, 0},
        {"TheFirstKeyIsTheKind", R"({"After":2,"Hud":"go","Say":"x"})", R"("go")", false, "", false, 1, 0, 3, 2},
        {"OfAnotherType", R"({"Throw":1,"By":2,"Amount":"x","To":"y","S":[],"After":{}})", "1", false, "", false, 1, 0,
         3, 0},
        {"NoActionKey", R"({"Note":"x","By":"b1"})", std::nullopt, false, "b1", false, 1, 0, 3, 0},
    };
    for (const ActionCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Value action = parse_value(c.action);
        const doc::ActionRef ref(action);
        EXPECT_EQ(ref.kind().has_value(), c.target.has_value());
        // Stops the test on a mismatch, because the target is dereferenced next.
        ASSERT_EQ(ref.target() != nullptr, c.target.has_value());
        if (c.target) {
            EXPECT_EQ(text_of(*ref.target()), *c.target);
        }
        EXPECT_EQ(ref.variant() != nullptr, c.variant);
        EXPECT_EQ(ref.thrower(), c.thrower);
        EXPECT_EQ(ref.door_state() != nullptr, c.door_state);
        EXPECT_EQ(ref.amount(), c.amount);
        EXPECT_EQ(ref.counter_value(), c.counter_value);
        EXPECT_EQ(ref.shown_seconds(), c.shown_seconds);
        EXPECT_EQ(ref.after(), c.after);
    }
}

TEST(ActionRef, TheKeyOfAKindFirstOrNot)
{
    const Value action = parse_value(R"({"Say":"x","BreakVents":true,"Disable":"o1"})");
    const doc::ActionRef ref(action);
    // Lookup by kind does not depend on the key's position: "BreakVents" is the second member here
    // and "Disable" the third.
    ASSERT_NE(ref.key_value(::arena::ActionKind::BreakVents), nullptr);
    EXPECT_EQ(*ref.key_value(::arena::ActionKind::BreakVents), Value(true));
    EXPECT_EQ(*ref.key_value(::arena::ActionKind::Disable), Value("o1"));
    EXPECT_EQ(ref.key_value(::arena::ActionKind::Throw), nullptr);
    // The kind is the first key; the others are still found.
    EXPECT_EQ(ref.kind(), editor::events_panel::action_kind_index("Say"));
}

TEST(EventRowRef, AnIdThatIsAText)
{
    // id() returns an empty text for the last three rows alike. has_text_id() tells them apart: an
    // empty text is still an Id, a number or a missing member is not.
    for (auto [text, has] : std::vector<std::pair<const char*, bool>>{
             {R"({"Id":"e1"})", true}, {R"({"Id":""})", true}, {R"({"Id":3})", false}, {R"({})", false}}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(doc::EventRowRef(parse_value(text)).has_text_id(), has);
    }
}

TEST(EventRows, TheRowsOfAnArena)
{
    // The 3 in the middle is no row object but still takes a place, so the places of the view
    // match those of the JSON list and "e2" stays at 2.
    const Value arena = parse_value(R"({"Events":[{"Id":"e1"},3,{"Id":"e2"}]})");
    const auto rows = doc::event_rows_of(arena);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].id(), "e1");
    EXPECT_EQ(rows[1].id(), "");
    EXPECT_EQ(doc::event_row_count(arena), 3u);
    ASSERT_TRUE(doc::event_row_at(arena, 2));
    EXPECT_EQ(doc::event_row_at(arena, 2)->id(), "e2");
    // A place equal to the count is already past the end and gives an empty optional.
    EXPECT_FALSE(doc::event_row_at(arena, 3));
    // The last text is an arena that is itself a list, so not even the member lookup has an object
    // to work on.
    for (const char* text : {R"({})", R"({"Events":{}})", R"([])"}) {
        SCOPED_TRACE(text);
        const Value other = parse_value(text);
        EXPECT_TRUE(doc::event_rows_of(other).empty());
        EXPECT_EQ(doc::event_row_count(other), 0u);
        EXPECT_FALSE(doc::event_row_at(other, 0));
    }
}

} // namespace
