#pragma once
// Field paths: the list of indices that names one property inside an entity's serializer tree, and the Huffman-coded
// operations that step from one path to the next in an entity update.
#include "cs2-demo/wire/bit_reader.h"

#include "base/memory_budget.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace cs2_demo::parser {

struct Decoder;

inline constexpr std::size_t max_path_depth = 7;

struct FieldPath {
    std::array<std::int32_t, max_path_depth> index {};
    std::uint8_t size = 0;

    bool operator==(const FieldPath& other) const
    {
        if (size != other.size)
            return false;
        for (std::size_t i = 0; i < size; ++i)
            if (index[i] != other.index[i])
                return false;
        return true;
    }
};

struct FieldPathHash {
    std::size_t operator()(const FieldPath& path) const
    {
        std::uint64_t h = path.size;
        for (std::size_t i = 0; i < path.size; ++i)
            h = (h ^ static_cast<std::uint32_t>(path.index[i])) * 0x100000001B3ull;
        return static_cast<std::size_t>(h ^ (h >> 29));
    }
};

// One field of an update: where its value goes and what decodes it, when the class's slot tree knew the path with
// its decoder already; else a null decoder, and the path is the next of the update's paths not known.
struct FieldStep {
    const Decoder* decoder = nullptr;
    std::int32_t slot = -1; // none
};

// One value of a repeated update read from a word (Decoder::decode_as): the decoder, its kind by a code of its own,
// and the slot as the offset of its value, which takes no multiplication. The first op of a run of plain floats or of
// numbers says how many ops the run holds, in its code where the run is short (numbers of two to seven, floats of one
// to four) and read without a look at the count. Plain floats take 32 bits each: every float of the run begins at the
// same bit of its byte, and the run is read without a loop over its ops, a load for each float without the position
// worked out again. Numbers of one byte each, most numbers of a run, are read from the one word loaded at the first;
// the others of the run keep the plain code of their kind, by which they are read one by one where the run's numbers
// are not all of one byte. The list ends in an op of the code `end`, which reads nothing.
struct ValueOp {
    enum class Code : std::uint8_t {
        floats, // a run of more than four
        floats_1,
        floats_2,
        floats_3,
        floats_4,
        unsigned32,
        numbers_2,
        numbers_3,
        numbers_4,
        numbers_5,
        numbers_6,
        numbers_7,
        signed32,
        signed_numbers_2,
        signed_numbers_3,
        signed_numbers_4,
        signed_numbers_5,
        signed_numbers_6,
        signed_numbers_7,
        boolean,
        simtime,
        quantized,
        angles,
        // Runs in one op, where the first is followed by the others: a position's three cells, numbers, and its
        // three offsets, plain floats; a simulation time and a number alone, and those with eye angles after them.
        // The ops after the first keep their own code, for a first that is not read whole.
        position,
        time_number,
        time_number_angles,
        end
    };
    // The code of an op that ends its list: read as `code`, after which the list's values are all read (after the
    // whole run, where `code` begins one; a run of numbers read one by one goes on to the ops after its first).
    static constexpr Code last_of(Code code)
    {
        return static_cast<Code>(static_cast<unsigned>(code) + static_cast<unsigned>(Code::end) + 1);
    }
    const Decoder* decoder = nullptr;
    std::uint32_t value_offset = 0; // the slot's value, in bytes from the first
    Code code = Code::unsigned32;
    std::uint8_t run = 1; // at the first op of a run: the ops of the run, itself among them
};

// Where each field path of one class's entities keeps its value: a slot index, numbered in the order the paths are
// first set, found by walking a tree of the path's indices. Every entity of the class shares the numbering, so an
// update writes its value straight into the entity's slot table. Beside the slot the walk finds the path's decoder,
// once an update has resolved it in the class's serializer, so later updates need no walk of the serializers.
class SlotLayout {
public:
    static constexpr std::int32_t none = -1;

    struct Entry {
        std::int32_t slot = none;
        // Kept only where the serializer alone decides it: below a polymorphic pointer each entity's choice does.
        const Decoder* decoder = nullptr;
    };

