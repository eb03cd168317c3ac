#include "arena-format/value/read_arena.h"

#include "arena-format/raw/record_codecs.h"

arena::value::ValueResult<arena::Arena> arena::value::read_arena(const base::json::Value& value)
{
    return Codec<Arena>::read(Input(value));
}

arena::value::ValueResult<arena::Arena> arena::value::read_arena(const base::json::RawValue& value)
{
    return Codec<Arena>::read(Input(value));
}

arena::value::ValueResult<arena::ActionJson> arena::value::read_action_json(Input value)
{
    return Codec<ActionJson>::read(value);
}

arena::value::ValueResult<arena::Release> arena::value::read_release(Input value)
{
    return Codec<Release>::read(value);
}

arena::value::ValueResult<arena::Variant> arena::value::read_variant(Input value)
{
    return Codec<Variant>::read(value);
}

arena::value::ValueResult<arena::Recipe> arena::value::read_recipe(Input value)
{
    return Codec<Recipe>::read(value);
}
