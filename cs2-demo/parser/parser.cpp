#include "cs2-demo/parser/parser.h"

#include "cs2-demo/container.h"
#include "cs2-demo/parser/string_tables.h"
#include "cs2-demo/wire/bit_reader.h"
#include "cs2-demo/wire/proto_reader.h"

#include <snappy.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace cs2_demo::parser {

namespace {

constexpr std::uint32_t max_entities = Visitor::entity_limit;
constexpr std::uint32_t signon_tick = 0xFFFFFFFF;
// The buffer of a packet's messages is kept for the next packet up to this size.
constexpr std::size_t kept_message_bytes = std::size_t(1) << 16;
// What add_slot charges ahead of the slots an update numbers, beyond the most one addition may take.
constexpr std::uint64_t slot_credit_step = std::uint64_t(64) << 10;
// Bytes after a message that its readers may load, beyond the message: a repeated update near the end of its entity
// data reads its values from whole words there too (its bits still end at the data's end). A message copied out of
// its packet has zeros there; one read in its packet, what follows it.
constexpr std::size_t message_padding = 64;
// A game event message longer than this is charged what it decodes to at most before it is decoded; a shorter one
// (every event the game sends) decodes to little, and is not.
constexpr std::size_t small_event_bytes = std::size_t(1) << 12;
// What a decoded message takes at most per byte of it: a record of its lists for every two bytes (a field's key and
// length), in a list that may have doubled as it grew, and its texts.
constexpr std::uint64_t decoded_event_bytes_per_byte = sizeof(GameEventKeyValue) + 1;
constexpr std::uint64_t decoded_descriptor_bytes_per_byte =
    sizeof(GameEventDescriptor) + sizeof(GameEventKeyDescriptor) + 1;
// A class of a class list: its own block, and its element in the list's map.
constexpr std::uint64_t class_bytes =
    sizeof(ClassInfo) + block_bytes + sizeof(std::int32_t) + sizeof(std::unique_ptr<ClassInfo>) + map_node_bytes;

// What a live entity takes: its own block, and its slot table's block with room for two values for every slot of its
// class: a table made at one size and grown when the class numbers more slots doubles its room.
constexpr std::uint64_t entity_bytes = sizeof(Entity) + 2 * block_bytes;
constexpr std::uint64_t slot_value_bytes = 2 * sizeof(Value);
// What a class keeps of its last update for each slot it numbered (the kept steps are never more than its slots):
// a step, a value op in a list that may have doubled, and the bits of a path at their longest (an operation's code
// and its numbers, 330 bits, in words of 56 bits in a list that may have doubled).
constexpr std::uint64_t kept_path_bytes = sizeof(FieldStep) + 2 * sizeof(ValueOp) + 2 * (330 / 56 + 1) * 8;

using Span = std::span<const std::uint8_t>;

Span as_span(const std::string& text)
{
    return Span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

// The frames that frame() reads; it passes over the others.
bool reads_command(std::uint32_t type)
{
    switch (type) {
    case command::file_info:
    case command::send_tables:
    case command::class_info:
    case command::packet:
    case command::signon_packet:
        return true;
    default:
        return false;
    }
}

// What unsnappy would say of a compressed payload's claimed length, for one that is not uncompressed.
std::optional<std::string> unread_claim(Span payload)
{
    std::size_t length = 0;
    if (!snappy::GetUncompressedLength(reinterpret_cast<const char*>(payload.data()), payload.size(), &length))
        return std::string("a compressed frame has no valid length");
    if (length > max_frame_bytes)
        return std::string("a compressed frame claims more bytes than a demo frame holds");
    return std::nullopt;
}

// The messages that message() reads; it passes over the others (most of a tick's).
bool handled(std::uint32_t type)
{
    switch (type) {
    case message::server_info:
    case message::create_string_table:
    case message::update_string_table:
    case message::clear_all_string_tables:
    case message::packet_entities:
    case message::game_event_list:
    case message::game_event:
        return true;
    default:
        return false;
    }
}

class Run {
public:
    Run(DemoBytes& data, Visitor& visitor, base::MemoryBudget& budget,
        const std::function<void(std::size_t)>& done_before, std::stop_token stop, FrameWalker* walker)
        : data_(data), visitor_(visitor), budget_(budget), done_before_(done_before), stop_(std::move(stop)),
          walker_(walker)
    {
        context_.entities = &entities_;
    }

    base::Result<ParseSummary, std::string> run();

private:
    std::optional<std::string> frame(const Frame& frame, Span payload);
    // The same for a compressed frame, uncompressed first (kept out of the loop over the frames: most are plain).
    [[gnu::noinline]] std::optional<std::string> packed_frame(const Frame& frame, Span payload);
    std::optional<std::string> send_tables(Span payload);
    std::optional<std::string> class_info(Span payload);
    // `data` lies in the frame's payload, or is empty (a frame without the field), and then may point nowhere.
    std::optional<std::string> packet(Span data, Span payload);
    std::optional<std::string> message(std::uint32_t type, Span bytes);
    std::optional<std::string> create_string_table(Span bytes);
    std::optional<std::string> update_string_table(Span bytes);
    std::optional<std::string> packet_entities(Span bytes);
    // An entity created at `at` by an entity message: its class and serial, then its baseline's fields and its own.
    [[gnu::noinline]] std::optional<std::string> create_entity(wire::BitReader& r, std::uint32_t at);
    // Adds the bits of the slots it writes to `written`, as Entity::written() gives them.
    std::optional<std::string> read_fields(wire::BitReader& r, Entity& entity, std::uint64_t& written);
    // The same for an update that repeats its class's last field paths, most updates of a long demo: inline where
    // entities are updated, and nothing read when the update is another (read_new_fields reads it); when it fails,
    // repeated_failure says why.
    enum class Repeated : std::uint8_t { read, not_repeated, failed };
    [[gnu::always_inline]] inline Repeated read_repeated_fields(wire::BitReader& r, Entity& entity,
        std::uint64_t& written);
    [[gnu::noinline]] static std::string repeated_failure(const Entity& entity);
    // The plain updates from the `n`-th of an entity message's `count` on that repeat their class's last paths with
    // the kinds of their slots held, read in one loop with the position in hand, the entity's index in `index`;
    // stops before the first update of any other sort, or one whose room it cannot see, and gives its number.
    // One loop for messages with visibility bits and one for those without: the look at them is made once.
    template <bool pvs>
    [[gnu::noinline]] std::int32_t read_repeated_updates(wire::BitReader& r, std::int32_t n, std::int32_t count,
        std::int64_t& index);
    std::optional<std::string> read_new_fields(wire::BitReader& r, Entity& entity, std::uint64_t& written);
    // The entry of `path` in the class's slot tree, numbered anew when the path is new: charged first for what the
    // tree takes, what the class keeps of a slot and the room of two values in the table of each of its live entities.
    [[gnu::noinline]] std::optional<std::string> add_slot(const ClassInfo& cls, const FieldPath& path,
                                                          SlotLayout::Entry*& added);
    // What add_slot charged ahead and has not used, given back at the end of each update that numbered a slot.
    void give_back_slot_credit();
    // What a live entity of `cls` is charged: its own room and that of two values for each slot of its class.
    static std::uint64_t entity_charge(const ClassInfo& cls)
    {
        return base::bytes_for(static_cast<std::uint64_t>(cls.slots.size()), slot_value_bytes, entity_bytes);
    }
    // An entity of `cls` that goes: what it was charged is given back, with the texts charged at its creation at
    // `index` (none for one whose creation failed).
    void let_go(const ClassInfo& cls, std::optional<std::uint32_t> index = std::nullopt);
    std::optional<std::string> game_event(Span bytes);
    [[gnu::noinline]] std::optional<std::string> game_event_list(Span bytes);
    std::optional<std::string> table_changed(const StringTable& table, const std::vector<std::size_t>& changed);

    using ClassMap = std::unordered_map<std::int32_t, std::unique_ptr<ClassInfo>>;
    // Entities point at the class and serializers they were created with; a file that sends its tables again
    // replaces them for new entities only, so the earlier ones stay alive to the end of the run, and hold what they
    // were charged until then.
    struct RetiredSerializers {
        std::unique_ptr<Serializers> serializers;
        base::BudgetCharge held;
    };
    struct RetiredClasses {
        ClassMap classes;
        base::BudgetCharge held;
    };

    DemoBytes& data_;
    Visitor& visitor_;
    base::MemoryBudget& budget_;
    const std::function<void(std::size_t)>& done_before_;
    std::stop_token stop_;
    FrameWalker* walker_;
    Context context_;
    EntityTable entities_;
    ParseSummary summary_;
    std::unique_ptr<Serializers> serializers_;
    base::BudgetCharge serializers_held_ {budget_};
    ClassMap classes_;
    base::BudgetCharge classes_held_ {budget_};
    std::vector<RetiredSerializers> retired_serializers_;
    std::vector<RetiredClasses> retired_classes_;
    base::BudgetCharge retired_held_ {budget_}; // the two lists' own room
    unsigned class_bits_ = 0;
    std::int32_t max_classes_ = 0;
    std::vector<StringTable> tables_;
    std::unordered_map<std::int32_t, std::string> baselines_; // class id -> field data
    base::BudgetCharge baselines_held_ {budget_};
    // A class's baseline as its first entity read it: the slot table and the slots it wrote. Every later entity of
    // the class starts from a copy, where each read the baseline's paths and values anew; gone when the baseline,
    // the classes or the serializers change.
    struct DecodedBaseline {
        const ClassInfo* cls = nullptr;
        std::vector<Value> values;
        std::uint64_t written = 0;
        std::uint64_t bytes = 0; // what it is charged
    };
    std::unordered_map<std::int32_t, DecodedBaseline> decoded_baselines_;
    base::BudgetCharge decoded_baselines_held_ {budget_};
    void forget_decoded_baselines()
    {
        decoded_baselines_.clear();
        decoded_baselines_held_.reset();
    }
    // Starts `entity` from its class's baseline, if it has one: copied when an entity of the class read it before,
    // else read, and then kept for the next.
    std::optional<std::string> start_from_baseline(std::int32_t class_id, Entity& entity, std::uint64_t& written);
    std::unordered_map<std::int32_t, GameEventDescriptor> events_;
    base::BudgetCharge events_held_ {budget_};
    std::vector<FieldStep> steps_;
    std::vector<FieldPath> paths_;
    base::BudgetCharge scratch_held_ {budget_}; // the two lists' room, kept from update to update
    // The last version handed to an entity: every creation and update takes the next.
    std::uint64_t versions_ = 0;
    // The last stamp handed to a class's value ops.
    std::uint64_t ops_stamps_ = 0;
    // The message being handled and the bytes after it that its readers may load: in its packet where it begins on
    // a byte with room after it, else copied out into `message_bytes_` with zeros after it. The buffer is kept from
    // packet to packet, and may be longer.
    Span message_room_;
    std::string message_bytes_;
    // The bytes after the frame's payload that may be loaded: none after a payload uncompressed into a buffer of its
    // size.
    std::size_t payload_after_ = 0;
    base::BudgetCharge message_held_ {budget_}; // the buffer's room while it is longer than the kept size
    // The live entities' slot tables, and the classes' slot trees with what they keep of their last updates.
    base::BudgetCharge entities_held_ {budget_};
    // What the texts of each live entity took at its creation, by its index.
    std::vector<std::uint64_t> texts_held_;
    // Charged to entities_held_ by add_slot ahead of the slots an update numbers, not yet taken.
    std::uint64_t slot_credit_ = 0;
};

// What a game event descriptor holds, with its place in the map of descriptors.
std::uint64_t descriptor_bytes(const GameEventDescriptor& descriptor)
{
    std::uint64_t bytes = sizeof(GameEventDescriptor) + map_node_bytes + descriptor.name.size();
    for (const auto& key : descriptor.keys)
        bytes += sizeof(key) + key.name.size();
    return bytes;
}

base::Result<ParseSummary, std::string> Run::run()
{
    std::size_t at = frames_start;
    Frame next;
    while (at < data_.size()) {
        const std::uint8_t* bytes = nullptr;
        if (read_frame_at_hand(data_, at, next, bytes)) [[likely]] {
            if (walker_)
                walker_->passed(next);
        } else {
            if (!read_frame(data_, at, next))
                return base::unexpected(std::string("a frame runs past the end of the file"));
            if (walker_)
                walker_->passed(next);
            bytes = data_.view(next.payload, next.size);
            if (!bytes)
                return base::unexpected(std::string("a frame could not be read"));
        }
        at = next.end;
        auto payload = Span(bytes, next.size);
        if (next.compressed && !reads_command(next.command)) {
            // A frame the run has no use for (full packets, the string tables' copy, animation data: near half of a
            // real demo's bytes) is not uncompressed: its claimed length is looked at as for any other.
            if (auto refused = unread_claim(payload))
                return base::unexpected(std::move(*refused));
        } else if (next.compressed) {
            if (auto failure = packed_frame(next, payload))
                return base::unexpected(std::move(*failure));
        } else {
            payload_after_ = data_.loadable_after(next.end);
            if (auto failure = frame(next, payload))
                return base::unexpected(std::move(*failure));
        }
        // What the run keeps of a frame it copied: strings, tables and values, never a view into the data.
        if (done_before_)
            done_before_(at);
        if (stop_.stop_requested())
            return base::unexpected(std::string(stopped_text));
    }
    return summary_;
}

std::optional<std::string> Run::packed_frame(const Frame& frame, Span payload)
{
    base::BudgetCharge plain_held(budget_);
    if (auto refused = charge_unsnappy(plain_held, payload, max_frame_bytes))
        return refused;
    auto plain = unsnappy(payload, max_frame_bytes);
    if (!plain)
        return plain.error();
    // The payload's buffer is of its size: nothing after it may be loaded.
    payload_after_ = 0;
    return this->frame(frame, Span(*plain));
}

std::optional<std::string> Run::frame(const Frame& frame, Span payload)
{
    context_.tick = frame.tick == signon_tick ? 0 : frame.tick;
    switch (frame.command) {
    case command::file_info: {
        FileInfo info;
        if (!decode(payload, info))
            return "the file info is no valid message";
        summary_.file_info = info;
        return std::nullopt;
    }
    case command::send_tables:
        return send_tables(payload);
    case command::class_info:
        return class_info(payload);
    case command::packet:
    case command::signon_packet: {
        Span data;
        if (!decode_bytes_field(payload, 3, data))
            return "a packet frame is no valid message";
        if (auto failure = packet(data, payload))
            return failure;
        if (frame.tick != signon_tick)
            visitor_.on_tick_end(context_);
        return std::nullopt;
    }
    default:
        // Full packets repeat the state for seeking; the other commands carry nothing the reader uses.
        return std::nullopt;
    }
}

std::optional<std::string> Run::send_tables(Span payload)
{
    Span data;
    if (!decode_bytes_field(payload, 1, data))
        return "the send tables are no valid message";
    std::size_t at = 0;
    std::uint64_t length = 0;
    if (!wire::read_varint64(data, at, length) || length > data.size() - at)
        return "the send tables are cut short";
    auto bytes = data.subspan(at, static_cast<std::size_t>(length));
    // What the message decodes to: each list's room as it grows, and before any, its texts and lists of numbers at
    // most (a number of one byte takes four, in a list that may have doubled).
    base::BudgetCharge decoded(budget_);
    if (auto charged = decoded.grow(base::bytes_for(bytes.size(), 8)); !charged)
        return charged.error().to_string();
    FlattenedSerializer message;
    ListBudget lists {decoded, std::nullopt};
    if (!decode(bytes, message, lists))
        return lists.refused ? *lists.refused : "the serializers are no valid message";
    base::BudgetCharge held(budget_);
    auto built = Serializers::build(message, held);
    if (!built)
        return built.error();
    if (serializers_) {
        if (auto charged = retired_held_.grow(2 * sizeof(RetiredSerializers)); !charged)
            return charged.error().to_string();
        retired_serializers_.push_back({std::move(serializers_), std::move(serializers_held_)});
    }
    serializers_ = std::move(*built);
    serializers_held_ = std::move(held);
    forget_decoded_baselines();
    return std::nullopt;
}

std::optional<std::string> Run::class_info(Span payload)
{
    if (!serializers_)
        return "the classes come before the send tables";
    // The list as decoded (its names first, at most the message), then the classes made of it, which keep the names,
    // each charged before it is made.
    base::BudgetCharge decoded(budget_);
    if (auto charged = decoded.grow(payload.size()); !charged)
        return charged.error().to_string();
    ListBudget lists {decoded, std::nullopt};
    std::vector<ClassInfoEntry> entries;
    if (!decode_class_info(payload, entries, lists))
        return lists.refused ? *lists.refused : "the class list is no valid message";
    base::BudgetCharge held(budget_);
    if (auto charged = held.grow(base::bytes_for(entries.size(), class_bytes, payload.size())); !charged)
        return charged.error().to_string();
    if (!classes_.empty()) {
        if (auto charged = retired_held_.grow(2 * sizeof(RetiredClasses)); !charged)
            return charged.error().to_string();
        retired_classes_.push_back({std::move(classes_), std::move(classes_held_)});
        classes_.clear();
    }
    classes_held_ = std::move(held);
    forget_decoded_baselines();
    classes_.reserve(entries.size());
    for (auto& entry : entries) {
        auto info = std::make_unique<ClassInfo>();
        info->id = entry.class_id;
        info->name = std::move(entry.network_name);
        info->serializer = serializers_->find(info->name);
        auto id = info->id;
        classes_[id] = std::move(info);
    }
    auto count = max_classes_ > 0 ? static_cast<std::uint64_t>(max_classes_) : entries.size();
    class_bits_ = 0;
    while (class_bits_ < 31 && (std::uint64_t(1) << class_bits_) <= count)
        ++class_bits_;
    return std::nullopt;
}

std::optional<std::string> Run::packet(Span data, Span payload)
{
    auto& bytes = message_bytes_;
    // What may be loaded after the packet's bytes: the rest of the payload, and what lies after it. Empty data lies
    // nowhere in the payload, and has no message to load after.
    const std::size_t after_data = data.empty()
        ? 0
        : static_cast<std::size_t>(payload.data() + payload.size() - (data.data() + data.size())) + payload_after_;
    // The position in bits is held here, not in a reader: the few reads that need one (a header near the end, a
    // message copied out) make one at the position.
    const std::size_t size_bits = data.size() * 8;
    std::size_t position = 0;
    while (size_bits - position >= 8) {
        std::uint32_t type = 0;
        std::uint32_t size = 0;
        bool read = false;
        if (size_bits - position >= 64) [[likely]] {
            // The type and the size from one load: a type below 2^12 takes 14 bits at most, and with the size's 40
            // at their longest they lie inside the 57 bits it holds, all of them in the data.
            const auto word = wire::BitReader::word_at(data.data(), position);
            unsigned used = 0;
            type = wire::BitReader::ubitvar_of(word, used);
            if (used <= 14) [[likely]] {
                unsigned size_used = 0;
                size = wire::BitReader::varuint32_of(word >> used, size_used);
                position += used + size_used;
                read = true;
            }
        }
        if (!read) {
            wire::BitReader r(data);
            r.skip_bits(position);
            type = r.read_ubitvar();
            size = r.read_varuint32();
            if (r.overflowed())
                return "a message runs past the end of its packet";
            position = r.position();
        }
        const auto bytes_left = (size_bits - position) / 8;
        // A buffer that grows past its kept size is charged first, with the room its growth may take.
        if (size > kept_message_bytes && size > bytes.capacity() && size <= bytes_left) {
            if (auto charged = message_held_.hold(base::bytes_for(size, 2)); !charged)
                return charged.error().to_string();
        }
        if (size > bytes_left)
            return "a message runs past the end of its packet";
        const auto at = position;
        position += std::size_t(size) * 8;
        if (!handled(type))
            continue;
        const auto start = at / 8;
        if ((at & 7) == 0 && data.size() - start - size + after_data >= message_padding) {
            // On a byte, with the room after it that a copy would have: read where it lies.
            message_room_ = Span(data.data() + start, size + message_padding);
        } else {
            // The buffer keeps the length of the longest message since it was last let go: a shorter one is written
            // over it, and only the zeros after it are written anew, not the whole buffer cleared for every message.
            if (bytes.size() < size + message_padding)
                bytes.resize(size + message_padding);
            wire::BitReader r(data);
            r.skip_bits(at);
            r.read_bytes(size, bytes.data());
            std::memset(bytes.data() + size, 0, message_padding);
            message_room_ = Span(reinterpret_cast<const std::uint8_t*>(bytes.data()), size + message_padding);
        }
        if (auto failure = message(type, message_room_.first(size)))
            return failure;
    }
    // A large message (the tables of the sign-on) leaves its buffer behind, not for the rest of the read.
    if (bytes.capacity() > kept_message_bytes)
        std::string().swap(bytes);
    // What the buffer's growth was charged goes back with it, as does the charge for a large message that was then
    // stepped over or read in its packet and took no room at all.
    if (message_held_.bytes() != 0)
        message_held_.reset();
    message_room_ = {};
    return std::nullopt;
}

// Every type read here is one that handled() names.
std::optional<std::string> Run::message(std::uint32_t type, Span bytes)
{
    switch (type) {
    case message::server_info: {
        ServerInfo info;
        if (!decode(bytes, info))
            return "the server info is no valid message";
        max_classes_ = info.max_classes;
        return std::nullopt;
    }
    case message::create_string_table:
        return create_string_table(bytes);
    case message::update_string_table:
        return update_string_table(bytes);
    case message::clear_all_string_tables:
        tables_.clear();
        return std::nullopt;
    case message::packet_entities:
        return packet_entities(bytes);
    case message::game_event_list:
        return game_event_list(bytes);
    case message::game_event:
        return game_event(bytes);
    default:
        return std::nullopt;
    }
}

// Sent once, at the sign-on: kept out of the way of the messages of every tick.
std::optional<std::string> Run::game_event_list(Span bytes)
{
    base::BudgetCharge decoded(budget_);
    if (auto charged = decoded.grow(base::bytes_for(bytes.size(), decoded_descriptor_bytes_per_byte)); !charged)
        return charged.error().to_string();
    std::vector<GameEventDescriptor> list;
    if (!decode(bytes, list))
        return "the game event list is no valid message";
    for (auto& descriptor : list) {
        if (auto charged = events_held_.grow(descriptor_bytes(descriptor)); !charged)
            return charged.error().to_string();
        auto [at, made] = events_.try_emplace(descriptor.event_id);
        if (!made)
            (void)events_held_.hold(events_held_.bytes() - descriptor_bytes(at->second));
        at->second = std::move(descriptor);
    }
    return std::nullopt;
}

std::optional<std::string> Run::create_string_table(Span bytes)
{
    CreateStringTable message;
    if (!decode(bytes, message))
        return "a string table is no valid message";
    StringTable table(budget_);
    // The table itself, with its place in the list of tables (which may have doubled), is charged as it is made.
    if (auto charged = table.held.grow(2 * sizeof(StringTable) + message.name.size()); !charged)
        return charged.error().to_string();
    table.name = message.name;
    table.fixed_size = message.user_data_fixed_size;
    table.size_bits = message.user_data_size_bits;
    table.flags = message.flags;
    table.varint_bitcounts = message.using_varint_bitcounts;
    std::vector<std::uint8_t> plain;
    base::BudgetCharge plain_held(budget_);
    auto data = message.string_data;
    if (message.data_compressed) {
        if (auto refused = charge_unsnappy(plain_held, data, max_frame_bytes))
            return refused;
        auto unpacked = unsnappy(data, max_frame_bytes);
        if (!unpacked)
            return "a string table: " + unpacked.error();
        plain = std::move(*unpacked);
        data = Span(plain);
    }
    std::vector<std::size_t> changed;
    if (auto failure = read_string_table_entries(table, data, message.num_entries, changed))
        return failure;
    if (auto failure = table_changed(table, changed))
        return failure;
    tables_.push_back(std::move(table));
    return std::nullopt;
}

std::optional<std::string> Run::update_string_table(Span bytes)
{
    UpdateStringTable message;
    if (!decode(bytes, message))
        return "a string table update is no valid message";
    if (message.table_id < 0 || static_cast<std::size_t>(message.table_id) >= tables_.size())
        return "a string table update names a table that does not exist";
    auto& table = tables_[static_cast<std::size_t>(message.table_id)];
    std::vector<std::size_t> changed;
    if (auto failure = read_string_table_entries(table, message.string_data, message.num_changed_entries, changed))
        return failure;
    return table_changed(table, changed);
}

std::optional<std::string> Run::table_changed(const StringTable& table, const std::vector<std::size_t>& changed)
{
    if (table.name != "instancebaseline")
        return std::nullopt;
    for (auto at : changed) {
        const auto& entry = table.entries[at];
        std::int32_t class_id = 0;
        auto [end, error] = std::from_chars(entry.key.data(), entry.key.data() + entry.key.size(), class_id);
        if (error != std::errc() || end != entry.key.data() + entry.key.size())
            continue;
        // The copy is charged before it is made; the one it replaces is given back.
        auto found = baselines_.find(class_id);
        std::uint64_t before = found == baselines_.end() ? 0 : found->second.size();
        if (auto charged = baselines_held_.grow(entry.value.size() + (found == baselines_.end() ? map_node_bytes : 0));
            !charged)
            return charged.error().to_string();
        baselines_[class_id] = entry.value;
        (void)baselines_held_.hold(baselines_held_.bytes() - before);
        if (auto decoded = decoded_baselines_.find(class_id); decoded != decoded_baselines_.end()) {
            (void)decoded_baselines_held_.hold(decoded_baselines_held_.bytes() - decoded->second.bytes);
            decoded_baselines_.erase(decoded);
        }
    }
    return std::nullopt;
}

// The head of most updates in an entity message: a step below 16 in its short form with the command of a plain
// update, and in messages with visibility bits the entity not leaving: the bits of `short_head_mask` clear.
template <bool pvs> constexpr unsigned short_head_bits = pvs ? 10 : 8;
template <bool pvs> constexpr std::uint64_t short_head_mask = pvs ? 0x1F0 : 0xF0;

// Each value checked against the data's end as it is read: rare (a demo's updates mostly have the room to be read
// from words), and kept apart from the loop over the updates.
[[gnu::noinline]] void read_values(wire::BitReader& r, const std::vector<FieldStep>& steps, Value* values)
{
    for (const auto& step : steps)
        step.decoder->decode_into(r, values[step.slot]);
}

Run::Repeated Run::read_repeated_fields(wire::BitReader& r, Entity& entity, std::uint64_t& written)
{
    auto& layout = entity.class_info().slots;
    if (!skip_last_paths(r, layout))
        return Repeated::not_repeated;
    if (!entity.class_info().serializer)
        return Repeated::failed;
    // The class's last update again: every step known, with the slots it writes. Most updates of a long demo are
    // such, and take neither a check of their steps nor of their slots one by one.
    auto& last = layout.last_paths;
    auto* values = entity.values_through(last.top_slot);
    if (last.word_bits == SlotLayout::LastPaths::bits_unknown) {
        last.word_bits = value_ops(last.steps, last.value_ops);
        last.ops_stamp = ++ops_stamps_;
        // The class has its serializer, as looked at above.
        const bool repeats = last.word_bits != 0 && last.bit_count <= 112;
        last.repeat_stamp = repeats ? last.ops_stamp : SlotLayout::LastPaths::no_stamp;
        last.repeat_bits = std::max<std::size_t>(last.bit_count + last.word_bits, 56);
        last.short_heads = {last.after_head(short_head_bits<false>, short_head_mask<false>),
            last.after_head(short_head_bits<true>, short_head_mask<true>)};
    }
    if (last.word_bits != 0 && r.loadable_bits() >= last.word_bits + 64) {
        // Room for every value at its longest: the position stays in hand, and no value checks the end. Bits taken
        // past the data's end (from the zeros after a message) overflow the reader below. The kinds of the slots
        // are looked at on the ops' first read into the entity.
        const auto& ops = last.value_ops;
        const auto position = read_value_ops(ops.data(), r.data(), r.position(), values,
                                             entity.kinds_stamp() == last.ops_stamp);
        entity.set_kinds_stamp(last.ops_stamp);
        r.skip_bits(position - r.position());
    } else {
        read_values(r, last.steps, values);
    }
    written |= last.written;
    return r.overflowed() ? Repeated::failed : Repeated::read;
}

std::optional<std::string> Run::read_fields(wire::BitReader& r, Entity& entity, std::uint64_t& written)
{
    switch (read_repeated_fields(r, entity, written)) {
    case Repeated::read:
        return std::nullopt;
    case Repeated::not_repeated:
        return read_new_fields(r, entity, written);
    case Repeated::failed:
        break;
    }
    return repeated_failure(entity);
}

std::string Run::repeated_failure(const Entity& entity)
{
    if (!entity.class_info().serializer)
        return "an entity's class " + entity.class_name() + " has no serializer";
    return "an entity update runs past the end of its message";
}

std::optional<std::string> Run::read_new_fields(wire::BitReader& r, Entity& entity, std::uint64_t& written)
{
    struct CreditBack {
        Run& run;
        ~CreditBack() { run.give_back_slot_credit(); }
    } credit_back {*this};
    auto& layout = entity.class_info().slots;
    const auto* root = entity.class_info().serializer;
    // These decoders are not the ops of the entity's stamp, and a path below a pointer may take another kind than
    // before: what the stamp said of the kinds holds no longer.
    entity.set_kinds_stamp(0);
    steps_.clear();
    paths_.clear();
    std::string refused;
    if (!read_field_steps(r, layout, steps_, paths_, scratch_held_, refused))
        return refused.empty() ? "an entity update's field paths are damaged" : refused;
    if (!root)
        return "an entity's class " + entity.class_name() + " has no serializer";
    std::size_t next_unknown = 0;
    // Only the unknown steps below change the class's tree, and a list with any is never the kept one.
    for (auto step : steps_) {
        if (!step.decoder) {
            // A path the tree did not know with its decoder: resolved in the serializers, then kept.
            const auto& path = paths_[next_unknown++];
            const auto* known = layout.lookup(path);
            step.decoder = known ? known->decoder : nullptr;
            step.slot = step.decoder ? known->slot : SlotLayout::none;
            if (!step.decoder) {
                bool chose = false;
                step.decoder = serializers_->resolve(*root, path, entity, &chose);
                if (!step.decoder)
                    return "an entity update names a field that its class " + entity.class_name() + " does not have";
                SlotLayout::Entry* added = nullptr;
                if (auto refused = add_slot(entity.class_info(), path, added))
                    return refused;
                auto& entry = *added;
                if (!chose)
                    entry.decoder = step.decoder;
                step.slot = entry.slot;
            }
        }
        // A damaged update fails the whole read, so the slot may take the value before the check.
        step.decoder->decode_into(r, entity.value_at_slot(step.slot));
        written |= std::uint64_t(1) << (static_cast<std::uint32_t>(step.slot) & 63);
        if (r.overflowed())
            return "an entity update runs past the end of its message";
    }
    return std::nullopt;
}

std::optional<std::string> Run::add_slot(const ClassInfo& cls, const FieldPath& path, SlotLayout::Entry*& added)
{
    auto& layout = cls.slots;
    const auto* known = layout.lookup(path);
    if (known && known->slot != SlotLayout::none) {
        added = &layout.add(path); // takes no room: the path's nodes are there
        return std::nullopt;
    }
    // The tree is charged the most the addition may take, then what it took. The most is taken from the update's
    // credit, charged ahead in steps (a class's first entity numbers hundreds of slots in one update): past the
    // budget only where the charge of the most alone would be.
    const auto before = layout.bytes();
    const auto most = layout.most_add_bytes();
    const auto need = base::bytes_for(cls.live_entities, slot_value_bytes, kept_path_bytes + most);
    if (need > slot_credit_) {
        if (entities_held_.grow(need - slot_credit_ + slot_credit_step)) {
            slot_credit_ = need + slot_credit_step;
        } else if (auto charged = entities_held_.grow(need - slot_credit_); !charged) {
            return charged.error().to_string();
        } else {
            slot_credit_ = need;
        }
    }
    added = &layout.add(path);
    // What the addition took, never more than the most it was charged for.
    slot_credit_ -= std::min(slot_credit_, need - most + (layout.bytes() - before));
    return std::nullopt;
}

void Run::give_back_slot_credit()
{
    if (slot_credit_ == 0)
        return;
    (void)entities_held_.hold(entities_held_.bytes() - std::min(entities_held_.bytes(), slot_credit_));
    slot_credit_ = 0;
}

void Run::let_go(const ClassInfo& cls, std::optional<std::uint32_t> index)
{
    --cls.live_entities;
    auto bytes = entity_charge(cls);
    if (index)
        bytes += std::exchange(texts_held_[*index], 0);
    (void)entities_held_.hold(entities_held_.bytes() - std::min(entities_held_.bytes(), bytes));
}

// What the texts among an entity's values take beside the values: a creation copies those of its class's baseline,
// however few bytes of its own it brings.
std::uint64_t text_bytes(const Entity& entity)
{
    std::uint64_t bytes = 0;
    const auto* values = entity.slot_table();
    for (std::size_t i = 0; i < entity.slot_count(); ++i) {
        if (values[i].kind != Value::Kind::text)
            continue;
        const auto room = values[i].text.str().capacity();
        // The string's own block, and its letters' where they do not fit inside it.
        bytes += sizeof(std::string) + block_bytes + (room > 15 ? room + 1 + block_bytes : 0);
    }
    return bytes;
}

std::optional<std::string> Run::start_from_baseline(std::int32_t class_id, Entity& entity, std::uint64_t& written)
{
    auto baseline = baselines_.find(class_id);
    if (baseline == baselines_.end())
        return std::nullopt;
    const auto& cls = entity.class_info();
    if (auto decoded = decoded_baselines_.find(class_id); decoded != decoded_baselines_.end()) {
        if (decoded->second.cls == &cls) {
            entity.start_from(decoded->second.values);
            written |= decoded->second.written;
            return std::nullopt;
        }
        (void)decoded_baselines_held_.hold(decoded_baselines_held_.bytes() - decoded->second.bytes);
        decoded_baselines_.erase(decoded);
    }
    wire::BitReader base_reader(as_span(baseline->second));
    const auto before = written;
    if (auto failure = read_fields(base_reader, entity, written))
        return "the baseline of " + entity.class_name() + ": " + *failure;
    // Kept where the budget has room for it; else the next entity of the class reads the baseline again.
    const auto bytes = base::bytes_for(entity.slot_count(), sizeof(Value), block_bytes + map_node_bytes
        + sizeof(DecodedBaseline)) + text_bytes(entity);
    if (!decoded_baselines_held_.grow(bytes))
        return std::nullopt;
    auto& kept = decoded_baselines_[class_id];
    kept.cls = &cls;
    kept.values.assign(entity.slot_table(), entity.slot_table() + entity.slot_count());
    kept.written = written & ~before;
    kept.bytes = bytes;
    return std::nullopt;
}

// Creations are few beside updates: kept apart, so that the loop over the updates stays short.
std::optional<std::string> Run::create_entity(wire::BitReader& r, std::uint32_t at)
{
    auto class_id = static_cast<std::int32_t>(r.read_bits(class_bits_));
    auto serial = r.read_bits(17);
    r.read_varuint32();
    auto cls = classes_.find(class_id);
    if (r.overflowed())
        return "an entity message runs past its end";
    if (cls == classes_.end())
        return "an entity is created with a class the demo does not have";
    // Live from here on: charged now for the slots its class has, and with every slot the class numbers while its
    // fields are read.
    const auto& info = *cls->second;
    if (auto charged = entities_held_.grow(entity_charge(info)); !charged)
        return charged.error().to_string();
    ++info.live_entities;
    auto entity = std::make_unique<Entity>(at, serial, info, *serializers_);
    std::uint64_t written = 0;
    if (auto failure = start_from_baseline(class_id, *entity, written)) {
        let_go(info);
        return failure;
    }
    if (auto failure = read_fields(r, *entity, written)) {
        let_go(info);
        return failure;
    }
    const auto texts = text_bytes(*entity);
    if (auto charged = entities_held_.grow(texts); !charged) {
        let_go(info);
        return charged.error().to_string();
    }
    entity->set_version(++versions_, written);
    // One made over a live entity replaces it: the one before goes.
    if (const auto& before = entities_.entities_[at])
        let_go(before->class_info(), at);
    if (texts_held_.size() <= at)
        texts_held_.resize(at + 1, 0);
    texts_held_[at] = texts;
    entities_.entities_[at] = std::move(entity);
    visitor_.on_entity(context_, EntityEvent::created, *entities_.entities_[at]);
    return std::nullopt;
}

// On a page of its own, as the observer's tick end is: where other code pushed it moved a read's time by ~3 ms.
template <bool pvs>
[[gnu::aligned(4096)]] std::int32_t Run::read_repeated_updates(
    wire::BitReader& r, std::int32_t n, std::int32_t count, std::int64_t& index)
{
    const auto* data = r.data();
    auto position = r.position();
    const auto end = position + r.bits_left();
    // The last position from which a word of what may be loaded (the data and the bytes after it) lies ahead. Every
    // load below is checked against it alone; that the update lies in the data is looked at once, at its end.
    const auto loadable_word_end = position + r.loadable_bits() - std::min<std::size_t>(r.loadable_bits(), 64);
    // Held in locals for the loop: no update read here creates or deletes an entity, and the visitor hears of them
    // through a const context. The versions go back to the run at the end.
    const auto* slots = entities_.entities_.data();
    const auto slot_count = entities_.entities_.size();
    auto versions = versions_;
    // An index below the table's size lies below the count of the visitor's flags: its flag is one load away.
    const auto heard = visitor_.heard();
    const auto* heard_flags = heard.flags;
    auto at_index = index;
    // Every update the loop reads or steps over takes the next version (one stepped over leaves its number unused):
    // the versions count the updates, and the number of the update the loop stops at is worked out once, at the end.
    const auto versions_from = versions;
    const auto versions_end = versions + static_cast<std::uint64_t>(count - n);
    // The last paths of the class of the update before, with their repeat stamp, their length in bits and their
    // ops. The updates of one message mostly belong to one class (the players' pawns): where the next one does, the
    // branch that says so is foreseen, and the position after its paths and the ops that read its values are known
    // without the loads from the data's step to the entity and its class. An entity holds a class's repeat stamp
    // only where it is of that class (each class's ops take a stamp of their own) and the class's ops read into it
    // last: its stamp alone says that the kept paths are its class's, and the class is looked at only where it
    // does not hold the kept one. No entity holds `no_stamp`.
    // The last position from which the kept paths and their values at their longest leave a word to load after
    // them is kept beside them.
    const SlotLayout::LastPaths* kept_last = nullptr;
    auto kept_stamp = SlotLayout::LastPaths::no_stamp;
    std::size_t kept_bits = 0;
    std::size_t kept_room_end = 0;
    const ValueOp* kept_ops = nullptr;
    std::uint64_t kept_written = 0;
    // Most updates have a short head (short_head_bits) with the kept paths right behind it: both are met by one
    // look at the two words loaded at the head, where the kept paths' short heads fit in them, and the head has
    // the room of the kept paths and their values (`short_room_end`, 0 where they do not fit).
    SlotLayout::LastPaths::AfterHead short_head;
    std::size_t short_room_end = 0;
    // Room for the load of each update's head: the first has it where a word may be loaded from the start (then
    // loadable_word_end lies at the start or after it), an update read leaves the position where it has it (its
    // paths and values at their longest had a word after them), and one stepped over looks at it. Data with less
    // than a word to load (none at all, or a message without its data) has no head to load.
    if (r.loadable_bits() < 64 || heard.count < slot_count)
        return n;
    while (versions != versions_end) {
        // The step to the entity's index, its command and its visibility bits from one load, 38 bits at most, as
        // the loop of the other updates reads them. The step is most often below 16 (the entities of one class lie
        // side by side): the six bits of the short form, the command the two above them, without a shift by a
        // count. An update of another command is read by the other loop.
        const auto* bytes = data + (position >> 3);
        const auto shift = static_cast<unsigned>(position & 7);
        std::uint64_t head = 0;
        std::memcpy(&head, bytes, 8);
        head >>= shift;
        std::int64_t next = 0;
        std::size_t at = 0;
        Entity* entity = nullptr;
        // Where the update's values begin.
        std::size_t from = 0;
        // A short head with the kept paths behind it, for an entity that holds the kept stamp: the second word lies
        // 56 bits on, seven bytes on at the same bit of its byte.
        const auto short_met = [&] {
            if (position + short_head_bits<pvs> > short_room_end)
                return false;
            std::uint64_t second = 0;
            std::memcpy(&second, bytes + 7, 8);
            if ((((head ^ short_head.bits[0]) & short_head.masks[0])
                    | (((second >> shift) ^ short_head.bits[1]) & short_head.masks[1]))
                != 0)
                return false;
            next = at_index + static_cast<std::int64_t>(head & 15) + 1;
            at = static_cast<std::size_t>(next);
            if (at >= slot_count)
                return false;
            entity = slots[at].get();
            return entity && entity->kinds_stamp() == kept_stamp;
        };
        if (short_met()) [[likely]] {
            from = position + short_head_bits<pvs> + kept_bits;
        } else {
            unsigned used = 8;
            std::uint64_t step = head & 15;
            if ((head & 0xF0) != 0) [[unlikely]] {
                // Not the short form with the command of a plain update, both looked at by one test: the long form,
                // or another command.
                if ((head & 0x30) == 0)
                    break;
                step = wire::BitReader::ubitvar_of(head, used);
                if ((head >> used) & 3)
                    break;
                used += 2;
            }
            next = at_index + static_cast<std::int64_t>(step) + 1;
            // The entity table holds no index at the entity limit or past it.
            at = static_cast<std::size_t>(next);
            if (at >= slot_count)
                break;
            if constexpr (pvs) {
                const bool leaves = (head >> used) & 1;
                used += 2;
                if (leaves) {
                    // Bits of the head past the data's end are none of the update's: the other loop refuses it.
                    if (position + used > end)
                        break;
                    position += used;
                    at_index = next;
                    ++versions;
                    if (position > loadable_word_end)
                        break;
                    continue;
                }
            }
            entity = slots[at].get();
            if (!entity)
                break;
            // Kept paths of one or two words whose ops were read into this entity before, as skip_last_paths and
            // read_repeated_fields meet them: room to load the paths and every value at its longest, with a word
            // after them. The ops' first read grew the entity's table to their slots.
            if (entity->kinds_stamp() != kept_stamp) {
                const auto& paths = entity->class_info().slots.last_paths;
                if (entity->kinds_stamp() != paths.repeat_stamp || paths.repeat_bits > loadable_word_end)
                    break;
                kept_last = &paths;
                kept_stamp = paths.repeat_stamp;
                kept_bits = paths.bit_count;
                kept_room_end = loadable_word_end - paths.repeat_bits;
                kept_ops = paths.value_ops.data();
                kept_written = paths.written;
                short_head = paths.short_heads[pvs];
                short_room_end = short_head.fits ? kept_room_end : 0;
            }
            if (position + used > kept_room_end)
                break;
            if (!kept_last->met_whole_at(data, position + used))
                break;
            from = position + used + kept_bits;
        }
        const auto after = detail::read_ops<true>(kept_ops, data, from, entity->values_held());
        // An update that reaches past the data's end (its paths met or its values read in the bytes after it) is
        // read again by the other loop, which refuses it: a refused message fails the whole read.
        if (after > end)
            break;
        position = after;
        at_index = next;
        entity->set_version(++versions, kept_written);
        if (heard_flags[at]) [[unlikely]] {
            visitor_.on_entity(context_, EntityEvent::updated, *entity);
            heard_flags = visitor_.heard().flags;
            // What the visitor did to the classes is not known here: their paths are looked at again.
            kept_stamp = SlotLayout::LastPaths::no_stamp;
            short_room_end = 0;
        }
    }
    versions_ = versions;
    r.skip_bits(position - r.position());
    index = at_index;
    return n + static_cast<std::int32_t>(versions - versions_from);
}

std::optional<std::string> Run::packet_entities(Span bytes)
{
    PacketEntities message;
    if (!decode(bytes, message))
        return "an entity message is no valid message";
    if (!serializers_ || class_bits_ == 0)
        return "entities arrive before their classes";
    // The entity data lies in the message, before the bytes after it that may be loaded.
    const auto* buffer_end = message_room_.data() + message_room_.size();
    const auto* data_end = message.entity_data.data() + message.entity_data.size();
    const bool in_buffer = !message.entity_data.empty() && message.entity_data.data() >= message_room_.data()
        && data_end <= buffer_end;
    wire::BitReader r(message.entity_data, in_buffer ? static_cast<std::size_t>(buffer_end - data_end) : 0);
    std::int64_t index = -1;
    const bool pvs = message.has_pvs_vis_bits > 0;
    for (std::int32_t n = 0; n < message.updated_entries; ++n) {
        // Most updates are read in the loop of the repeated ones; this one reads the others, one at a time.
        n = pvs ? read_repeated_updates<true>(r, n, message.updated_entries, index)
                : read_repeated_updates<false>(r, n, message.updated_entries, index);
        if (n >= message.updated_entries)
            break;
        std::uint32_t command = 0;
        const bool from_word = r.bits_left() >= 64;
        if (from_word) {
            // The step to the entity's index and its command from one load: 36 bits at most, inside the 57 that one
            // holds, and neither runs past the data's end.
            const auto word = r.peek_word();
            unsigned used = 0;
            index += static_cast<std::int64_t>(wire::BitReader::ubitvar_of(word, used)) + 1;
            command = static_cast<std::uint32_t>(word >> used) & 3;
            r.skip_bits(used + 2);
        } else {
            index += static_cast<std::int64_t>(r.read_ubitvar()) + 1;
            if (r.overflowed())
                return "an entity message runs past its end";
        }
        if (index < 0 || index >= max_entities)
            return "an entity index lies beyond the entity table";
        auto at = static_cast<std::uint32_t>(index);
        auto& slots = entities_.entities_;
        if (slots.size() <= at)
            slots.resize(at + 1);
        if (!from_word)
            command = r.read_bits(2);
        if (command & 1) {
            if ((command & 2) && slots[at]) {
                visitor_.on_entity(context_, EntityEvent::deleted, *slots[at]);
                let_go(slots[at]->class_info(), at);
                slots[at].reset();
            }
            continue;
        }
        if (command & 2) {
            if (auto failure = create_entity(r, at))
                return failure;
            continue;
        }
        if (pvs && (r.read_bits(2) & 1))
            continue;
        if (!slots[at])
            return "an update names the entity " + std::to_string(at) + " that does not exist";
        auto& entity = *slots[at];
        std::uint64_t written = 0;
        switch (read_repeated_fields(r, entity, written)) {
        case Repeated::read:
            break;
        case Repeated::not_repeated:
            if (auto failure = read_new_fields(r, entity, written))
                return failure;
            break;
        case Repeated::failed:
            return repeated_failure(entity);
        }
        entity.set_version(++versions_, written);
        if (visitor_.hears_updates(at))
            visitor_.on_entity(context_, EntityEvent::updated, entity);
    }
    return std::nullopt;
}

std::optional<std::string> Run::game_event(Span bytes)
{
    std::optional<base::BudgetCharge> decoded;
    if (bytes.size() > small_event_bytes) {
        if (auto charged = decoded.emplace(budget_).grow(base::bytes_for(bytes.size(), decoded_event_bytes_per_byte));
            !charged)
            return charged.error().to_string();
    }
    GameEventMessage message;
    if (!decode(bytes, message))
        return "a game event is no valid message";
    auto descriptor = events_.find(message.event_id);
    if (descriptor == events_.end())
        return std::nullopt; // an event the list does not describe has no names for its keys
    visitor_.on_game_event(context_, GameEvent(descriptor->second, message));
    return std::nullopt;
}

} // namespace

const std::array<std::uint8_t, Visitor::entity_limit> Visitor::every_index = [] {
    std::array<std::uint8_t, entity_limit> flags {};
    flags.fill(1);
    return flags;
}();

const GameEventKeyValue* GameEvent::key(std::string_view name) const
{
    const auto& keys = descriptor_->keys;
    for (std::size_t i = 0; i < keys.size() && i < message_->keys.size(); ++i)
        if (keys[i].name == name)
            return &message_->keys[i];
    return nullptr;
}

base::Result<ParseSummary, std::string> parse(DemoBytes& data, Visitor& visitor, base::MemoryBudget& budget,
                                              const std::function<void(std::size_t)>& done_before,
                                              std::stop_token stop, FrameWalker* walker)
{
    Run run(data, visitor, budget, done_before, std::move(stop), walker);
    return run.run();
}

} // namespace cs2_demo::parser