    // The slot of `path`, or `none` when no entity of the class has set it yet.
    std::int32_t find(const FieldPath& path) const
    {
        const auto* entry = lookup(path);
        return entry ? entry->slot : none;
    }
    // The entry of `path`, or null when no entity of the class has set it yet.
    const Entry* lookup(const FieldPath& path) const
    {
        std::int32_t node = 0;
        for (std::size_t i = 0; i < path.size; ++i) {
            auto index = path.index[i];
            if (index < 0 || index >= dense_limit)
                return far(path);
            const auto& children = nodes_[static_cast<std::size_t>(node)].children;
            if (static_cast<std::size_t>(index) >= children.size())
                return nullptr;
            node = children[static_cast<std::size_t>(index)];
            if (node == 0)
                return nullptr;
        }
        return &nodes_[static_cast<std::size_t>(node)].entry;
    }
    // The node of `path` in the tree of indices: `none` when no path below it was set yet, `far_node` when its
    // paths do not live in the tree.
    static constexpr std::int32_t far_node = -2;
    std::int32_t node_of(const FieldPath& path) const;
    // The slot of the path one index longer than the node's, or `none`; the index lies below `dense_limit`.
    std::int32_t child_slot(std::int32_t node, std::int32_t index) const
    {
        const auto& children = nodes_[static_cast<std::size_t>(node)].children;
        if (index < 0 || static_cast<std::size_t>(index) >= children.size())
            return none;
        auto child = children[static_cast<std::size_t>(index)];
        return child == 0 ? none : nodes_[static_cast<std::size_t>(child)].entry.slot;
    }
    // The node one index below `node`, or `none` (also for an index the tree does not hold).
    std::int32_t child(std::int32_t node, std::int32_t index) const
    {
        if (index < 0 || index >= dense_limit)
            return none;
        const auto& children = nodes_[static_cast<std::size_t>(node)].children;
        if (static_cast<std::size_t>(index) >= children.size())
            return none;
        auto next = children[static_cast<std::size_t>(index)];
        return next == 0 ? none : next;
    }
    const Entry& entry_at(std::int32_t node) const { return nodes_[static_cast<std::size_t>(node)].entry; }
    // The slot of `path`, numbered anew when the path is new.
    std::int32_t slot(const FieldPath& path) { return add(path).slot; }
    // The entry of `path` with its slot, numbered anew when the path is new. Valid until the next `add`.
    Entry& add(const FieldPath& path);
    std::int32_t size() const { return count_; }
    // The room the tree took beyond its root as paths were added (its nodes, their children tables and the far
    // paths), and the most the next `add` may take: what a read charges to its budget for the class.
    std::uint64_t bytes() const { return bytes_; }
    std::uint64_t most_add_bytes() const;

    // The field paths of the class's last update whose fields the tree all knew: their bits and what they made.
    // Entries, once known, keep their slot and decoder, so the same bits make the same steps again.
    struct LastPaths {
        std::vector<std::uint64_t> bits;
        std::size_t bit_count = 0;
        // The masks of the bits of the first two words, for the match of paths of one or two words.
        std::array<std::uint64_t, 2> masks {};
        // Makes the paths the `count` bits of `reader` from `from` on.
        void keep(const wire::BitReader& reader, std::size_t from, std::size_t count)
        {
            bit_count = count;
            reader.copy_bits(from, count, bits);
            const auto mask = [](std::size_t n) { return (std::uint64_t(1) << std::min<std::size_t>(n, 56)) - 1; };
            masks = {mask(count), mask(count > 56 ? count - 56 : 0)};
            first_bits = {bits.empty() ? 0 : bits[0], bits.size() > 1 ? bits[1] : 0};
        }
        // Whether paths of one or two words (bit_count up to 112) lie at bit `position` of `data`, where a word may be
        // loaded from the position after them. The second word begins 56 bits on, seven bytes on at the same bit of
        // its byte.
        [[gnu::always_inline]] bool met_at(const std::uint8_t* data, std::size_t position) const
        {
            const auto* bytes = data + (position >> 3);
            const auto shift = static_cast<unsigned>(position & 7);
            const auto word = [bytes, shift](std::size_t byte) {
                std::uint64_t word_bits = 0;
                std::memcpy(&word_bits, bytes + byte, 8);
                return word_bits >> shift;
            };
            if ((word(0) ^ bits[0]) & masks[0])
                return false;
            return bit_count <= 56 || ((word(7) ^ bits[1]) & masks[1]) == 0;
        }
        // The same where a word may also be loaded from 56 bits on: both words looked at in one, the second of
        // paths of one word masked off whole.
        [[gnu::always_inline]] bool met_whole_at(const std::uint8_t* data, std::size_t position) const
        {
            const auto* bytes = data + (position >> 3);
            const auto shift = static_cast<unsigned>(position & 7);
            std::uint64_t first = 0;
            std::uint64_t second = 0;
            std::memcpy(&first, bytes, 8);
            std::memcpy(&second, bytes + 7, 8);
            return ((((first >> shift) ^ first_bits[0]) & masks[0]) | (((second >> shift) ^ first_bits[1]) & masks[1]))
                == 0;
        }
        // The first two words of `bits` (0 for a word not there), beside their masks.
        std::array<std::uint64_t, 2> first_bits {};
        // The paths as they lie behind a head of `head_bits` bits (8 to 56), in the two words of 56 bits loaded at
        // the head's start and 56 bits on, with the bits of `head_mask` clear in the head: one look at both, where
        // the head and the paths take 112 bits at most (else `fits` is false, and the words are no use).
        struct AfterHead {
            std::array<std::uint64_t, 2> bits {};
            std::array<std::uint64_t, 2> masks {};
            bool fits = false;
        };
        AfterHead after_head(unsigned head_bits, std::uint64_t head_mask) const
        {
            constexpr auto word = (std::uint64_t(1) << 56) - 1;
            const auto placed = [head_bits](const std::array<std::uint64_t, 2>& words) {
                return std::array<std::uint64_t, 2> {(words[0] << head_bits) & word,
                    ((words[0] >> (56 - head_bits)) | (words[1] << head_bits)) & word};
            };
            AfterHead after;
            after.fits = bit_count + head_bits <= 112;
            after.bits = placed(first_bits);
            after.masks = placed(masks);
            after.masks[0] |= head_mask;
            return after;
        }
        std::vector<FieldStep> steps;
        // What the steps write: their slots' bits as Entity::written() gives them, and the highest slot.
        std::uint64_t written = 0;
        std::int32_t top_slot = 0;
        // The most bits the steps' values take where each decoder reads its value from a word (Decoder::decode_as),
        // 0 when some decoder does not: worked out when the update is first repeated, as most are kept only until
        // the class's next update.
        static constexpr std::size_t bits_unknown = ~std::size_t(0);
        std::size_t word_bits = bits_unknown;
        // The steps again where word_bits is known and not 0, as the update loop reads them (read_value_ops).
        std::vector<ValueOp> value_ops;
        // With the ops: the paths behind the short heads of plain updates in entity messages without and with
        // visibility bits, as after_head gives them.
        std::array<AfterHead, 2> short_heads {};
        // Made anew with the ops, a number no other ops of the run had (Entity::kinds_stamp).
        std::uint64_t ops_stamp = 0;
        // The ops' stamp where the loop of repeated updates reads them (paths of one or two words, every value read
        // from a word, a class with its serializer), else `no_stamp`, which no entity holds: one look at an entity's
        // stamp then says all of it.
        static constexpr std::uint64_t no_stamp = ~std::uint64_t(0);
        std::uint64_t repeat_stamp = no_stamp;
        // The paths' bits and the most bits of their values, beside the repeat stamp, and at least the 56 bits on
        // from the paths' start where met_whole_at loads their second word.
        std::size_t repeat_bits = 0;
    };
    LastPaths last_paths;

