// Member tables of a motion and its steps, and the reading and writing of a step.
#include "arena-format/raw/record_table.h"

#include "base/json/enum_reader.h"

#include <variant>

using namespace arena;
using arena::raw::kept;
using arena::raw::member;

// Each entry ties a JSON member name to a field through a pointer to member given as a template
// argument. A misspelt field fails to compile, but a wrong name in quotes does not, and changing
// that name changes which member of a document the field stands for. The entry for extra_members
// has no name and stands last, as in the other tables here.
template <> struct arena::raw::RecordTable<WaitStep> {
    static constexpr std::string_view name = "WaitStep";
    // Type and length are deduced from the list, here two entries. That needs member and kept to
    // give the same type, and a new field needs no count changed.
    static constexpr std::array members { member<&WaitStep::s>("S"), kept<&WaitStep::extra_members>() };
};

template <> struct arena::raw::RecordTable<Until> {
    static constexpr std::string_view name = "Until";
    static constexpr std::array members {
        member<&Until::time>("Time"),
        member<&Until::reach>("Reach"),
        kept<&Until::extra_members>(),
    };
};

template <> struct arena::raw::RecordTable<MoveStep> {
    static constexpr std::string_view name = "MoveStep";
    static constexpr std::array members {
        member<&MoveStep::path>("Path"),
        member<&MoveStep::gait>("Gait"),
        member<&MoveStep::until>("Until"),
        kept<&MoveStep::extra_members>(),
    };
};

// Shares Path and Gait with MoveStep but has no Until, so the two tables cannot be swapped or
// merged.
template <> struct arena::raw::RecordTable<BackStep> {
    static constexpr std::string_view name = "BackStep";
    static constexpr std::array members {
        member<&BackStep::path>("Path"),
        member<&BackStep::gait>("Gait"),
        kept<&BackStep::extra_members>(),
    };
};

template <> struct arena::raw::RecordTable<JumpStep> {
    static constexpr std::string_view name = "JumpStep";
    static constexpr std::array members {
        member<&JumpStep::from>("From"),
        member<&JumpStep::to>("To"),
        member<&JumpStep::crouch>("Crouch"),
        kept<&JumpStep::extra_members>(),
    };
};

template <> struct arena::raw::RecordTable<PoseStep> {
    static constexpr std::string_view name = "PoseStep";
    static constexpr std::array members {
        member<&PoseStep::crouch>("Crouch"),
        member<&PoseStep::walk>("Walk"),
        kept<&PoseStep::extra_members>(),
    };
};

// Yaw comes before Pitch here, while ThrowAim lists Pitch first. Code that walks a table meets the
// entries in the order written in it.
template <> struct arena::raw::RecordTable<LookStep> {
    static constexpr std::string_view name = "LookStep";
    static constexpr std::array members {
        member<&LookStep::yaw>("Yaw"),
        member<&LookStep::at>("At"),
        member<&LookStep::pitch>("Pitch"),
        kept<&LookStep::extra_members>(),
    };
};

template <> struct arena::raw::RecordTable<ThrowAim> {
    static constexpr std::string_view name = "ThrowAim";
    static constexpr std::array members {
        member<&ThrowAim::pitch>("Pitch"),
        member<&ThrowAim::yaw>("Yaw"),
        member<&ThrowAim::technique>("Technique"),
        member<&ThrowAim::click>("Click"),
        kept<&ThrowAim::extra_members>(),
    };
};

template <> struct arena::raw::RecordTable<ThrowRelease> {
    static constexpr std::string_view name = "ThrowRelease";
    static constexpr std::array members {
        member<&ThrowRelease::pos>("Pos"),
        member<&ThrowRelease::velocity>("Velocity"),
        kept<&ThrowRelease::extra_members>(),
    };
};

template <> struct arena::raw::RecordTable<Throw> {
    static constexpr std::string_view name = "Throw";
    static constexpr std::array members {
        member<&Throw::item>("Item"),
        member<&Throw::aim>("Aim"),
        member<&Throw::release>("Release"),
        member<&Throw::chance>("Chance"),
        member<&Throw::from>("From"),
        kept<&Throw::extra_members>(),
    };
};

// Motion lists a member called Steps as well. The tables are separate for each type, so equal
// names in two of them do not clash.
template <> struct arena::raw::RecordTable<RepeatStep> {
    static constexpr std::string_view name = "RepeatStep";
    static constexpr std::array members {
        member<&RepeatStep::count>("Count"),
        member<&RepeatStep::steps>("Steps"),
        kept<&RepeatStep::extra_members>(),
    };
};

// StartExtra and start_extra are matched by this entry alone; no rule derives one spelling from
// the other.
template <> struct arena::raw::RecordTable<Motion> {
    static constexpr std::string_view name = "Motion";
    static constexpr std::array members {
        member<&Motion::path>("Path"),
        member<&Motion::start_extra>("StartExtra"),
        member<&Motion::steps>("Steps"),
        kept<&Motion::extra_members>(),
    };
};

