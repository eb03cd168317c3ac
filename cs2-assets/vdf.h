#pragma once
// Steam's KeyValues text files (the library list, app manifests) read into a tree of nodes. The reader never fails:
// malformed text gives whatever nodes could be read.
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

// The top-level nodes of a UTF-8 text.
std::vector<VdfNode> parse_vdf(std::string_view text);
// The heap parse_vdf takes: a node (its key, its value and its children's list) for each key with its text or its
// braces, which take four bytes or more, in lists that grow by doubling: "\"\"{}" over and over, the most, takes some
// 88 bytes for each byte, a library list some 11.
inline constexpr std::uint64_t vdf_heap_ratio = 128;
inline constexpr std::uint64_t vdf_heap_floor = 64 * 1024;

// The first node of `nodes` whose key equals `key` without regard to ASCII case, or null.
const VdfNode* find_vdf_node(const std::vector<VdfNode>& nodes, std::string_view key);

} // namespace assets
