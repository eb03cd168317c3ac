#pragma once
// The flattened serializers of the demo's send tables: for every networked class the tree of its fields, each with
// the decoder its type and encoding ask for, and the lookup of a dotted property name to a field path.
#include "cs2-demo/parser/field_path.h"
#include "cs2-demo/parser/messages.h"
#include "cs2-demo/parser/value.h"
#include "cs2-demo/wire/bit_reader.h"

#include "base/memory_budget.h"
#include "base/result.h"

#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace cs2_demo::parser {

// What a kept record costs beyond its size, for the charges of the read's budget: the allocator's own bytes in each
// block it hands out, and what a hash map's element takes beside its key and value (its node's link, the node's
// block and its bucket).
inline constexpr std::uint64_t block_bytes = 16;
inline constexpr std::uint64_t map_node_bytes = 2 * sizeof(void*) + block_bytes;

struct QuantizedFloat {
    float low = 0;
    float high = 1;
    float dec_mul = 0;
    unsigned bits = 0;
    std::uint32_t flags = 0;

    float decode(wire::BitReader& r) const
    {
        if ((flags & 1) && r.read_bit())
            return low;
        if ((flags & 2) && r.read_bit())
            return high;
        if ((flags & 4) && r.read_bit())
            return 0.0f;
        return low + (high - low) * static_cast<float>(r.read_bits(bits)) * dec_mul;
    }
    // The same from the low bits of `word` (34 at most), and in `used` the bits it takes.
    float decode(std::uint64_t word, unsigned& used) const
    {
        used = 0;
        if (flags & 1) {
            if ((word >> used++) & 1)
                return low;
        }
        if (flags & 2) {
            if ((word >> used++) & 1)
                return high;
        }
        if (flags & 4) {
            if ((word >> used++) & 1)
                return 0.0f;
        }
        const auto value = static_cast<std::uint32_t>((word >> used) & ((std::uint64_t(1) << bits) - 1));
        used += bits;
        return low + (high - low) * static_cast<float>(value) * dec_mul;
    }
};

struct Decoder {
    enum class Kind : std::uint8_t {
        boolean,
        signed32,
        signed64,
        unsigned32,
        unsigned64,
        fixed64,
        float_noscale,
        float_coord,
        float_simtime,
        float_quantized,
        vector_normal,
        angle_bits, // each component an angle of `bits` bits
        angle_coord, // each component a coordinate behind a presence bit
        angle_pitch_yaw,
        angle_precise,
        text,
        blob, // a length in bytes and the bytes
        polymorphic, // a pointer that may hold one of several serializers
    };
    Kind kind = Kind::unsigned32;
    Kind component = Kind::float_noscale; // of a vector: how each component decodes
    unsigned components = 1; // 1 for scalars; 2, 3 or 4 for vectors and angles
    unsigned bits = 0;
    QuantizedFloat quantized;

    // Decodes one value into `v`, which it overwrites whole: an entity's slot, without a value built and moved for
    // each field. The reader overflows on damaged data. Inline for the kinds most fields have, always (left to the
    // compiler, a case more makes it a call, and the update loop a fifth slower); the others in `decode_other`.
    [[gnu::always_inline]] void decode_into(wire::BitReader& r, Value& v) const
    {
        switch (kind) {
        case Kind::unsigned32:
            renew(v, Value::Kind::u32);
            v.unsigned_integer = r.read_varuint32();
            return;
        case Kind::signed32:
            renew(v, Value::Kind::i32);
            v.integer = r.read_varint32();
            return;
        case Kind::boolean:
            // Cleared whole: a pointer's value of the same kind holds a serializer's number beside its flag.
            clear(v);
            v.kind = Value::Kind::boolean;
            v.boolean = r.read_bit();
            return;
        // A player's position and times are single floats of these kinds.
        case Kind::float_noscale:
            if (components != 1)
                break;
            renew(v, Value::Kind::f32);
            v.floats[0] = r.read_float();
            return;
        case Kind::float_simtime:
            if (components != 1)
                break;
            renew(v, Value::Kind::f32);
            v.floats[0] = static_cast<float>(r.read_varuint32()) * (1.0f / 64.0f);
            return;
        case Kind::float_quantized:
            if (components != 1)
                break;
            renew(v, Value::Kind::f32);
            v.floats[0] = quantized.decode(r);
            return;
        // A player's eye angles, on every tick. The three presence bits are read at once: a reader that runs out
        // of bits among them fails the update, whatever the angles then hold.
        case Kind::angle_precise: {
            clear(v);
            v.kind = Value::Kind::vec3;
            if (r.bits_left() >= 64) {
                // The presence bits and the angles they announce, 63 bits at most: one load holds 57 of them, all
                // but the last of three components, which the game leaves out most often (the roll).
                const auto word = (r.peek_word() & 7) == 7 ? r.peek_bits64() : r.peek_word();
                unsigned used = 3;
                for (unsigned i = 0; i < 3; ++i) {
                    if (word & (1u << i)) {
                        const auto angle = static_cast<std::uint32_t>((word >> used) & 0xFFFFF);
                        v.floats[i] = wire::BitReader::angle_of(angle, 20) - 180.0f;
                        used += 20;
                    }
                }
                r.skip_bits(used);
                return;
            }
            const auto present = r.read_bits(3);
            for (unsigned i = 0; i < 3; ++i)
                if (present & (1u << i))
                    v.floats[i] = r.read_angle(20) - 180.0f;
            return;
        }
        default:
            break;
        }
        decode_other(r, v);
    }
    void decode_other(wire::BitReader& r, Value& v) const;

