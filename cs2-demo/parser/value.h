#pragma once
// One decoded property value of an entity or one key of a game event.
#include <array>
#include <cstdint>
#include <string>

namespace cs2_demo::parser {

struct Value {
    enum class Kind : std::uint8_t { none, boolean, i32, i64, u32, u64, f32, vec2, vec3, text };
    Kind kind = Kind::none;
    bool boolean = false;
    std::int64_t integer = 0; // i32 and i64
    std::uint64_t unsigned_integer = 0; // u32 and u64
    std::array<float, 3> floats {}; // f32 uses the first
    std::string text;

    static Value make_bool(bool v)
    {
        Value value;
        value.kind = Kind::boolean;
        value.boolean = v;
        return value;
    }
};

} // namespace cs2_demo::parser
