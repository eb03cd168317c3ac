/*
 * Entry points that read a whole arena or a recipe from parsed JSON. Both arena overloads wrap
 * their value in an Input, run the record reader inside the record room and pass the result
 * through the same cutting step.
 */
#include "arena-format/value/read_arena.h"

#include "arena-format/json/names.h"
#include "arena-format/raw/record_codecs.h"
#include "arena-format/raw/record_room.h"

namespace {

arena::value::ValueResult<arena::Arena> names_cut(arena::value::ValueResult<arena::Arena> read)
{
    // A failed read holds no arena to cut, so its error passes through untouched.
    if (read) {
        arena::cut_names(*read);
        arena::cut_ids(*read);
    }
    return read;
}

} // namespace

arena::value::ValueResult<arena::Arena> arena::value::read_arena(const base::json::Value& value)
{
    return names_cut(raw::within_record_room([&] { return Codec<Arena>::read(Input(value)); }));
}

arena::value::ValueResult<arena::Arena> arena::value::read_arena(const base::json::RawValue& value)
{
    return names_cut(raw::within_record_room([&] { return Codec<Arena>::read(Input(value)); }));
}

arena::value::ValueResult<arena::Recipe> arena::value::read_recipe(Input value)
{
    return Codec<Recipe>::read(value);
}