    // The most bits one value takes where decode_as reads it, 0 for the kinds it leaves to decode_into: texts,
    // blobs, 64-bit numbers, pointers, coordinates, normals, angles of some bits and vectors of several floats.
    unsigned word_bits() const;
    // Decodes one value as decode_into does, from the bits of `data` at `position` where at least word_bits() + 64
    // lie from there, and gives the position after it: for a run of fields whose room its caller checked once, so
    // that the position stays in hand and no value checks the data's end. Inline for every kind it reads, always.
    // `as` is the decoder's kind, which the caller holds beside the decoder: the choice of the case then waits for
    // no load through the decoder, which only the kinds with parameters read.
    // `kind_held` says that `v` holds the kind already, as the caller knows: it is not looked at.
    [[gnu::always_inline]] std::size_t decode_as(Kind as, const std::uint8_t* data, std::size_t position,
                                                 Value& v, bool kind_held = false) const
    {
        const auto renew = [kind_held](Value& value, Value::Kind kind) {
            if (!kind_held)
                Decoder::renew(value, kind);
        };
        // At least 57 bits: every kind but the angles of three components takes fewer.
        const auto word = wire::BitReader::word_at(data, position);
        unsigned used = 0;
        // The kinds of a player's position first, each behind a branch of its own: a jump through the table of
        // cases is one branch for all of them.
        if (as == Kind::unsigned32) {
            renew(v, Value::Kind::u32);
            v.unsigned_integer = wire::BitReader::varuint32_of(word, used);
            return position + used;
        }
        if (as == Kind::float_noscale) {
            renew(v, Value::Kind::f32);
            v.floats[0] = std::bit_cast<float>(static_cast<std::uint32_t>(word));
            return position + 32;
        }
        if (as == Kind::float_quantized) {
            renew(v, Value::Kind::f32);
            v.floats[0] = quantized.decode(word, used);
            return position + used;
        }
        switch (as) {
        case Kind::unsigned32:
            renew(v, Value::Kind::u32);
            v.unsigned_integer = wire::BitReader::varuint32_of(word, used);
            return position + used;
        case Kind::signed32:
            renew(v, Value::Kind::i32);
            v.integer = wire::BitReader::zigzag(wire::BitReader::varuint32_of(word, used));
            return position + used;
        case Kind::boolean:
            clear(v);
            v.kind = Value::Kind::boolean;
            v.boolean = word & 1;
            return position + 1;
        case Kind::float_noscale:
            renew(v, Value::Kind::f32);
            v.floats[0] = std::bit_cast<float>(static_cast<std::uint32_t>(word));
            return position + 32;
        case Kind::float_simtime:
            renew(v, Value::Kind::f32);
            v.floats[0] = static_cast<float>(wire::BitReader::varuint32_of(word, used)) * (1.0f / 64.0f);
            return position + used;
        case Kind::float_quantized:
            renew(v, Value::Kind::f32);
            v.floats[0] = quantized.decode(word, used);
            return position + used;
        case Kind::angle_precise: {
            // Every component is written, 0 where its bit says it is not sent: a value that holds the kind
            // already takes no clearing. The three by hand, not in a loop: an eye angle on every tick of a player.
            // The presence bits and the first two components lie in the word (43 bits at most); the third, which
            // the game leaves out most often (the roll), is loaded where it begins.
            renew(v, Value::Kind::vec3);
            const auto angle = [](std::uint64_t bits) {
                return wire::BitReader::angle_of(static_cast<std::uint32_t>(bits & 0xFFFFF), 20) - 180.0f;
            };
            used = 3;
            v.floats[0] = (word & 1) ? angle(word >> used) : 0.0f;
            used += (word & 1) ? 20 : 0;
            v.floats[1] = (word & 2) ? angle(word >> used) : 0.0f;
            used += (word & 2) ? 20 : 0;
            v.floats[2] = 0.0f;
            if (word & 4) {
                v.floats[2] = angle(wire::BitReader::word_at(data, position + used));
                used += 20;
            }
            return position + used;
        }
        default:
            return position;
        }
    }

