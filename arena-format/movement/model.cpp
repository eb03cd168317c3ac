/*
 * Turns the text of the movement document into the numbers the simulations use, in two stages.
 * Constant records, built from the innermost type outward, pair member names with fields and
 * readers, and the top one fills a MovementTable. model_of then copies the bare values out of that
 * table. A record's error travels up as a RawError and becomes a ParseError in read_table, where
 * the text is at hand. thread_model runs the whole chain over the embedded text and keeps the
 * result.
 */
#include "arena-format/movement/model.h"

#include "base/json/parse.h"
#include "base/json/raw_error.h"
#include "base/json/readers.h"
#include "base/json/record.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

using arena::V3;
using arena::movement::MovementTable;
using base::json::RawError;
using base::json::RawValue;
namespace table = arena::movement::table;
namespace json = base::json;

base::Result<V3, RawError> read_three_numbers(const RawValue& value)
{
    auto numbers = TRY(json::read_fixed_array<3>(value, json::read_number));
    return V3 { numbers[0], numbers[1], numbers[2] };
}

// The number after the type counts the listed members, the closing rest included, so adding a
// member means raising it. Only Unit and Note may be absent; an entry without Source or Checked
// fails the read.
constexpr json::Record<table::Entry, 6> entry_record { "Entry",
    {
        json::required<&table::Entry::value, json::read_number>("Value"),
        json::optional<&table::Entry::unit, json::read_text>("Unit"),
        json::required<&table::Entry::source, json::read_text>("Source"),
        json::required<&table::Entry::checked, json::read_bool>("Checked"),
        json::optional<&table::Entry::note, json::read_text>("Note"),
        json::rest<&table::Entry::extra, json::keep_json_member>(),
    } };

base::Result<table::Entry, RawError> read_entry(const RawValue& value)
{
    return entry_record.read(value);
}

constexpr json::Record<table::Hull, 5> hull_record { "Hull",
    {
        json::required<&table::Hull::mins, read_three_numbers>("Mins"),
        json::required<&table::Hull::maxs, read_three_numbers>("Maxs"),
        json::required<&table::Hull::source, json::read_text>("Source"),
        json::required<&table::Hull::checked, json::read_bool>("Checked"),
        json::rest<&table::Hull::extra, json::keep_json_member>(),
    } };

base::Result<table::Hull, RawError> read_hull(const RawValue& value)
{
    return hull_record.read(value);
}

// One description serves both pairs of the document: Read is the reader of both halves and has to
// yield a T, as read_hull does for Hull and read_entry for EyeHeight. A pair with only Standing is
// refused.
template <typename T, auto Read>
constexpr json::Record<table::Pair<T>, 3> pair_record { "Pair",
    {
        json::required<&table::Pair<T>::standing, Read>("Standing"),
        json::required<&table::Pair<T>::crouched, Read>("Crouched"),
        json::rest<&table::Pair<T>::extra, json::keep_json_member>(),
    } };

template <typename T, auto Read> base::Result<table::Pair<T>, RawError> read_pair(const RawValue& value)
{
    return pair_record<T, Read>.read(value);
}

constexpr json::Record<table::SpeedFactors, 3> speed_factors_record { "SpeedFactors",
    {
        json::required<&table::SpeedFactors::walk, read_entry>("Walk"),
        json::required<&table::SpeedFactors::crouch, read_entry>("Crouch"),
        json::rest<&table::SpeedFactors::extra, json::keep_json_member>(),
    } };

base::Result<table::SpeedFactors, RawError> read_speed_factors(const RawValue& value)
{
    return speed_factors_record.read(value);
}

constexpr json::Record<table::DuckTiming, 3> duck_timing_record { "DuckTiming",
    {
        json::required<&table::DuckTiming::down, read_entry>("Down"),
        json::required<&table::DuckTiming::up, read_entry>("Up"),
        json::rest<&table::DuckTiming::extra, json::keep_json_member>(),
    } };

base::Result<table::DuckTiming, RawError> read_duck_timing(const RawValue& value)
{
    return duck_timing_record.read(value);
}

constexpr json::Record<table::WeaponSpeed, 5> weapon_speed_record { "WeaponSpeed",
    {
        json::required<&table::WeaponSpeed::speed, json::read_number>("Speed"),
        json::optional<&table::WeaponSpeed::scoped, json::read_number>("Scoped"),
        json::required<&table::WeaponSpeed::source, json::read_text>("Source"),
        json::required<&table::WeaponSpeed::checked, json::read_bool>("Checked"),
        json::rest<&table::WeaponSpeed::extra, json::keep_json_member>(),
    } };

base::Result<table::WeaponSpeed, RawError> read_weapon_speed(const RawValue& value)
{
    return weapon_speed_record.read(value);
}

