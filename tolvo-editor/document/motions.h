#pragma once
// The compiled plans of an arena's bot variants: each variant's "Motion" made from its recipe, keys or recording,
// as the game needs it written into the document.
#include "base/json/value.h"

#include <cstdint>
#include <string>
#include <vector>

namespace editor::arena {

// Writes the compiled "Motion" of every bot variant (in its place among the variant's members), without a map's
// collision world. Returns one line per variant that does not compile ("bot b1 variant v2: ..."); those keep what
// they had. What one compile writes stays under the room a run gives its plays (`sim::run::compile_heap_ceiling`):
// a variant past it is one of those lines, "bot b40 variant v: the arena's compiled motions take more than 268435456
// bytes in memory".
std::vector<std::string> compile_motions(base::json::Value& arena);
// The heap of opening a document of that size and compiling its motions twice, as after an edit: its JSON tree and
// value, and each variant's motion written into the value (its keys resampled along the path it takes).
inline constexpr std::uint64_t compile_motions_heap_ratio = 1024;
inline constexpr std::uint64_t compile_motions_heap_floor = std::uint64_t{64} << 20;

} // namespace editor::arena