    // As a new value: the fields a kind does not write stay zero, the text's buffer is kept for the next one.
    // The text first: a store into its buffer may alias anything, so the value's own fields are stored after it,
    // and the kind stored here is dropped where the caller stores its own at once.
    static void clear(Value& v)
    {
        v.text.clear();
        v.kind = Value::Kind::none;
        v.boolean = false;
        v.floats = {}; // the integers' bits too
    }
    // The same for a kind whose decoder writes all of its members: a value that holds the kind already was cleared
    // when it took it, and nothing but its kind's members was written since. Most slots take the same kind on every
    // update.
    static void renew(Value& v, Value::Kind kind)
    {
        if (v.kind == kind)
            return;
        clear(v);
        v.kind = kind;
    }
};

// Makes `ops` those that read the values of `steps` from words (Decoder::decode_as), in their order, with the runs of
// one code marked, the last ones in codes of their own (ValueOp::last_of) and an op of the code `end` after them, and
// gives the most bits they take: 0, and no ops, when some decoder does not read so. Some runs followed by runs of
// certain others are read by one op with them (ValueOp::Code::position, time_number, time_number_angles). The list's
// room is kept from
// one class's last paths to the next.
std::size_t value_ops(const std::vector<FieldStep>& steps, std::vector<ValueOp>& ops);
// Reads the values of the ops up to their end into the slot table `values` from the bits of `data` at `position`,
// where the ops' most bits and 64 more may be loaded, as each op's decode_as does, and gives the position after them.
// `kinds_held` says that every slot of the ops holds the kind its op writes already (the same ops read into it
// before, and only values of the same decoders since): the kinds are not looked at. A function of its own: inside
// the loop over the updates the registers run short, and the position, the data and the values went to the stack
// between two values.
[[gnu::noinline]] std::size_t read_value_ops(const ValueOp* op, const std::uint8_t* data, std::size_t position,
                                             Value* values, bool kinds_held);