    // Children by index; indices past `dense_limit` (long vectors) live in `far_`, so a damaged path cannot make a
    // node's table huge.
    static constexpr std::int32_t dense_limit = 4096;

private:
    struct Node {
        std::vector<std::int32_t> children; // node numbers, 0 for none (the root is never a child)
        Entry entry;
    };
    const Entry* far(const FieldPath& path) const;
    std::vector<Node> nodes_ = std::vector<Node>(1);
    std::unordered_map<FieldPath, Entry, FieldPathHash> far_;
    std::int32_t count_ = 0;
    std::uint64_t bytes_ = 0;
};

// Reads the field paths of one entity update up to its finishing operation; false when the stream is damaged (an
// index leaves its range, the path grows past its depth or the bits run out). Each path becomes a step in `out`,
// and those the tree does not know also go to `unknown`: `layout` is walked beside the paths as the operations
// change them (only the indices an operation changed are walked again), so that a known field needs neither its
// path kept nor a walk from the root.
// An update whose path bits are those of the class's last one all known is met by skip_last_paths first.
// The two lists keep their room from update to update: `room` is charged for it before either grows, and past it
// the read fails with the budget's text in `refused`.
bool read_field_steps(wire::BitReader& reader, SlotLayout& layout, std::vector<FieldStep>& out,
                      std::vector<FieldPath>& unknown, base::BudgetCharge& room, std::string& refused);

// Whether the next field paths are those of the class's last update whose fields the tree all knew: then steps
// over them, and `layout.last_paths.steps` are the update's steps (valid until the class's next read). Inline, as
// most updates of a long demo repeat their class's last paths.
[[gnu::always_inline]] inline bool skip_last_paths(wire::BitReader& reader, const SlotLayout& layout)
{
    const auto& last = layout.last_paths;
    const auto count = last.bit_count;
    if (count == 0)
        return false;
    // Paths of one or two kept words, most updates', with a word of the data after them: met word by word without
    // the walk over the kept words.
    if (count <= 112 && reader.bits_left() >= count + 64) {
        if (!last.met_at(reader.data(), reader.position()))
            return false;
        reader.skip_bits(count);
        return true;
    }
    if (!reader.next_bits_equal(last.bits, count))
        return false;
    reader.skip_bits(count);
    return true;
}

} // namespace cs2_demo::parser
