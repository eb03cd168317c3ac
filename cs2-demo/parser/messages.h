#pragma once
// The demo's Protocol Buffers messages that the reader uses, decoded by field number into plain records. Each
// decode returns false when the bytes are not a well-formed message; unknown fields are skipped.
#include "cs2-demo/wire/proto_reader.h"

#include "base/memory_budget.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cs2_demo::parser {

// Demo commands (frame kinds) and the compression flag of a frame's command.
namespace command {
inline constexpr std::uint32_t stop = 0;
inline constexpr std::uint32_t file_header = 1;
inline constexpr std::uint32_t file_info = 2;
inline constexpr std::uint32_t sync_tick = 3;
inline constexpr std::uint32_t send_tables = 4;
inline constexpr std::uint32_t class_info = 5;
inline constexpr std::uint32_t string_tables = 6;
inline constexpr std::uint32_t packet = 7;
inline constexpr std::uint32_t signon_packet = 8;
inline constexpr std::uint32_t full_packet = 13;
inline constexpr std::uint32_t compressed = 64;
} // namespace command

// Network message types inside packets.
namespace message {
inline constexpr std::uint32_t server_info = 40;
inline constexpr std::uint32_t create_string_table = 44;
inline constexpr std::uint32_t update_string_table = 45;
inline constexpr std::uint32_t clear_all_string_tables = 51;
inline constexpr std::uint32_t packet_entities = 55;
inline constexpr std::uint32_t game_event_list = 205;
inline constexpr std::uint32_t game_event = 207;
} // namespace message

struct FileHeader {
    std::string map_name;
    std::string server_name;
    std::optional<std::int32_t> build_num;
    std::optional<std::int32_t> network_protocol;
};

struct FileInfo {
    std::optional<float> playback_time;
    std::optional<std::int32_t> playback_ticks;
};

struct ServerInfo {
    std::int32_t max_classes = 0;
    float tick_interval = 0;
};

struct CreateStringTable {
    std::string name;
    std::int32_t num_entries = 0;
    bool user_data_fixed_size = false;
    std::int32_t user_data_size_bits = 0;
    std::int32_t flags = 0;
    std::span<const std::uint8_t> string_data;
    bool data_compressed = false;
    bool using_varint_bitcounts = false;
};

struct UpdateStringTable {
    std::int32_t table_id = 0;
    std::int32_t num_changed_entries = 0;
    std::span<const std::uint8_t> string_data;
};

struct PacketEntities {
    std::int32_t max_entries = 0;
    std::int32_t updated_entries = 0;
    std::span<const std::uint8_t> entity_data;
    std::uint32_t has_pvs_vis_bits = 0;
};

struct ClassInfoEntry {
    std::int32_t class_id = 0;
    std::string network_name;
};

struct SerializerEntry {
    std::int32_t name_sym = 0;
    std::int32_t version = 0;
    std::vector<std::int32_t> fields_index;
};

struct SerializerField {
    std::int32_t var_type_sym = -1;
    std::int32_t var_name_sym = -1;
    std::optional<std::int32_t> bit_count;
    std::optional<float> low_value;
    std::optional<float> high_value;
    std::optional<std::int32_t> encode_flags;
    std::optional<std::int32_t> field_serializer_name_sym;
    std::int32_t field_serializer_version = 0;
    std::optional<std::int32_t> send_node_sym;
    std::optional<std::int32_t> var_encoder_sym;
    // The serializers a polymorphic pointer may hold: name symbol and version of each.
    std::vector<std::pair<std::int32_t, std::int32_t>> polymorphic_types;
    std::optional<std::int32_t> var_serializer_sym;
};

struct FlattenedSerializer {
    std::vector<SerializerEntry> serializers;
    // Views into the message decoded, valid while its bytes are: what is kept of them is copied by the build.
    std::vector<std::string_view> symbols;
    std::vector<SerializerField> fields;
};

struct GameEventKeyDescriptor {
    std::int32_t type = 0;
    std::string name;
};

struct GameEventDescriptor {
    std::int32_t event_id = 0;
    std::string name;
    std::vector<GameEventKeyDescriptor> keys;
};

// One key of a game event as sent: `type` says which value is set (1 text, 2 float, 3 long, 4 short, 5 byte,
// 6 bool, 7 uint64, 8 and 9 long).
struct GameEventKeyValue {
    std::int32_t type = 0;
    std::string text;
    float float_value = 0;
    std::int64_t integer = 0;
    bool boolean = false;
    std::uint64_t u64 = 0;
};

struct GameEventMessage {
    std::string event_name;
    std::int32_t event_id = -1;
    std::vector<GameEventKeyValue> keys;
};

