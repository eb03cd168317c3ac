#include "arena-format/value/read_arena.h"

#include "arena-format/raw/record_codecs.h"
#include "arena-format/raw/record_room.h"

arena::value::ValueResult<arena::Arena> arena::value::read_arena(const base::json::Value& value)
{
    return raw::within_record_room([&] { return Codec<Arena>::read(Input(value)); });
}

arena::value::ValueResult<arena::Arena> arena::value::read_arena(const base::json::RawValue& value)
{
    return raw::within_record_room([&] { return Codec<Arena>::read(Input(value)); });
}

arena::value::ValueResult<arena::Recipe> arena::value::read_recipe(Input value)
{
    return Codec<Recipe>::read(value);
}
