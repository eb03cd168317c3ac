#pragma once
// The built-in models of props, the box each stands for, and the rules for map model paths and colours that the
// prop and target-set checks share.
#include "arena-format/prop.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace arena::props {

// The built-in model names, in their numbering.
inline constexpr std::array<std::string_view, 10> builtin_models { "Cube", "Cylinder", "CrateSmall", "Crate",
    "CrateTall", "Pallet", "ConcreteBlock", "Cinderblock", "MilkCrate", "CardboardBox" };

// The number of the built-in model of exactly this name (case-sensitive, whole text), or none.
std::optional<std::size_t> builtin_model(std::string_view name);

// A map model path: begins with "models/", ends with ".vmdl", at least 13 bytes, no "..", and only a-z, 0-9, '-',
// '.', '/' and '_'.
bool is_model_path(std::string_view text);

// Exactly "#" and six hexadecimal digits of either case.
bool is_colour(std::string_view text);

// A box relative to a model's origin.
struct Box {
    V3 low;
    V3 high;
    bool operator==(const Box&) const = default;
};

// The listed box of the built-in model of exactly this name (case-sensitive), or none for any other name. Its
// corners are the game's 32-bit values, held exactly.
std::optional<Box> builtin_box(std::string_view name);

} // namespace arena::props