// A map from member name to value, in name order; a name written twice keeps the later value.
template <typename T, auto Read>
base::Result<std::map<std::string, T, std::less<>>, RawError> read_name_map(const RawValue& value)
{
    // Anything but an object ends the read here, while an empty object passes and gives an empty
    // map.
    if (!value.is_object())
        return base::unexpected(RawError::invalid_type(value, "a map"));
    std::map<std::string, T, std::less<>> map;
    for (const auto& member : value.members()) {
        auto item = Read(member.value);
        // The first value that fails ends the whole map. Its error gets the member's name and the
        // value's offset on the way up, so that the caller can tell which of many like entries was
        // wrong.
        if (!item)
            return base::unexpected(std::move(item.error()).in_member(member.name()).at(member.value.offset()));
        // insert_or_assign makes the later value win, where emplace would keep the first. A cvar
        // given with Value 1 and then with Value 2 ends as 2, but the earlier entry has to read as
        // well.
        map.insert_or_assign(std::string(member.name()), item.release_value());
    }
    return map;
}

constexpr json::Record<MovementTable, 14> table_record { "MovementTable",
    {
        json::required<&MovementTable::format, json::read_int<std::int32_t>>("Format"),
        json::optional<&MovementTable::about, json::read_text>("About"),
        json::required<&MovementTable::tick_rate, read_entry>("TickRate"),
        json::required<&MovementTable::cvars, read_name_map<table::Entry, read_entry>>("Cvars"),
        json::required<&MovementTable::step_height, read_entry>("StepHeight"),
        json::required<&MovementTable::hull, read_pair<table::Hull, read_hull>>("Hull"),
        json::required<&MovementTable::eye_height, read_pair<table::Entry, read_entry>>("EyeHeight"),
        json::required<&MovementTable::speed_factor, read_speed_factors>("SpeedFactor"),
        json::required<&MovementTable::duck, read_duck_timing>("Duck"),
        json::required<&MovementTable::jump_tick_gravity, read_entry>("JumpTickGravity"),
        json::required<&MovementTable::air_duck_lift, read_entry>("AirDuckLift"),
        json::required<&MovementTable::input_latency, read_entry>("InputLatency"),
        json::required<&MovementTable::weapons, read_name_map<table::WeaponSpeed, read_weapon_speed>>("Weapons"),
        json::rest<&MovementTable::extra, json::keep_json_member>(),
    } };

} // namespace

base::Result<arena::movement::MovementTable, base::json::ParseError> arena::movement::read_table(std::string_view text)
{
    // Repeated names are the records' to judge: a defined member twice is refused, a map or extra name twice keeps
    // its last value.
    auto document = TRY(json::parse(text, { .duplicates = json::DuplicateNames::allow }));
    // The record's errors know only offsets, so located needs the very text that was parsed to
    // work out line and column.
    auto read = table_record.read(document.root());
    if (!read)
        return base::unexpected(read.error().located(text));
    return read.release_value();
}

// Has no failure path: the table's required members were settled when it was read. The Checked
// flags are not consulted, so a value still to be measured counts as much as a known default.
arena::movement::MovementModel arena::movement::model_of(const MovementTable& table)
{
    MovementModel model;
    model.tick_rate = table.tick_rate.value;
    for (const auto& [name, entry] : table.cvars)
        model.cvars.emplace(name, entry.value);
    model.step_height = table.step_height.value;
    model.standing_hull = { table.hull.standing.mins, table.hull.standing.maxs };
    model.crouched_hull = { table.hull.crouched.mins, table.hull.crouched.maxs };
    model.eye_standing = table.eye_height.standing.value;
    model.eye_crouched = table.eye_height.crouched.value;
    model.walk_factor = table.speed_factor.walk.value;
    model.crouch_factor = table.speed_factor.crouch.value;
    model.duck_down = table.duck.down.value;
    model.duck_up = table.duck.up.value;
    model.jump_tick_gravity = table.jump_tick_gravity.value;
    model.air_duck_lift = table.air_duck_lift.value;
    model.input_latency = table.input_latency.value;
    // Two types named WeaponSpeed meet here: the table's, with source and flag, and the model's,
    // which takes just the speeds. An absent scoped speed stays absent and does not become 0.
    for (const auto& [name, weapon] : table.weapons)
        model.weapons.emplace(name, WeaponSpeed { weapon.speed, weapon.scoped });
    return model;
}

base::Result<arena::movement::MovementModel, base::json::ParseError> arena::movement::read_model(std::string_view text)
{
    return model_of(TRY(read_table(text)));
}

const arena::movement::MovementModel& arena::movement::thread_model()
{
    // Each thread holds its own model, so the read on first use needs no lock. The pointer is set
    // once and not replaced, so the returned reference stays valid until that thread ends; another
    // thread must not use it beyond that.
    thread_local std::unique_ptr<MovementModel> model;
    if (model)
        return *model;
    auto read = read_model(embedded_model_text());
    if (!read) {
        // The message states the condition that was expected to hold, then the error found. abort
        // does not return, so the release_value below runs only on a successful read.
        std::fprintf(stderr, "shared/cs-movement.json is valid: %s\n", read.error().to_string().c_str());
        std::abort();
    }
    model = std::make_unique<MovementModel>(read.release_value());
    return *model;
}
