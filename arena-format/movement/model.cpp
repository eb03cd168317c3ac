#include "arena-format/movement/model.h"

#include "base/json/parse.h"
#include "base/json/raw_error.h"
#include "base/json/readers.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <type_traits>

namespace {

using base::json::RawError;
using base::json::RawValue;
using arena::V3;

template <typename Reader> using read_t = typename std::invoke_result_t<Reader, const RawValue&>::value_type;

// The required member `name` of `object` read with `read`; an error inside it carries the member's name.
template <typename Reader>
base::Result<read_t<Reader>, RawError> field(const RawValue& object, std::string_view name, Reader read)
{
    const RawValue* value = object.find(name);
    if (value == nullptr)
        return base::unexpected(RawError::missing_field(name).at(object.offset()));
    auto result = read(*value);
    if (!result)
        return base::unexpected(std::move(result.error()).in_member(name).at(value->offset()));
    return result.release_value();
}

base::Result<RawValue, RawError> object_of(const RawValue& value, std::string_view expected)
{
    if (!value.is_object())
        return base::unexpected(RawError::invalid_type(value, expected));
    return value;
}

// An object with its number under "Value" (units, sources and notes are for people).
base::Result<double, RawError> entry(const RawValue& value)
{
    auto object = TRY(object_of(value, "struct Entry"));
    return field(object, "Value", base::json::read_number);
}

base::Result<V3, RawError> three_numbers(const RawValue& value)
{
    auto numbers = TRY(base::json::read_fixed_array<3>(value, base::json::read_number));
    return V3 { numbers[0], numbers[1], numbers[2] };
}

base::Result<arena::movement::HullBox, RawError> hull(const RawValue& value)
{
    auto object = TRY(object_of(value, "struct Hull"));
    return arena::movement::HullBox { TRY(field(object, "Mins", three_numbers)), TRY(field(object, "Maxs", three_numbers)) };
}

template <typename Reader>
base::Result<std::pair<read_t<Reader>, read_t<Reader>>, RawError> pair(const RawValue& value, Reader read)
{
    auto object = TRY(object_of(value, "struct Pair"));
    auto standing = TRY(field(object, "Standing", read));
    auto crouched = TRY(field(object, "Crouched", read));
    return std::pair { std::move(standing), std::move(crouched) };
}

base::Result<arena::movement::WeaponSpeed, RawError> weapon(const RawValue& value)
{
    auto object = TRY(object_of(value, "struct WeaponSpeed"));
    arena::movement::WeaponSpeed speed;
    speed.speed = TRY(field(object, "Speed", base::json::read_number));
    const RawValue* scoped = object.find("Scoped");
    if (scoped != nullptr && !scoped->is_null()) {
        auto number = base::json::read_number(*scoped);
        if (!number)
            return base::unexpected(std::move(number.error()).in_member("Scoped").at(scoped->offset()));
        speed.scoped = *number;
    }
    return speed;
}

// A map from member name to value, in name order; a name written twice keeps the later value.
template <typename Reader>
base::Result<std::map<std::string, read_t<Reader>, std::less<>>, RawError> name_map(const RawValue& value, Reader read)
{
    auto object = TRY(object_of(value, "a map"));
    std::map<std::string, read_t<Reader>, std::less<>> map;
    for (const auto& member : object.members()) {
        auto item = read(member.value);
        if (!item)
            return base::unexpected(std::move(item.error()).in_member(member.name()).at(member.value.offset()));
        map.insert_or_assign(std::string(member.name()), item.release_value());
    }
    return map;
}

base::Result<arena::movement::MovementModel, RawError> read_root(const RawValue& value)
{
    auto root = TRY(object_of(value, "struct MovementModel"));
    arena::movement::MovementModel model;
    model.tick_rate = TRY(field(root, "TickRate", entry));
    model.cvars = TRY(field(root, "Cvars", [](const RawValue& v) { return name_map(v, entry); }));
    model.step_height = TRY(field(root, "StepHeight", entry));
    auto hulls = TRY(field(root, "Hull", [](const RawValue& v) { return pair(v, hull); }));
    model.standing_hull = hulls.first;
    model.crouched_hull = hulls.second;
    auto eyes = TRY(field(root, "EyeHeight", [](const RawValue& v) { return pair(v, entry); }));
    model.eye_standing = eyes.first;
    model.eye_crouched = eyes.second;
    auto factors = TRY(field(root, "SpeedFactor", [](const RawValue& v) { return object_of(v, "struct SpeedFactors"); }));
    model.walk_factor = TRY(field(factors, "Walk", entry));
    model.crouch_factor = TRY(field(factors, "Crouch", entry));
    auto duck = TRY(field(root, "Duck", [](const RawValue& v) { return object_of(v, "struct DuckTiming"); }));
    model.duck_down = TRY(field(duck, "Down", entry));
    model.duck_up = TRY(field(duck, "Up", entry));
    model.jump_tick_gravity = TRY(field(root, "JumpTickGravity", entry));
    model.air_duck_lift = TRY(field(root, "AirDuckLift", entry));
    model.input_latency = TRY(field(root, "InputLatency", entry));
    model.weapons = TRY(field(root, "Weapons", [](const RawValue& v) { return name_map(v, weapon); }));
    return model;
}

} // namespace

base::Result<arena::movement::MovementModel, base::json::ParseError> arena::movement::read_model(std::string_view text)
{
    auto document = TRY(base::json::parse(text));
    auto model = read_root(document.root());
    if (!model)
        return base::unexpected(model.error().located(text));
    return model.release_value();
}

const arena::movement::MovementModel& arena::movement::thread_model()
{
    thread_local std::unique_ptr<MovementModel> model;
    if (model)
        return *model;
    auto read = read_model(embedded_model_text());
    if (!read) {
        std::fprintf(stderr, "shared/cs-movement.json is valid: %s\n", read.error().to_string().c_str());
        std::abort();
    }
    model = std::make_unique<MovementModel>(read.release_value());
    return *model;
}