// Emits the members of both codecs of a type in this object file, to which the extern declarations
// in record_codecs.h refer. The lines stand below the tables because a specialization of
// RecordTable must be declared before anything would instantiate it from the general template.
template struct arena::raw::Codec<WaitStep>;
template struct arena::value::Codec<WaitStep>;
template struct arena::raw::Codec<Until>;
template struct arena::value::Codec<Until>;
template struct arena::raw::Codec<MoveStep>;
template struct arena::value::Codec<MoveStep>;
template struct arena::raw::Codec<BackStep>;
template struct arena::value::Codec<BackStep>;
template struct arena::raw::Codec<JumpStep>;
template struct arena::value::Codec<JumpStep>;
template struct arena::raw::Codec<PoseStep>;
template struct arena::value::Codec<PoseStep>;
template struct arena::raw::Codec<LookStep>;
template struct arena::value::Codec<LookStep>;
template struct arena::raw::Codec<ThrowAim>;
template struct arena::value::Codec<ThrowAim>;
template struct arena::raw::Codec<ThrowRelease>;
template struct arena::value::Codec<ThrowRelease>;
template struct arena::raw::Codec<Throw>;
template struct arena::value::Codec<Throw>;
template struct arena::raw::Codec<RepeatStep>;
template struct arena::value::Codec<RepeatStep>;
// Step has no such pair: its codecs are full specializations, and their functions are defined by
// hand below.
template struct arena::raw::Codec<Motion>;
template struct arena::value::Codec<Motion>;

namespace {

// The step whose body is the variant's content, read by the body type's reader.
template <std::size_t Kind> arena::raw::ReadResult<Step> read_body(const base::json::EnumChoice& choice)
{
    using Body = std::variant_alternative_t<Kind, Step::Body>;
    auto body = base::json::read_enum_content(choice, &arena::raw::Codec<Body>::read);
    if (!body)
        return base::unexpected(body.release_error());
    // The alternative is picked by its index, not by conversion from the body's type, so the step
    // keeps the kind that was read even if two alternatives could be built from the same value.
    return Step { Step::Body(std::in_place_index<Kind>, body.release_value()) };
}

template <std::size_t... Kinds>
arena::raw::ReadResult<Step> read_kind(const base::json::EnumChoice& choice, std::index_sequence<Kinds...>)
{
    using Reader = arena::raw::ReadResult<Step> (*)(const base::json::EnumChoice&);
    // Entry i reads alternative i of Step::Body. With choice.variant 2, readers[2] is
    // read_body<2>, which builds the third alternative. EnumNames<StepKind>::variants must
    // therefore list its names in the order of the alternatives and hold no more names than there
    // are alternatives, as the index is not checked.
    static constexpr Reader readers[] = { &read_body<Kinds>... };
    return readers[choice.variant](choice);
}

} // namespace

arena::raw::ReadResult<Step> arena::raw::Codec<Step>::read(const RawValue& value)
{
    auto choice = TRY(base::json::visit_enum_value(value, EnumNames<StepKind>::variants));
    // The table's length follows the variant, so a new alternative gets its reader without a
    // change here, though its name must still be added to the names.
    return read_kind(choice, std::make_index_sequence<std::variant_size_v<Step::Body>>());
}

arena::WriterValue arena::raw::Codec<Step>::write(const Step& step)
{
    // Every alternative's codec must return the same type from write, as std::visit requires.
    WriterValue body = std::visit(
        [](const auto& content) { return Codec<std::decay_t<decltype(content)>>::write(content); }, step.body);
    WriterValue::Object object;
    // The step becomes an object with one member, named after its kind and holding the body, which
    // is the form read takes apart.
    object.push_back(WriterMember { std::string(enum_name(step.kind())), std::move(body), false });
    return WriterValue(std::move(object));
}

namespace {

// The step whose data is the variant's value, read by the data type's reader.
template <std::size_t Kind> arena::value::ValueResult<Step> read_value_body(arena::value::Input data)
{
    using Body = std::variant_alternative_t<Kind, Step::Body>;
    auto body = TRY(arena::value::Codec<Body>::read(data));
    return Step { Step::Body(std::in_place_index<Kind>, std::move(body)) };
}

template <std::size_t... Kinds>
arena::value::ValueResult<Step> read_value_kind(
    std::size_t kind, arena::value::Input data, std::index_sequence<Kinds...>)
{
    using Reader = arena::value::ValueResult<Step> (*)(arena::value::Input);
    static constexpr Reader readers[] = { &read_value_body<Kinds>... };
    // The index has the same bounds and order to keep as in read_kind.
    return readers[kind](data);
}

} // namespace

arena::value::ValueResult<Step> arena::value::Codec<Step>::read(Input value)
{
    auto choice = TRY(read_variant_choice(value, EnumNames<StepKind>::variants));
    // Every step carries data, so the string form names no step.
    if (!choice.data)
        return base::unexpected(ValueError::invalid_type("unit variant", "newtype variant"));
    // Dereferencing data relies on the check above, which has already returned for a choice
    // without any.
    return read_value_kind(choice.variant, *choice.data, std::make_index_sequence<std::variant_size_v<Step::Body>>());
}
