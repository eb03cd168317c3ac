// Member tables of a recording, its frames and inputs; a recording is checked as it is read.
#include "arena-format/raw/record_table.h"
#include "arena-format/recording/check_frames.h"

using namespace arena;
using arena::raw::kept;
using arena::raw::member;

// The order of the rows is the order in which the members are written, so moving a row changes the
// text. Whether a name is required follows from its field: a std::optional may be absent or null,
// another type may not be absent.
template <> struct arena::raw::RecordTable<Frame> {
    static constexpr std::string_view name = "Frame";
    static constexpr std::array members {
        member<&Frame::x>("x"),
        member<&Frame::y>("y"),
        member<&Frame::z>("z"),
        member<&Frame::p>("p"),
        member<&Frame::w>("w"),
        member<&Frame::d>("d"),
        member<&Frame::a>("a"),
        member<&Frame::i>("i"),
        kept<&Frame::extra_members>(),
    };
};

template <> struct arena::raw::RecordTable<Inputs> {
    static constexpr std::string_view name = "Inputs";
    static constexpr std::array members {
        member<&Inputs::rate>("Rate"),
        member<&Inputs::ticks>("Ticks"),
        kept<&Inputs::extra_members>(),
    };
};

// Its Codec functions are written out below instead of being instantiated from the templates,
// because reading a recording has a step after the table's.
template <> struct arena::raw::RecordTable<FramesJson> {
    static constexpr std::string_view name = "FramesJson";
    static constexpr std::array members {
        member<&FramesJson::rate>("Rate"),
        member<&FramesJson::frames>("Frames"),
        member<&FramesJson::inputs>("Inputs"),
        member<&FramesJson::throws>("Throws"),
        member<&FramesJson::weapon>("Weapon"),
        member<&FramesJson::fire>("Fire"),
        kept<&FramesJson::extra_members>(),
    };
};

// The Codec bodies are templates in record_table.h that need the tables above, so both back-ends
// are instantiated here, after the specialisations.
template struct arena::raw::Codec<Frame>;
template struct arena::value::Codec<Frame>;
template struct arena::raw::Codec<Inputs>;
template struct arena::value::Codec<Inputs>;

arena::raw::ReadResult<FramesJson> arena::raw::Codec<FramesJson>::read(const RawValue& value)
{
    auto recording = TRY(read_record<FramesJson>(value));
    // Runs only once the table has read the whole record, so a malformed or missing member is
    // reported before a fault between frames.
    if (auto checked = recording::check_frames(recording); !checked)
        return base::unexpected(RawError::custom(checked.release_error()));
    return recording;
}

// Nothing is checked on the way out: the table alone decides what is written.
arena::WriterValue arena::raw::Codec<FramesJson>::write(const FramesJson& value)
{
    return write_record(value);
}

arena::doc::PrettyResult arena::raw::Codec<FramesJson>::pretty(
    const FramesJson& value, const RawValue* guide, std::size_t depth, std::string& out)
{
    return pretty_record(value, guide, depth, out);
}

arena::value::ValueResult<FramesJson> arena::value::Codec<FramesJson>::read(Input value)
{
    auto recording = TRY(raw::read_value_record<FramesJson>(value));
    // The same check as on the raw path, so a recording refused there is not let in through a
    // parsed value.
    if (auto checked = recording::check_frames(recording); !checked)
        return base::unexpected(ValueError::custom(checked.release_error()));
    return recording;
}