bool decode(std::span<const std::uint8_t> bytes, FileHeader& out);
bool decode(std::span<const std::uint8_t> bytes, FileInfo& out);
bool decode(std::span<const std::uint8_t> bytes, ServerInfo& out);
bool decode(std::span<const std::uint8_t> bytes, CreateStringTable& out);
bool decode(std::span<const std::uint8_t> bytes, UpdateStringTable& out);

namespace detail {

// A number of four bytes at most at `at`, every one of them in the data; false for a longer one, `at` then anywhere.
[[gnu::always_inline]] inline bool short_varint_at(const std::uint8_t* data, std::size_t& at, std::uint32_t& value)
{
    const auto used = wire::varint_of_four(data + at, value);
    at += used;
    return used != 0;
}

// An entity message laid out as every tick sends it: the entity limit (1), the count (2), perhaps whether it is a
// delta (3, unused), each a number of four bytes at most, then the data (7) to the message's end. Each key is looked
// at once, in that order; false for any other message, which is then read from its start the general way.
[[gnu::always_inline]] inline bool decode_entities_as_sent(std::span<const std::uint8_t> bytes, PacketEntities& out)
{
    // The keys and numbers before the data take 20 bytes at most: all of them lie in a message of this size.
    constexpr std::size_t least_bytes = 24;
    const auto* data = bytes.data();
    const auto size = bytes.size();
    if (size < least_bytes || data[0] != (1 << 3))
        return false;
    std::size_t at = 1;
    std::uint32_t max_entries = 0;
    std::uint32_t updated_entries = 0;
    std::uint32_t value = 0;
    if (!short_varint_at(data, at, max_entries) || data[at] != (2 << 3))
        return false;
    ++at;
    if (!short_varint_at(data, at, updated_entries))
        return false;
    if (data[at] == (3 << 3)) {
        ++at;
        if (!short_varint_at(data, at, value))
            return false;
    }
    if (data[at] != ((7 << 3) | 2))
        return false;
    ++at;
    if (!short_varint_at(data, at, value) || value != size - at)
        return false;
    out.max_entries = static_cast<std::int32_t>(max_entries);
    out.updated_entries = static_cast<std::int32_t>(updated_entries);
    out.entity_data = bytes.subspan(at);
    return true;
}

// Any entity message, by a walk over its fields.
bool decode_entities_walked(std::span<const std::uint8_t> bytes, PacketEntities& out);

} // namespace detail

// Inline as every tick sends it: one message a tick.
[[gnu::always_inline]] inline bool decode(std::span<const std::uint8_t> bytes, PacketEntities& out)
{
    return detail::decode_entities_as_sent(bytes, out) || detail::decode_entities_walked(bytes, out);
}

bool decode(std::span<const std::uint8_t> bytes, std::vector<GameEventDescriptor>& out);
bool decode(std::span<const std::uint8_t> bytes, GameEventMessage& out);
// The budget of the lists that the class list and the serializers decode to: each list's room is charged to `held`
// before the list grows. A refusal ends the decode (which then fails) and leaves the budget's text in `refused`.
struct ListBudget {
    base::BudgetCharge& held;
    std::optional<std::string> refused;
};

bool decode(std::span<const std::uint8_t> bytes, FlattenedSerializer& out, ListBudget& budget);
// CDemoClassInfo: the classes of the demo.
bool decode_class_info(std::span<const std::uint8_t> bytes, std::vector<ClassInfoEntry>& out, ListBudget& budget);
// The same by a walk over every field, the last of the number counting.
bool decode_bytes_field_walked(std::span<const std::uint8_t> bytes, std::uint32_t number,
                               std::span<const std::uint8_t>& out);
// CDemoPacket and CDemoSendTables: their one bytes field (3 and 1). Inline: a message of that field alone, its bytes
// running to the message's end (every packet frame's), is one key and one length, and no walk.
inline bool decode_bytes_field(std::span<const std::uint8_t> bytes, std::uint32_t number,
                               std::span<const std::uint8_t>& out)
{
    if (number < 16 && bytes.size() >= 3 && bytes[0] == ((number << 3) | 2)) {
        // A length of one or two bytes, in a message of that many after it. Of two, the second is added in whole
        // at its place and the first's high bit, which it shows was set, taken off.
        const std::size_t first = bytes[1];
        if (first < 0x80) {
            if (first == bytes.size() - 2) {
                out = bytes.subspan(2);
                return true;
            }
        } else if (bytes[2] < 0x80 && first + (std::size_t(bytes[2]) << 7) - 0x80 == bytes.size() - 3) {
            out = bytes.subspan(3);
            return true;
        }
    }
    return decode_bytes_field_walked(bytes, number, out);
}

} // namespace cs2_demo::parser
