/*
 * Turns a showcase ask into JSON and back. Reading is driven by a record table and writing is
 * spelled out by hand, so a member added to one needs the same name in the other; the words for
 * the part come from one table that serves both.
 */
#include "core/showcase/ask.h"

#include "base/json/enum_reader.h"
#include "base/json/readers.h"
#include "base/json/record.h"

namespace {

using namespace base::json;
using showcase::Part;
using showcase::ShowcaseAsk;

// Listed in the order of Part's enumerators: poster, lead, all.
constexpr EnumVariant part_words[] = {{"poster"}, {"lead"}, {"all"}};

base::Result<Part, RawError> read_part(const RawValue& value)
{
    return read_enum<Part>(value, part_words);
}

// The order of the fields is also the order of the array form: ["a", null, "lead", 7] is arena,
// zeduva, part, revision, and ["a", null, "lead"] leaves the revision unset.
constexpr Record<ShowcaseAsk, 4> ask_record{"ShowcaseAsk",
                                            {
                                                required<&ShowcaseAsk::arena, read_text>("arena"),
                                                optional<&ShowcaseAsk::zeduva, read_text>("zeduva"),
                                                required<&ShowcaseAsk::part, read_part>("part"),
                                                optional_trailing<&ShowcaseAsk::revision,
                                                                  read_int<std::int32_t>>("revision"),
                                            },
                                            {.array_form = ArrayForm::accepted}};

} // namespace

std::string_view showcase::to_text(Part part)
{
    return enum_name(part, part_words);
}

base::Result<ShowcaseAsk, RawError> showcase::read_json(const RawValue& value, std::type_identity<ShowcaseAsk>)
{
    return ask_record.read(value);
}

void showcase::write_json(base::json::Writer& writer, const ShowcaseAsk& ask)
{
    writer.begin_object();
    writer.key("arena").string(ask.arena);
    writer.key("zeduva");
    if (ask.zeduva)
        writer.string(*ask.zeduva);
    else
        writer.null();
    writer.key("part").string(to_text(ask.part));
    if (ask.revision)
        writer.key("revision").integer(*ask.revision);
    writer.end_object();
}
