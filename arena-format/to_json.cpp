/*
 * Converts a typed arena by handing it whole to the raw codec.
 */
#include "arena-format/to_json.h"

#include "arena-format/raw/codec.h"

arena::WriterValue arena::to_json_value(const Arena& arena)
{
    return raw::Codec<Arena>::write(arena);
}
