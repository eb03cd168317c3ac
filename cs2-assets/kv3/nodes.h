#pragma once
// Reading KV3 values out of a prepared block: the bounded cursor and fixed-offset reads used for headers and
// trailers, the lanes that hold the fixed-width payloads of the "3VK" forms, the node types, and the legacy in-line
// value reader. Every read is bounded; the value budget and the nesting cap bound the work of one block, and the
// memory limit what its values take.
#include "cs2-assets/asset_error.h"
#include "cs2-assets/kv3/value.h"

#include "base/memory_budget.h"
#include "base/result.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace assets::kv3 {

// Containers nest at most this deep, counting the root.
inline constexpr int max_depth = 128;
// What the values read from one block may take in memory: each value's place in its array or object (where a
// number keeps its payload), the strings table and its texts, and the blobs, each charged before it is made. A value
// costs 32 bytes or more whatever few bytes of the block made it; real blocks take some 7 bytes of values for each
// byte they decode to, so this is a block of some 28 MB, more than the largest real ones (a world node of 20 MB and 3
// million values), and with the largest decoded block one read stays under 1 GiB beside what its process holds.
inline constexpr std::uint64_t max_value_bytes = std::uint64_t{192} << 20;
// What the heap takes beyond the payload for each list, text and blob made for a block: its own headers, the shared
// owner's counts, and for a text its entry in the index of texts already seen.
inline constexpr std::uint64_t list_overhead = 16;
inline constexpr std::uint64_t text_overhead = 128;
inline constexpr std::uint64_t blob_overhead = 64;

// What is left for the rest of one block: values to read, and the memory they may still take of the room they
// were given (`max_value_bytes`, or less where the caller holds more beside the read). With `shared`, every charge
// is also taken from that budget, which readers on other threads share: the values are held there for as long as
// its owner keeps them, and the owner gives them back.
struct Budget {
    std::uint64_t values = 0;
    std::uint64_t bytes = max_value_bytes;
    std::uint64_t room = max_value_bytes;
    base::MemoryBudget* shared = nullptr;
};

// Takes `bytes` of memory from the budget; fails with "KV3 values take more than <room> bytes in memory" when less
// is left, or with the shared budget's text when that one refuses, taking nothing.
base::Result<void, AssetError> charge(Budget& budget, std::uint64_t bytes);

// Room for a list's `count` entries, their memory charged before it is reserved: reserved whole, the list never
// grows past what was charged. An empty list takes nothing.
template <typename List>
base::Result<void, AssetError> make_room(Budget& budget, List& list, std::uint64_t count)
{
    if (count == 0)
        return {};
    TRY(charge(budget, count * sizeof(typename List::value_type) + list_overhead));
    list.reserve(static_cast<std::size_t>(count));
    return {};
}

// Bounded reads from a byte slice; a failed read does not move.
class Cursor {
public:
    explicit Cursor(std::span<const std::uint8_t> bytes, std::size_t position = 0) : bytes_(bytes), position_(position) {}

    base::Result<std::uint8_t, AssetError> read_u8();
    base::Result<std::uint16_t, AssetError> read_u16();
    base::Result<std::uint32_t, AssetError> read_u32();
    base::Result<std::int32_t, AssetError> read_i32();
    base::Result<std::uint64_t, AssetError> read_u64();
    // A signed 32-bit size; a negative one fails with "negative KV3 size".
    base::Result<std::int32_t, AssetError> read_size();
    base::Result<std::span<const std::uint8_t>, AssetError> take(std::size_t count);
    // Fails as a read of `count` bytes would, without moving.
    base::Result<void, AssetError> need(std::size_t count) const;

    std::size_t position() const { return position_; }
    std::size_t remaining() const { return bytes_.size() - position_; }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t position_;
};

// Fixed-offset reads; a number not wholly inside the buffer fails with "KV3 read".
base::Result<std::uint32_t, AssetError> read_u32_at(std::span<const std::uint8_t> buffer, std::uint64_t offset);
base::Result<std::uint16_t, AssetError> read_u16_at(std::span<const std::uint8_t> buffer, std::uint64_t offset);

// The values of one width, taken one after another from [position, end) of one buffer.
struct Lane {
    std::uint64_t position = 0;
    std::uint64_t end = 0;
};

struct LaneSet {
    std::array<Lane, 4> lanes; // widths 1, 2, 4 and 8
    Lane& of_width(int width);
};

enum class LaneChoice : std::uint8_t { Main, Auxiliary };

// The reading state of one "3VK" block.
struct Reader {
    std::vector<Text> strings;
    std::vector<Bytes> blobs;
    std::size_t next_blob = 0;
    std::vector<std::uint8_t> first;
    std::vector<std::uint8_t> second; // version 5 only
    LaneSet main;
    LaneSet auxiliary;
    std::uint64_t types_position = 0;
    std::uint64_t types_end = 0;
    std::uint64_t object_counts_position = 0; // version 5 only, in the second buffer
    std::uint64_t object_counts_end = 0;
    Budget budget;
    int version = 1;
    int depth = 0;

    // Version 5 keeps the main lanes, the types and the object counts in its second buffer.
    std::span<const std::uint8_t> main_buffer() const { return version == 5 ? second : first; }
    std::span<const std::uint8_t> types_buffer() const { return main_buffer(); }
};

struct NodeType {
    std::uint8_t type = 0;
    std::uint8_t flags = 0;
};

base::Result<NodeType, AssetError> read_type(Reader& reader);
// One value: charges the value budget, guards the nesting depth, then reads the payload from the main lanes. The
// memory of an array's or object's members is charged before its list is made.
base::Result<Value, AssetError> read_value(Reader& reader, std::uint8_t type);
base::Result<Value, AssetError> read_node(Reader& reader, std::uint8_t type, LaneChoice lanes);
base::Result<std::span<const std::uint8_t>, AssetError> take_lane_run(Reader& reader, LaneChoice lanes, int width,
                                                                      std::uint64_t count);
base::Result<std::int32_t, AssetError> read_lane_count(Reader& reader);

// A node type of the legacy in-line form: its low 7 bits; with `flag_bytes`, a type byte with bit 7 set is followed
// by a flag byte, which is dropped.
base::Result<std::uint8_t, AssetError> read_legacy_type(Cursor& body, bool flag_bytes);
// One value of the legacy in-line form, read from the body cursor, charged to the budget as read_value() is.
base::Result<Value, AssetError> read_legacy_value(Cursor& body, const std::vector<Text>& strings, std::uint8_t type,
                                                  int depth, Budget& budget, bool flag_bytes);

} // namespace assets::kv3
