#pragma once
// Steam's KeyValues text files (the library list, app manifests) read into a tree of nodes. Malformed text gives
// whatever nodes could be read; only a tree that would take more memory than its text can honestly need is refused.
#include "base/memory_budget.h"
#include "base/result.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace assets {

struct VdfNode {
    std::string key;
    // A text, or an object: its nodes in the order of the text, repeated keys kept.
    std::variant<std::string, std::vector<VdfNode>> value;
};

// Objects nest at most this many levels below the top level; a deeper object is dropped with its key.
inline constexpr int vdf_max_depth = 64;

// What the nodes of one text may take in memory, charged for each node before it is kept: three node slots (the
// node, in a list that grows by doubling and holds its old room while it fills the new) and the room of its key and
// text. Steam's own files take some 10 bytes of that a byte of text (a key and its number on a line of their own);
// a text of nothing but empty keys and objects, "\"\"{}" over and over, some 58, so it is refused before it builds
// much. The ceiling holds the largest library list the search reads with room to spare.
inline constexpr std::uint64_t vdf_memory_ratio = 48;
inline constexpr std::uint64_t vdf_memory_floor = 64 * 1024;
inline constexpr std::uint64_t vdf_memory_ceiling = std::uint64_t{64} << 20;

// The top-level nodes of a UTF-8 text; fails, keeping nothing, when they would take more than its budget:
// "a KeyValues text's nodes take more than <n> bytes in memory".
base::Result<std::vector<VdfNode>, base::BudgetExceeded> parse_vdf(std::string_view text);
// The heap parse_vdf takes: its budget, and the one token it reads ahead of what it keeps (no longer than the text).
inline constexpr std::uint64_t vdf_heap_ratio = vdf_memory_ratio + 1;
inline constexpr std::uint64_t vdf_heap_floor = vdf_memory_floor;

// The first node of `nodes` whose key equals `key` without regard to ASCII case, or null.
const VdfNode* find_vdf_node(const std::vector<VdfNode>& nodes, std::string_view key);

} // namespace assets