namespace detail {

// A run of numbers holds at most as many as the bytes whole in one load.
constexpr unsigned max_number_run = 7;

// The high bits of the first `count` bytes of a word (count up to max_number_run).
constexpr std::array<std::uint64_t, max_number_run + 1> high_bits = [] {
    std::array<std::uint64_t, max_number_run + 1> masks {};
    for (unsigned count = 1; count <= max_number_run; ++count)
        masks[count] = masks[count - 1] | (std::uint64_t(0x80) << (8 * (count - 1)));
    return masks;
}();

// Does `put(i)` for i of 0 up to the sequence's length, in that order, each as code of its own: the ops of a run
// without a loop over them.
template <typename Put, unsigned... i>
[[gnu::always_inline]] inline void in_turn(const Put& put, std::integer_sequence<unsigned, i...>)
{
    (put(i), ...);
}

// A run of `count` numbers of one byte each, most of a run's: their bytes' high bits all clear in the word loaded at
// the first, each number the low seven bits of its byte (as varuint32_of reads it); then steps `at` and `position`
// over them. Else nothing is read, and the run's numbers are read one by one.
template <bool kinds_held, bool zigzag, unsigned count>
[[gnu::always_inline]] inline bool small_numbers(const ValueOp*& at, const std::uint8_t* data, std::size_t& position,
                                                 unsigned char* values)
{
    static_assert(count >= 2 && count <= max_number_run);
    const auto word = wire::BitReader::word_at(data, position);
    if (word & high_bits[count])
        return false;
    position += 8 * count;
    const auto* run = at;
    in_turn([run, values, word](unsigned i) {
        auto& v = *reinterpret_cast<Value*>(values + run[i].value_offset);
        if (!kinds_held)
            Decoder::renew(v, zigzag ? Value::Kind::i32 : Value::Kind::u32);
        // Seven bits whole in the word: stored without a narrowing to 32 bits and the widening back.
        const auto number = (word >> (8 * i)) & 0x7F;
        if (zigzag)
            v.integer = wire::BitReader::zigzag(static_cast<std::uint32_t>(number));
        else
            v.unsigned_integer = number;
    }, std::make_integer_sequence<unsigned, count> {});
    at += count;
    return true;
}

// A run of `count` plain floats, 32 bits each: every float of the run begins at the bit of its byte that the first
// begins at, four bytes after the one before, and is the low bits of the word loaded from there (as decode_as reads
// it). Steps `at` and `position` over them.
template <bool kinds_held, unsigned count>
[[gnu::always_inline]] inline void plain_floats(const ValueOp*& at, const std::uint8_t* data, std::size_t& position,
                                                unsigned char* values)
{
    const auto* bytes = data + (position >> 3);
    const auto shift = static_cast<unsigned>(position & 7);
    position += std::size_t(32) * count;
    const auto* run = at;
    in_turn([run, values, bytes, shift](unsigned i) {
        auto& v = *reinterpret_cast<Value*>(values + run[i].value_offset);
        if (!kinds_held)
            Decoder::renew(v, Value::Kind::f32);
        std::uint64_t word = 0;
        std::memcpy(&word, bytes + 4 * i, 8);
        v.floats[0] = std::bit_cast<float>(static_cast<std::uint32_t>(word >> shift));
    }, std::make_integer_sequence<unsigned, count> {});
    at += count;
}

// The number of three bytes at the low bits of `word`, each byte's high bit left out.
[[gnu::always_inline]] inline std::uint32_t three_byte_ticks(std::uint64_t word)
{
    return static_cast<std::uint32_t>((word & 0x7F) | ((word >> 1) & 0x3F80) | ((word >> 2) & 0x1FC000));
}

// A simulation time's tick number of one to three bytes at the low bits of `word`, into `ticks` with the bits it
// takes in `used`: false for a longer one. The length by a branch on each byte's high bit, foreseen from one update
// to the next.
[[gnu::always_inline]] inline bool short_ticks(std::uint64_t word, std::uint32_t& ticks, unsigned& used)
{
    if (!(word & 0x80)) {
        ticks = static_cast<std::uint32_t>(word & 0x7F);
        used = 8;
    } else if (!(word & 0x8000)) {
        ticks = static_cast<std::uint32_t>((word & 0x7F) | ((word >> 1) & 0x3F80));
        used = 16;
    } else if (!(word & 0x800000)) {
        ticks = three_byte_ticks(word);
        used = 24;
    } else {
        return false;
    }
    return true;
}

// A player's eye angles on every tick: the pitch and the yaw without the roll, their places in the word known, looked
// at by one test of the three bits, read by the op at `op` and stepped over. Others are left to decode_as: false.
// `word` holds the bits from the position on, as word_at gives them.
template <bool kinds_held>
[[gnu::always_inline]] inline bool read_angles(const ValueOp*& op, std::uint64_t word, std::size_t& position,
                                               unsigned char* bytes)
{
    if ((word & 7) != 3)
        return false;
    auto& v = *reinterpret_cast<Value*>(bytes + op->value_offset);
    if (!kinds_held)
        Decoder::renew(v, Value::Kind::vec3);
    v.floats[0] = wire::BitReader::angle_of(static_cast<std::uint32_t>((word >> 3) & 0xFFFFF), 20) - 180.0f;
    v.floats[1] = wire::BitReader::angle_of(static_cast<std::uint32_t>((word >> 23) & 0xFFFFF), 20) - 180.0f;
    v.floats[2] = 0.0f;
    position += 43;
    ++op;
    return true;
}

// One op of the code `code` at `op`, as read_ops reads it, with `position` and `op` stepped past what it read: true
// where it read the op's whole run (with the run after it, for an op of two), as it does but for a run of numbers
// not all of one byte, of which it reads the first alone, and an op of two runs that reads the first alone.
template <bool kinds_held, ValueOp::Code code>
[[gnu::always_inline]] inline bool read_op(const ValueOp*& op, const std::uint8_t* data, std::size_t& position,
                                           unsigned char* bytes)
{
    using Code = ValueOp::Code;
    using Kind = Decoder::Kind;
    constexpr auto at = static_cast<unsigned>(code);
    const auto one = [&](Kind kind) {
        position = op->decoder->decode_as(kind, data, position, *reinterpret_cast<Value*>(bytes + op->value_offset),
                                          kinds_held);
        ++op;
    };
    if constexpr (code >= Code::numbers_2 && code <= Code::numbers_7) {
        if (small_numbers<kinds_held, false, at - static_cast<unsigned>(Code::numbers_2) + 2>(op, data, position,
                                                                                               bytes))
            return true;
        one(Kind::unsigned32);
        return false;
    } else if constexpr (code >= Code::signed_numbers_2 && code <= Code::signed_numbers_7) {
        if (small_numbers<kinds_held, true, at - static_cast<unsigned>(Code::signed_numbers_2) + 2>(op, data,
                                                                                                     position, bytes))
            return true;
        one(Kind::signed32);
        return false;
    } else if constexpr (code >= Code::floats_1 && code <= Code::floats_4) {
        plain_floats<kinds_held, at - static_cast<unsigned>(Code::floats_1) + 1>(op, data, position, bytes);
        return true;
    } else if constexpr (code == Code::floats) {
        // A longer run four at a time, then the rest as a short run of their length is read.
        unsigned count = op->run;
        for (; count > 4; count -= 4)
            plain_floats<kinds_held, 4>(op, data, position, bytes);
        switch (count) {
        case 1:
            plain_floats<kinds_held, 1>(op, data, position, bytes);
            break;
        case 2:
            plain_floats<kinds_held, 2>(op, data, position, bytes);
            break;
        case 3:
            plain_floats<kinds_held, 3>(op, data, position, bytes);
            break;
        default:
            plain_floats<kinds_held, 4>(op, data, position, bytes);
            break;
        }
        return true;
    } else if constexpr (code == Code::simtime) {
        // A time of every update of a pawn, its tick's number in one to three bytes through a whole match: read
        // here, where decode_as would call the reader of numbers, which the long loop over the updates does not take
        // in (the call parks the bits it used on the stack, and the next value waits for them). Longer ones as
        // decode_as reads them.
        const auto word = wire::BitReader::word_at(data, position);
        std::uint32_t ticks = 0;
        unsigned used = 0;
        if (!short_ticks(word, ticks, used)) {
            one(Kind::float_simtime);
            return true;
        }
        auto& v = *reinterpret_cast<Value*>(bytes + op->value_offset);
        if (!kinds_held)
            Decoder::renew(v, Value::Kind::f32);
        v.floats[0] = static_cast<float>(ticks) * (1.0f / 64.0f);
        position += used;
        ++op;
        return true;
    } else if constexpr (code == Code::position) {
        // A position's cells and offsets on every update of a moving pawn. Cells of one byte each leave the offsets
        // at the bit of their byte that the cells began at, three bytes on: both runs from one look at the position.
        // Else the cells one by one, and the offsets by their own op.
        const auto* at_bytes = data + (position >> 3);
        const auto shift = static_cast<unsigned>(position & 7);
        std::uint64_t word = 0;
        std::memcpy(&word, at_bytes, 8);
        word >>= shift;
        if (word & high_bits[3]) {
            one(Kind::unsigned32);
            return false;
        }
        const auto* run = op;
        in_turn([run, bytes, at_bytes, shift, word](unsigned i) {
            auto& cell = *reinterpret_cast<Value*>(bytes + run[i].value_offset);
            auto& offset = *reinterpret_cast<Value*>(bytes + run[i + 3].value_offset);
            if (!kinds_held) {
                Decoder::renew(cell, Value::Kind::u32);
                Decoder::renew(offset, Value::Kind::f32);
            }
            cell.unsigned_integer = (word >> (8 * i)) & 0x7F;
            std::uint64_t offset_bits = 0;
            std::memcpy(&offset_bits, at_bytes + 3 + 4 * i, 8);
            offset.floats[0] = std::bit_cast<float>(static_cast<std::uint32_t>(offset_bits >> shift));
        }, std::make_integer_sequence<unsigned, 3> {});
        position += 3 * 8 + 3 * 32;
        op += 6;
        return true;
    } else if constexpr (code == Code::time_number || code == Code::time_number_angles) {
        // A pawn's time and the number after it (its flags) from one word: the time's one to three bytes leave at
        // least 33 bits of it. Times of more bytes, and numbers of more than one, are read by the time's op and the
        // number's own. Eye angles after them begin at the bit of its byte that the time began at.
        const auto* at_bytes = data + (position >> 3);
        const auto shift = static_cast<unsigned>(position & 7);
        std::uint64_t word = 0;
        std::memcpy(&word, at_bytes, 8);
        word >>= shift;
        const auto time = [&](std::uint32_t ticks, unsigned used) {
            auto& v = *reinterpret_cast<Value*>(bytes + op->value_offset);
            if (!kinds_held)
                Decoder::renew(v, Value::Kind::f32);
            v.floats[0] = static_cast<float>(ticks) * (1.0f / 64.0f);
            position += used;
            ++op;
        };
        // The number of one byte at the low bits of `rest`, and the angles after it, `after` bytes on from the time
        // at the bit of their byte that it began at (0 where that is not known).
        const auto number = [&](std::uint64_t rest, unsigned after) {
            auto& v = *reinterpret_cast<Value*>(bytes + op->value_offset);
            if (!kinds_held)
                Decoder::renew(v, Value::Kind::u32);
            v.unsigned_integer = rest & 0x7F;
            position += 8;
            ++op;
            if constexpr (code == Code::time_number_angles) {
                std::uint64_t angles = 0;
                if (after != 0) {
                    std::memcpy(&angles, at_bytes + after, 8);
                    angles >>= shift;
                } else {
                    angles = wire::BitReader::word_at(data, position);
                }
                return read_angles<kinds_held>(op, angles, position, bytes);
            }
            return true;
        };
        // A time of three bytes and a number of one, a pawn's past the match's first minutes: one test for both.
        if ((word & 0x80808080) == 0x8080) {
            time(three_byte_ticks(word), 24);
            return number(word >> 24, 4);
        }
        std::uint32_t ticks = 0;
        unsigned used = 0;
        if (!short_ticks(word, ticks, used)) {
            one(Kind::float_simtime);
            return false;
        }
        time(ticks, used);
        const auto rest = word >> used;
        if (rest & 0x80)
            return false;
        return number(rest, 0);
    } else if constexpr (code == Code::angles) {
        if (!read_angles<kinds_held>(op, wire::BitReader::word_at(data, position), position, bytes))
            one(Kind::angle_precise);
        return true;
    } else {
        static_assert(code == Code::unsigned32 || code == Code::signed32 || code == Code::boolean
                      || code == Code::quantized);
        constexpr auto kind = code == Code::unsigned32 ? Kind::unsigned32
            : code == Code::signed32                   ? Kind::signed32
            : code == Code::boolean                    ? Kind::boolean
            : code == Code::simtime                    ? Kind::float_simtime
            : code == Code::quantized                  ? Kind::float_quantized
                                                       : Kind::angle_precise;
        one(kind);
        return true;
    }
}

// The loop of read_value_ops, inline where a caller reads one update after another.
template <bool kinds_held>
[[gnu::always_inline]] inline std::size_t read_ops(const ValueOp* op, const std::uint8_t* data, std::size_t position,
                                                   Value* values)
{
    using Code = ValueOp::Code;
    auto* bytes = reinterpret_cast<unsigned char*>(values);
    // Each value by its code's own decode_as, whose choice of case the constant kind makes at build time: the
    // decoder is read only by the kinds with parameters. One jump through the table of codes for each op: no count
    // of the ops is kept, and the list's last ops say so in their codes, which give the position once they have
    // read their values (an op of the code `end` after them is reached by no list that value_ops makes). A short
    // run's length is in its code: its ops are read without a look at it.
    // The codes as numbers, the list's last ones among them.
    constexpr auto number = [](Code code) { return static_cast<unsigned>(code); };
    for (;;) {
        switch (number(op->code)) {
        case number(Code::end):
            return position;
        case number(Code::floats):
            read_op<kinds_held, Code::floats>(op, data, position, bytes);
            continue;
        case number(ValueOp::last_of(Code::floats)):
            if (read_op<kinds_held, Code::floats>(op, data, position, bytes))
                return position;
            continue;
        case number(Code::floats_1):
            read_op<kinds_held, Code::floats_1>(op, data, position, bytes);
            continue;
        case number(ValueOp::last_of(Code::floats_1)):
            if (read_op<kinds_held, Code::floats_1>(op, data, position, bytes))
                return position;
            continue;
        case number(Code::floats_2):
            read_op<kinds_held, Code::floats_2>(op, data, position, bytes);
            continue;
        case number(ValueOp::last_of(Code::floats_2)):
            if (read_op<kinds_held, Code::floats_2>(op, data, position, bytes))
                return position;
            continue;
        case number(Code::floats_3):
            read_op<kinds_held, Code::floats_3>(op, data, position, bytes);
            continue;
        case number(ValueOp::last_of(Code::floats_3)):
            if (read_op<kinds_held, Code::floats_3>(op, data, position, bytes))
                return position;
            continue;
        case number(Code::floats_4):
            read_op<kinds_held, Code::floats_4>(op, data, position, bytes);
            continue;
        case number(ValueOp::last_of(Code::floats_4)):
            if (read_op<kinds_held, Code::floats_4>(op, data, position, bytes))
                return position;
            continue;
        case number(Code::unsigned32):
            read_op<kinds_held, Code::unsigned32>(op, data, position, bytes);
            continue;
        case number(ValueOp::last_of(Code::unsigned32)):
            if (read_op<kinds_held, Code::unsigned32>(op, data, position, bytes))
                return position;
            continue;
        case number(Code::numbers_2):
            read_op<kinds_held, Code::numbers_2>(op, data, position, bytes);
            continue;
        case number(ValueOp::last_of(Code::numbers_2)):
            if (read_op<kinds_held, Code::numbers_2>(op, data, position, bytes))
                return position;
            continue;
        case number(Code::numbers_3):
            read_op<kinds_held, Code::numbers_3>(op, data, position, bytes);
            continue;
        case number(ValueOp::last_of(Code::numbers_3)):
            if (read_op<kinds_held, Code::numbers_3>(op, data, position, bytes))
                return position;
            continue;
        case number(Code::numbers_4):
            read_op<kinds_held, Code::numbers_4>(op, data, position, bytes);
            continue;
        case number(ValueOp::last_of(Code::numbers_4)):
            if (read_op<kinds_held, Code::numbers_4>(op, data, position, bytes))
                return position;
            continue;
        case number(Code::numbers_5):
            read_op<kinds_held, Code::numbers_5>(op, data, position, bytes);
            continue;
        case number(ValueOp::last_of(Code::numbers_5)):
            if (read_op<kinds_held, Code::numbers_5>(op, data, position, bytes))
                return position;
            continue;
        case number(Code::numbers_6):
            read_op<kinds_held, Code::numbers_6>(op, data, position, bytes);
            continue;
        case number(ValueOp::last_of(Code::numbers_6)):
            if (read_op<kinds_held, Code::numbers_6>(op, data, position, bytes))
                return position;
            continue;
        case number(Code::numbers_7):
            read_op<kinds_held, Code::numbers_7>(op, data, position, bytes);
            continue;
        case number(ValueOp::last_of(Code::numbers_7)):
            if (read_op<kinds_held, Code::numbers_7>(op, data, position, bytes))
                return position;
            continue;
        case number(Code::signed32):
            read_op<kinds_held, Code::signed32>(op, data, position, bytes);
            continue;
        case number(ValueOp::last_of(Code::signed32)):
            if (read_op<kinds_held, Code::signed32>(op, data, position, bytes))
                return position;
            continue;
        case number(Code::signed_numbers_2):
            read_op<kinds_held, Code::signed_numbers_2>(op, data, position, bytes);
            continue;
        case number(ValueOp::last_of(Code::signed_numbers_2)):
            if (read_op<kinds_held, Code::signed_numbers_2>(op, data, position, bytes))
                return position;
            continue;
        case number(Code::signed_numbers_3):
            read_op<kinds_held, Code::signed_numbers_3>(op, data, position, bytes);
            continue;
        case number(ValueOp::last_of(Code::signed_numbers_3)):
            if (read_op<kinds_held, Code::signed_numbers_3>(op, data, position, bytes))
                return position;
            continue;
        case number(Code::signed_numbers_4):
            read_op<kinds_held, Code::signed_numbers_4>(op, data, position, bytes);
            continue;
        case number(ValueOp::last_of(Code::signed_numbers_4)):
            if (read_op<kinds_held, Code::signed_numbers_4>(op, data, position, bytes))
                return position;
            continue;
        case number(Code::signed_numbers_5):
            read_op<kinds_held, Code::signed_numbers_5>(op, data, position, bytes);
            continue;
        case number(ValueOp::last_of(Code::signed_numbers_5)):
            if (read_op<kinds_held, Code::signed_numbers_5>(op, data, position, bytes))
                return position;
            continue;
        case number(Code::signed_numbers_6):
            read_op<kinds_held, Code::signed_numbers_6>(op, data, position, bytes);
            continue;
        case number(ValueOp::last_of(Code::signed_numbers_6)):
            if (read_op<kinds_held, Code::signed_numbers_6>(op, data, position, bytes))
                return position;
            continue;
        case number(Code::signed_numbers_7):
            read_op<kinds_held, Code::signed_numbers_7>(op, data, position, bytes);
            continue;
        case number(ValueOp::last_of(Code::signed_numbers_7)):
            if (read_op<kinds_held, Code::signed_numbers_7>(op, data, position, bytes))
                return position;
            continue;
        case number(Code::boolean):
            read_op<kinds_held, Code::boolean>(op, data, position, bytes);
            continue;
        case number(ValueOp::last_of(Code::boolean)):
            if (read_op<kinds_held, Code::boolean>(op, data, position, bytes))
                return position;
            continue;
        case number(Code::simtime):
            read_op<kinds_held, Code::simtime>(op, data, position, bytes);
            continue;
        case number(ValueOp::last_of(Code::simtime)):
            if (read_op<kinds_held, Code::simtime>(op, data, position, bytes))
                return position;
            continue;
        case number(Code::quantized):
            read_op<kinds_held, Code::quantized>(op, data, position, bytes);
            continue;
        case number(ValueOp::last_of(Code::quantized)):
            if (read_op<kinds_held, Code::quantized>(op, data, position, bytes))
                return position;
            continue;
        case number(Code::angles):
            read_op<kinds_held, Code::angles>(op, data, position, bytes);
            continue;
        case number(ValueOp::last_of(Code::angles)):
            if (read_op<kinds_held, Code::angles>(op, data, position, bytes))
                return position;
            continue;
        case number(Code::position):
            read_op<kinds_held, Code::position>(op, data, position, bytes);
            continue;
        case number(ValueOp::last_of(Code::position)):
            if (read_op<kinds_held, Code::position>(op, data, position, bytes))
                return position;
            continue;
        case number(Code::time_number):
            read_op<kinds_held, Code::time_number>(op, data, position, bytes);
            continue;
        case number(ValueOp::last_of(Code::time_number)):
            if (read_op<kinds_held, Code::time_number>(op, data, position, bytes))
                return position;
            continue;
        case number(Code::time_number_angles):
            read_op<kinds_held, Code::time_number_angles>(op, data, position, bytes);
            continue;
        case number(ValueOp::last_of(Code::time_number_angles)):
            if (read_op<kinds_held, Code::time_number_angles>(op, data, position, bytes))
                return position;
            continue;
        }
        __builtin_unreachable();
    }
}

} // namespace detail

