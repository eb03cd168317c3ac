#include "arena-format/raw/arena_reader.h"

#include "arena-format/raw/record_table.h"

using namespace arena;
using arena::raw::kept;
using arena::raw::member;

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
    return Codec<Arena>::read(value);
}
