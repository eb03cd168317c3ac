// Member tables of event rows, their triggers, conditions and action objects; an action object is parsed as it is
// read.
#include "arena-format/events/parse_action.h"
#include "arena-format/raw/record_table.h"

using namespace arena;
using arena::raw::kept;
using arena::raw::member;

// One table serves every kind of event. It takes each member by name without looking at "Event",
// so a "Counter" beside an event that has no use for it is still read into its field.
template <> struct arena::raw::RecordTable<EventWhen> {
    static constexpr std::string_view name = "EventWhen";
    static constexpr std::array members {
        member<&EventWhen::event>("Event"),
        member<&EventWhen::zone>("Zone"),
        member<&EventWhen::wall>("Wall"),
        member<&EventWhen::point>("Point"),
        member<&EventWhen::bot>("Bot"),
        member<&EventWhen::zeduva>("Zeduva"),
        member<&EventWhen::layout>("Layout"),
        member<&EventWhen::s>("S"),
        member<&EventWhen::counter>("Counter"),
        member<&EventWhen::value>("Value"),
        member<&EventWhen::headshot>("Headshot"),
        member<&EventWhen::weapon>("Weapon"),
        member<&EventWhen::variant>("Variant"),
        member<&EventWhen::by_player>("ByPlayer"),
        member<&EventWhen::target>("Target"),
        kept<&EventWhen::extra_members>(),
    };
};

// Members are matched by name, so the document may give them in any order; write puts them as
// Value, Op, Than.
template <> struct arena::raw::RecordTable<Condition> {
    static constexpr std::string_view name = "Condition";
    static constexpr std::array members {
        member<&Condition::value>("Value"),
        member<&Condition::op>("Op"),
        member<&Condition::than>("Than"),
        kept<&Condition::extra_members>(),
    };
};

// A flat object for all kinds of action: the table matches names and does not judge which of them
// belong together. That falls to parse_action, which runs on the finished record. "Throw" fills
// throw_zeduva because `throw` is a C++ keyword.
template <> struct arena::raw::RecordTable<ActionJson> {
    static constexpr std::string_view name = "ActionJson";
    static constexpr std::array members {
        member<&ActionJson::release>("Release"),
        member<&ActionJson::play_variant>("PlayVariant"),
        member<&ActionJson::variant>("Variant"),
        member<&ActionJson::rush>("Rush"),
        member<&ActionJson::despawn>("Despawn"),
        member<&ActionJson::throw_zeduva>("Throw"),
        member<&ActionJson::by>("By"),
        member<&ActionJson::spawn_smoke>("SpawnSmoke"),
        member<&ActionJson::spawn_fire>("SpawnFire"),
        member<&ActionJson::clear_utility>("ClearUtility"),
        member<&ActionJson::teleport>("Teleport"),
        member<&ActionJson::set_checkpoint>("SetCheckpoint"),
        member<&ActionJson::give>("Give"),
        member<&ActionJson::strip>("Strip"),
        member<&ActionJson::refill>("Refill"),
        member<&ActionJson::set_health>("SetHealth"),
        member<&ActionJson::enable>("Enable"),
        member<&ActionJson::disable>("Disable"),
        member<&ActionJson::door>("Door"),
        member<&ActionJson::state>("State"),
        member<&ActionJson::break_vents>("BreakVents"),
        member<&ActionJson::show_path>("ShowPath"),
        member<&ActionJson::hide_path>("HidePath"),
        member<&ActionJson::win>("Win"),
        member<&ActionJson::fail>("Fail"),
        member<&ActionJson::restart>("Restart"),
        member<&ActionJson::increment>("Increment"),
        member<&ActionJson::amount>("Amount"),
        member<&ActionJson::set>("Set"),
        member<&ActionJson::to>("To"),
        member<&ActionJson::say>("Say"),
        member<&ActionJson::hud>("Hud"),
        member<&ActionJson::s>("S"),
        member<&ActionJson::sound>("Sound"),
        member<&ActionJson::mark>("Mark"),
        member<&ActionJson::score>("Score"),
        member<&ActionJson::after>("After"),
        kept<&ActionJson::extra_members>(),
    };
};

// `if` and `do` are C++ keywords, so "If" fills if_ and "Do" fills actions; the strings must keep
// the document's spelling.
template <> struct arena::raw::RecordTable<EventRow> {
    static constexpr std::string_view name = "EventRow";
    static constexpr std::array members {
        member<&EventRow::id>("Id"),
        member<&EventRow::enabled>("Enabled"),
        member<&EventRow::when>("When"),
        member<&EventRow::if_>("If"),
        member<&EventRow::chance>("Chance"),
        member<&EventRow::once>("Once"),
        member<&EventRow::actions>("Do"),
        kept<&EventRow::extra_members>(),
    };
};

// ActionJson is instantiated for both trees because the EventAction codecs below read and write
// through it. EventAction has no table and so no line here.
template struct arena::raw::Codec<EventWhen>;
template struct arena::value::Codec<EventWhen>;
template struct arena::raw::Codec<Condition>;
template struct arena::value::Codec<Condition>;
template struct arena::raw::Codec<ActionJson>;
template struct arena::value::Codec<ActionJson>;
template struct arena::raw::Codec<EventRow>;
template struct arena::value::Codec<EventRow>;

// Reads in two steps that fail differently: an error from the table leaves at once through TRY
// with its own path, while a refusal by parse_action becomes a new error with the parser's text
// and an empty path. Enclosing members and lists then add their part of the path.
arena::raw::ReadResult<EventAction> arena::raw::Codec<EventAction>::read(const RawValue& value)
{
    auto json = TRY(Codec<ActionJson>::read(value));
    auto action = events::parse_action(std::move(json));
    if (!action)
        return base::unexpected(RawError::custom(action.release_error()));
    return action.release_value();
}

// Goes back through ActionJson, so an action's members come out in the order of that table. A new
// kind of action needs a row there and support in both parse_action and action_to_json to survive
// a read and a write.
arena::WriterValue arena::raw::Codec<EventAction>::write(const EventAction& value)
{
    return Codec<ActionJson>::write(events::action_to_json(value));
}

// The counterpart for the other input tree. Inside this class Codec means the one in arena::value,
// so the errors are ValueErrors. Both readers share parse_action, which keeps their rules for an
// action the same; a check added to just one of them would make them differ.
arena::value::ValueResult<EventAction> arena::value::Codec<EventAction>::read(Input value)
{
    auto json = TRY(Codec<ActionJson>::read(value));
    auto action = events::parse_action(std::move(json));
    if (!action)
        return base::unexpected(ValueError::custom(action.release_error()));
    return action.release_value();
}