struct Serializer;

// Fields and serializers are made once for a demo's send tables and stay as they are: their names lie in their
// Serializers' one block of names, their lists in its one list of fields.
struct Field {
    enum class Model : std::uint8_t { simple, fixed_array, fixed_table, variable_array, variable_table };
    std::string_view name; // with its send node: "m_skeletonInstance.m_vecOrigin.m_cellX"
    Model model = Model::simple;
    Decoder decoder; // simple fields and array elements
    std::uint32_t array_length = 0; // fixed arrays
    const Serializer* serializer = nullptr; // tables
    std::int32_t serializer_name_sym = -1;
    std::int32_t serializer_version = 0;
    std::vector<const Serializer*> polymorphic; // the serializers a polymorphic pointer may hold
};

struct Serializer {
    std::string_view name;
    std::int32_t version = 0;
    std::span<const Field* const> fields;
};

// Which serializer each polymorphic pointer of an entity holds, as its last update said: 0 for the declared one, n
// for the n-th of the pointer's list.
class PointerChoices {
public:
    virtual std::uint32_t chosen(const FieldPath& pointer) const = 0;

protected:
    ~PointerChoices() = default;
};

// What a field path names: the decoder of its value.
struct ResolvedPath {
    const Decoder* decoder = nullptr;
};

