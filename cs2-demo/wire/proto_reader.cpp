/*
 * Turns the raw bits a field holds into the float they encode.
 */
#include "cs2-demo/wire/proto_reader.h"

#include <bit>
#include <cstring>

float cs2_demo::wire::ProtoField::as_float() const
{
    // The bits are kept, not converted: 0x3F800000 gives 1.0, where a numeric cast would give
    // 1065353216.
    return std::bit_cast<float>(static_cast<std::uint32_t>(value));
}
