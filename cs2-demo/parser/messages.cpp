/*
 * Fills plain records from Protocol Buffers bytes. Each decoder hands each_field a lambda that
 * picks fields by number and stores their values; a nested message is walked by a second
 * each_field over that field's bytes, and its failure is passed outward until the whole decode
 * fails. Records are filled in place without being cleared first, so an absent field keeps the
 * record's earlier value, and a failed decode leaves whatever was stored before the damage. String
 * table data, entity data and serializer symbols are views into the input, which must outlive
 * them. The class list and the serializer lists grow only through room_for_one, which charges a
 * shared budget.
 */
#include "cs2-demo/parser/messages.h"

#include "cs2-demo/wire/proto_reader.h"

#include <algorithm>

using cs2_demo::wire::ProtoField;
using cs2_demo::wire::ProtoReader;
using cs2_demo::wire::WireType;

namespace cs2_demo::parser {

namespace {

// Walks the fields of a message, giving each to `on_field`; false when the message or a field is malformed.
template <typename F>
bool each_field(std::span<const std::uint8_t> bytes, F&& on_field)
{
    ProtoReader reader(bytes);
    ProtoField field;
    // The loop ends both at the end of the bytes and at a damaged field, so the reader's failed
    // state has to be asked afterwards to tell the two apart.
    while (reader.next(field)) {
        if (!on_field(field))
            return false;
    }
    return !reader.failed();
}

// The bytes decide a field's wire type, not its number. Where these tests guard a store, a known
// number with another type is passed over like an unknown field and does not fail the message.
bool is_bytes(const ProtoField& f) { return f.type == WireType::bytes; }
bool is_varint(const ProtoField& f) { return f.type == WireType::varint; }
bool is_fixed32(const ProtoField& f) { return f.type == WireType::fixed32; }

// Repeated int32 values, packed or not.
bool add_int32s(const ProtoField& f, std::vector<std::int32_t>& out)
{
    // Unpacked form: each element comes as a field of its own, so one call adds one value and
    // repeated calls build up the list.
    if (is_varint(f)) {
        out.push_back(f.as_i32());
        return true;
    }
    // Unlike a single-valued field of the wrong type, which is skipped, a list element that is
    // neither a varint nor bytes fails the message.
    if (!is_bytes(f))
        return false;
    // Room for them at once: each ends in the one byte of theirs below 0x80 (a list of a serializer's fields holds
    // hundreds).
    out.reserve(out.size() + static_cast<std::size_t>(std::count_if(f.bytes.begin(), f.bytes.end(),
        [](std::uint8_t byte) { return byte < 0x80; })));
    // Packed form: varints back to back, with read_varint64 moving `at` past each. The bytes 05 AC
    // 02 hold two bytes below 0x80 and so two values, 5 and 300.
    std::size_t at = 0;
    while (at < f.bytes.size()) {
        std::uint64_t value = 0;
        if (!wire::read_varint64(f.bytes, at, value))
            return false;
        // A negative int32 is sent sign-extended to 64 bits, so the low 32 bits are kept and
        // reread as signed: -1 arrives as 64 set bits and comes out as -1 again.
        out.push_back(static_cast<std::int32_t>(static_cast<std::uint32_t>(value)));
    }
    return true;
}

// Room for one more record in `list`, charged first when the list must grow; false when the budget refuses.
template <typename T>
bool room_for_one(std::vector<T>& list, ListBudget& budget)
{
    if (list.size() < list.capacity())
        return true;
    // Capacity goes 0, 16, 32, 64 and so on; doubling keeps the number of moves and charges small
    // however long the list gets.
    const std::size_t room = std::max<std::size_t>(16, list.capacity() * 2);
    // Only the added slots are charged, since the present ones were paid for earlier: growing from
    // 16 to 32 charges 16 records. The refusal's text lets a caller tell a spent budget from
    // malformed bytes, as both make the decode return false.
    if (auto charged = budget.held.grow(base::bytes_for(room - list.capacity(), sizeof(T))); !charged) {
        budget.refused = charged.error().to_string();
        return false;
    }
    // Reserved here so that the push that follows finds its slot and does not reallocate outside
    // the budget.
    list.reserve(room);
    return true;
}

} // namespace

// A field sent twice leaves its last value. The two numbers are optionals, so one that was not
// sent stays distinct from a sent zero.
bool decode(std::span<const std::uint8_t> bytes, FileHeader& out)
{
    return each_field(bytes, [&](const ProtoField& f) {
        if (f.number == 2 && is_varint(f))
            out.network_protocol = f.as_i32();
        else if (f.number == 3 && is_bytes(f))
            out.server_name = f.as_string();
        else if (f.number == 5 && is_bytes(f))
            out.map_name = f.as_string();
        else if (f.number == 13 && is_varint(f))
            out.build_num = f.as_i32();
        return true;
    });
}

bool decode(std::span<const std::uint8_t> bytes, FileInfo& out)
{
    return each_field(bytes, [&](const ProtoField& f) {
        if (f.number == 1 && is_fixed32(f))
            out.playback_time = f.as_float();
        else if (f.number == 2 && is_varint(f))
            out.playback_ticks = f.as_i32();
        return true;
    });
}

bool decode(std::span<const std::uint8_t> bytes, ServerInfo& out)
{
    return each_field(bytes, [&](const ProtoField& f) {
        if (f.number == 11 && is_varint(f))
            out.max_classes = f.as_i32();
        else if (f.number == 13 && is_fixed32(f))
            out.tick_interval = f.as_float();
        return true;
    });
}

// `string_data` is kept as sent, a view into `bytes`; `data_compressed` is only recorded here, and
// nothing is unpacked.
bool decode(std::span<const std::uint8_t> bytes, CreateStringTable& out)
{
    return each_field(bytes, [&](const ProtoField& f) {
        switch (f.number) {
        case 1:
            if (is_bytes(f))
                out.name = f.as_string();
            break;
        case 2:
            out.num_entries = f.as_i32();
            break;
        case 3:
            out.user_data_fixed_size = f.as_bool();
            break;
        case 5:
            out.user_data_size_bits = f.as_i32();
            break;
        case 6:
            out.flags = f.as_i32();
            break;
        case 7:
            if (is_bytes(f))
                out.string_data = f.bytes;
            break;
        case 9:
            out.data_compressed = f.as_bool();
            break;
        case 10:
            out.using_varint_bitcounts = f.as_bool();
            break;
        default:
            break;
        }
        return true;
    });
}

bool decode(std::span<const std::uint8_t> bytes, UpdateStringTable& out)
{
    return each_field(bytes, [&](const ProtoField& f) {
        if (f.number == 1 && is_varint(f))
            out.table_id = f.as_i32();
        else if (f.number == 2 && is_varint(f))
            out.num_changed_entries = f.as_i32();
        else if (f.number == 3 && is_bytes(f))
            out.string_data = f.bytes;
        return true;
    });
}

// Runs after decode_entities_as_sent has declined the message. That one writes to `out` only on
// success, so this walk starts from the first byte with nothing half stored.
bool detail::decode_entities_walked(std::span<const std::uint8_t> bytes, PacketEntities& out)
{
    // Laid out otherwise: its fields of a one-byte key, numbers and bytes, are read here while eleven bytes lie
    // ahead (a key and the longest number), none of their bytes looked at against the end. The rest of the message,
    // from the first field of another sort on, goes the general way, which refuses what is damaged.
    const auto* data = bytes.data();
    const auto size = bytes.size();
    std::size_t at = 0;
    // The subtraction cannot wrap: `at` only moves to a position already shown to be within
    // `size`.
    while (size - at >= 11) {
        const unsigned key = data[at];
        const unsigned type = key & 7;
        // A key below 8 would mean field number 0, which is not valid, and one of 0x80 or more
        // goes on into a second byte, as for field 16 and up. Both are left to the general reader,
        // as are the fixed-width types.
        if (key < 8 || key >= 0x80 || (type != 0 && type != 2))
            break;
        // The number after the key: ten bytes at most, all of them ahead.
        std::uint64_t value = data[at + 1];
        std::size_t after = at + 2;
        // Longer numbers add seven bits a byte, lowest first. For AC 02 the first byte gives 0x2C,
        // which is 44, and the second adds 2 << 7, which is 256, making 300.
        if (value >= 0x80) {
            value &= 0x7F;
            // Starts with the high bit set so that the loop reads at least one more byte.
            std::uint64_t byte = 0x80;
            for (unsigned shift = 7; byte >= 0x80; shift += 7) {
                // Shifts 7 to 63 cover nine further bytes. Reaching 70 means the tenth still had
                // its high bit set, so the number is overlong and the test after the loop gives
                // the field up.
                if (shift == 70)
                    break;
                byte = data[after++];
                value |= (byte & 0x7F) << shift;
            }
            if (byte >= 0x80)
                break;
        }
        if (type == 2) {
            // Compared with what is left instead of adding to `after`, as a huge length could
            // overflow the sum. `after` is at most `at` + 11 here, hence within `size`.
            if (value > size - after)
                break;
            if (key == ((7 << 3) | 2))
                out.entity_data = bytes.subspan(after, static_cast<std::size_t>(value));
            after += static_cast<std::size_t>(value);
        } else if (key == (1 << 3)) {
            out.max_entries = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
        } else if (key == (2 << 3)) {
            out.updated_entries = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
        }
        // Moved only once the whole field has been taken. Every break above leaves `at` on the key
        // of the field in question, so the general reader sees that field from its start.
        at = after;
    }
    // Reached with nothing left over, which includes an empty message: that succeeds and leaves
    // `out` as it was.
    if (at == size)
        return true;
    // The numbers handled above are handled again because the last few bytes, or anything after an
    // unusual field, come this way. Field 16 is read only here, its key being the two bytes 80 01.
    return each_field(bytes.subspan(at), [&](const ProtoField& f) {
        if (f.number == 1 && is_varint(f))
            out.max_entries = f.as_i32();
        else if (f.number == 2 && is_varint(f))
            out.updated_entries = f.as_i32();
        else if (f.number == 7 && is_bytes(f))
            out.entity_data = f.bytes;
        else if (f.number == 16 && is_varint(f))
            out.has_pvs_vis_bits = f.as_u32();
        return true;
    });
}

// Each occurrence of field 1 is one class, appended in message order; other fields are skipped.
bool decode_class_info(std::span<const std::uint8_t> bytes, std::vector<ClassInfoEntry>& out, ListBudget& budget)
{
    return each_field(bytes, [&](const ProtoField& f) {
        if (f.number != 1 || !is_bytes(f))
            return true;
        ClassInfoEntry entry;
        auto ok = each_field(f.bytes, [&](const ProtoField& g) {
            if (g.number == 1 && is_varint(g))
                entry.class_id = g.as_i32();
            else if (g.number == 2 && is_bytes(g))
                entry.network_name = g.as_string();
            return true;
        });
        // The room is asked for before the push, and a refusal stops the walk at once. A malformed
        // entry is still appended, and `ok` then fails the decode, so `out` is to be used only
        // after a true result.
        if (!room_for_one(out, budget))
            return false;
        out.push_back(std::move(entry));
        return ok;
    });
}

// Three repeated fields are sorted into three lists, each in the order of arrival, so a record's
// index is its position among the fields of the same number. They may be interleaved in the
// message.
bool decode(std::span<const std::uint8_t> bytes, FlattenedSerializer& out, ListBudget& budget)
{
    return each_field(bytes, [&](const ProtoField& f) {
        if (f.number == 2 && is_bytes(f)) {
            if (!room_for_one(out.symbols, budget))
                return false;
            // Only a pointer and a length are stored; the characters stay in the message.
            out.symbols.emplace_back(reinterpret_cast<const char*>(f.bytes.data()), f.bytes.size());
            return true;
        }
        if (f.number == 1 && is_bytes(f)) {
            SerializerEntry entry;
            // Field 3 goes to add_int32s without a type test because both packed and unpacked
            // lists are accepted there. Several occurrences append to the same `fields_index`.
            auto ok = each_field(f.bytes, [&](const ProtoField& g) {
                if (g.number == 1 && is_varint(g))
                    entry.name_sym = g.as_i32();
                else if (g.number == 2 && is_varint(g))
                    entry.version = g.as_i32();
                else if (g.number == 3)
                    return add_int32s(g, entry.fields_index);
                return true;
            });
            if (!room_for_one(out.serializers, budget))
                return false;
            out.serializers.push_back(std::move(entry));
            return ok;
        }
        if (f.number == 3 && is_bytes(f)) {
            // Most members are optionals or start at -1, so that a property left out of the
            // message can be told from one sent as zero.
            SerializerField field;
            auto ok = each_field(f.bytes, [&](const ProtoField& g) {
                switch (g.number) {
                case 1:
                    field.var_type_sym = g.as_i32();
                    break;
                case 2:
                    field.var_name_sym = g.as_i32();
                    break;
                case 3:
                    field.bit_count = g.as_i32();
                    break;
                case 4:
                    if (is_fixed32(g))
                        field.low_value = g.as_float();
                    break;
                case 5:
                    if (is_fixed32(g))
                        field.high_value = g.as_float();
                    break;
                case 6:
                    field.encode_flags = g.as_i32();
                    break;
                case 7:
                    field.field_serializer_name_sym = g.as_i32();
                    break;
                case 8:
                    field.field_serializer_version = g.as_i32();
                    break;
                case 9:
                    field.send_node_sym = g.as_i32();
                    break;
                case 10:
                    field.var_encoder_sym = g.as_i32();
                    break;
                case 11:
                    if (is_bytes(g)) {
                        // One nested message per possible type. The name symbol starts at -1, so
                        // an entry without one is not taken for symbol 0; the version defaults to
                        // 0.
                        std::pair<std::int32_t, std::int32_t> type {-1, 0};
                        // Returning false here ends the walk of the enclosing field, whose `ok`
                        // then fails the whole message.
                        if (!each_field(g.bytes, [&](const ProtoField& h) {
                                if (h.number == 1 && is_varint(h))
                                    type.first = h.as_i32();
                                else if (h.number == 2 && is_varint(h))
                                    type.second = h.as_i32();
                                return true;
                            }))
                            return false;
                        field.polymorphic_types.push_back(type);
                    }
                    break;
                case 12:
                    field.var_serializer_sym = g.as_i32();
                    break;
                default:
                    break;
                }
                return true;
            });
            if (!room_for_one(out.fields, budget))
                return false;
            out.fields.push_back(std::move(field));
            return ok;
        }
        return true;
    });
}

// Walks three levels: the list, each event, and each key of an event. Descriptors are appended to
// whatever `out` already holds.
bool decode(std::span<const std::uint8_t> bytes, std::vector<GameEventDescriptor>& out)
{
    return each_field(bytes, [&](const ProtoField& f) {
        if (f.number != 1 || !is_bytes(f))
            return true;
        GameEventDescriptor descriptor;
        auto ok = each_field(f.bytes, [&](const ProtoField& g) {
            if (g.number == 1 && is_varint(g))
                descriptor.event_id = g.as_i32();
            else if (g.number == 2 && is_bytes(g))
                descriptor.name = g.as_string();
            else if (g.number == 3 && is_bytes(g)) {
                GameEventKeyDescriptor key;
                auto key_ok = each_field(g.bytes, [&](const ProtoField& h) {
                    if (h.number == 1 && is_varint(h))
                        key.type = h.as_i32();
                    else if (h.number == 2 && is_bytes(h))
                        key.name = h.as_string();
                    return true;
                });
                // Keys keep the order they were sent in. The key is stored before its result is
                // returned, so a damaged one fails the event and, through `ok`, the list.
                descriptor.keys.push_back(std::move(key));
                return key_ok;
            }
            return true;
        });
        out.push_back(std::move(descriptor));
        return ok;
    });
}

// `event_id` keeps its initial -1 when the message carries none, which sets that apart from an
// event numbered 0.
bool decode(std::span<const std::uint8_t> bytes, GameEventMessage& out)
{
    return each_field(bytes, [&](const ProtoField& f) {
        if (f.number == 1 && is_bytes(f))
            out.event_name = f.as_string();
        else if (f.number == 2 && is_varint(f))
            out.event_id = f.as_i32();
        else if (f.number == 3 && is_bytes(f)) {
            GameEventKeyValue key;
            auto ok = each_field(f.bytes, [&](const ProtoField& g) {
                // For types 1 to 7 the value sits in the field numbered one above the type: text,
                // type 1, in field 2, and uint64, type 7, in field 8. The value is stored by field
                // number alone, without being checked against `type`.
                switch (g.number) {
                case 1:
                    key.type = g.as_i32();
                    break;
                case 2:
                    if (is_bytes(g))
                        key.text = g.as_string();
                    break;
                case 3:
                    if (is_fixed32(g))
                        key.float_value = g.as_float();
                    break;
                // Long, short and byte values arrive under separate numbers but share `integer`,
                // so readers need not tell the widths apart.
                case 4:
                case 5:
                case 6:
                    key.integer = g.as_i32();
                    break;
                case 7:
                    key.boolean = g.as_bool();
                    break;
                case 8:
                    // Taken from the raw 64-bit value, since as_i32 would lose the upper half.
                    key.u64 = g.value;
                    break;
                default:
                    break;
                }
                return true;
            });
            out.keys.push_back(std::move(key));
            return ok;
        }
        return true;
    });
}

// The general path behind decode_bytes_field, for messages that hold other fields, a longer length
// or a field number of 16 or more.
bool decode_bytes_field_walked(std::span<const std::uint8_t> bytes, std::uint32_t number,
                               std::span<const std::uint8_t>& out)
{
    // Cleared first, so a well-formed message without the field returns true with an empty span,
    // not with a view left from an earlier call.
    out = {};
    return each_field(bytes, [&](const ProtoField& f) {
        if (f.number == number && is_bytes(f))
            out = f.bytes;
        return true;
    });
}

} // namespace cs2_demo::parser