class Serializers {
public:
    // Builds the serializers of one send-tables message; fails with a text when it is inconsistent. What they keep
    // (every field and serializer with its names, and the maps of their names) is charged to `held` before it is
    // made, which holds it for as long as they live; past its budget the build fails with the budget's text.
    static base::Result<std::unique_ptr<Serializers>, std::string> build(const FlattenedSerializer& message,
                                                                         base::BudgetCharge& held);

    const Serializer* find(std::string_view name) const;
    // The decoder for a path below `root`, or none when the path leaves the tree. Below a polymorphic pointer the path
    // continues in the serializer that `choices` says the pointer holds.
    // `chose` is set when an entity's pointer choice led the way, else left as it is.
    const Decoder* resolve(const Serializer& root, const FieldPath& path, const PointerChoices& choices,
                           bool* chose = nullptr) const;
    // The field path of a dotted name below `root` (tables and send nodes joined by "."), or none.
    std::optional<FieldPath> lookup(const Serializer& root, std::string_view dotted) const;
    // The fixed array length of the field a path names (0 when not a fixed array).
    const Field* field_at(const Serializer& root, const FieldPath& path) const;

private:
    // Each made at its size before any is added: fields and serializers point at each other.
    std::vector<Field> fields_;
    std::vector<Serializer> serializers_;
    std::vector<const Field*> field_lists_; // every serializer's list, one after another
    std::string names_; // every field's and serializer's name, one after another
    std::unordered_map<std::string_view, const Serializer*> by_name_;
    Decoder boolean_;
    Decoder polymorphic_;
    Decoder length_;
};

} // namespace cs2_demo::parser
