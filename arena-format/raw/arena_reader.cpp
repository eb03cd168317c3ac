/*
 * Ties the members of an arena document to the fields of Arena and runs the two top-level
 * conversions. Reading goes through the table and then adjusts names and ids in the finished
 * record. The revision value goes the other way through the same table, but drops or replaces some
 * members on the way.
 */
#include "arena-format/raw/arena_reader.h"

#include "arena-format/json/names.h"
#include "arena-format/raw/record_table.h"
#include "arena-format/raw/revision_value.h"

using namespace arena;
using arena::raw::kept;
using arena::raw::member;

// Rows stand in the order in which write puts the members. "Template" fills template_id because
// `template` is a C++ keyword and cannot name a field.
template <> struct arena::raw::RecordTable<Arena> {
    static constexpr std::string_view name = "Arena";
    static constexpr std::array members {
        member<&Arena::id>("Id"),
        member<&Arena::map>("Map"),
        member<&Arena::name>("Name"),
        member<&Arena::format>("Format"),
        member<&Arena::template_id>("Template"),
        member<&Arena::tags>("Tags"),
        member<&Arena::brief>("Brief"),
        member<&Arena::source>("Source"),
        member<&Arena::player>("Player"),
        member<&Arena::bots>("Bots"),
        member<&Arena::zones>("Zones"),
        member<&Arena::walls>("Walls"),
        member<&Arena::points>("Points"),
        member<&Arena::paths>("Paths"),
        member<&Arena::zeduvas>("Zeduvas"),
        member<&Arena::routes>("Routes"),
        member<&Arena::world>("World"),
        member<&Arena::props>("Props"),
        member<&Arena::targets>("Targets"),
        member<&Arena::bomb>("Bomb"),
        member<&Arena::skill>("Skill"),
        member<&Arena::pacing>("Pacing"),
        member<&Arena::rules>("Rules"),
        member<&Arena::ranking>("Ranking"),
        member<&Arena::locks>("Locks"),
        member<&Arena::events>("Events"),
        member<&Arena::solutions>("Solutions"),
        kept<&Arena::extra_members>(),
    };
};

template struct arena::raw::Codec<Arena>;
template struct arena::value::Codec<Arena>;

base::Result<Arena, base::json::RawError> arena::raw::arena_from_value(const base::json::RawValue& value)
{
    auto read = Codec<Arena>::read(value);
    // Both cuts change the record in place, so they run only once a whole Arena exists; a failed
    // read passes its error on untouched.
    if (read) {
        cut_names(*read);
        cut_ids(*read);
    }
    return read;
}

arena::WriterValue arena::raw::revision_value(const Arena& arena)
{
    // The callback returns true when it has dealt with a member itself and false to have it
    // written as usual. Returning true without adding to `out` leaves the member out, so a change
    // to Solutions alone does not change the result.
    return write_record_with(arena, [](const Arena& value, std::string_view name, WriterValue::Object& out) {
        if (name == "Solutions")
            return true;
        if (name != "Bots")
            return false;
        // An absent list adds no member, while a present but empty one gives an empty "Bots"
        // array. Each bot goes through the overload for Bot, which trims its variants.
        if (value.bots) {
            WriterValue::Array bots;
            bots.reserve(value.bots->size());
            for (const Bot& bot : *value.bots)
                bots.push_back(revision_value(bot));
            WriterMember& member = out.emplace_back();
            member.name.assign(name.data(), name.size());
            member.value = WriterValue(std::move(bots));
        }
        return true;
    });
}
