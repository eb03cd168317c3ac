/*
 * Turns the nodes of a KV3 block into Value trees, for two layouts. In the lane layout, read_value
 * charges the budget and guards the depth, read_node picks a reader by type, and the container
 * readers call back into them for their children. Type bytes, payloads of each width and version 5
 * object counts lie in separate runs, each with its own position in the shared Reader, so every
 * read must happen in the order the block was laid out. The legacy layout keeps everything in line
 * behind one Cursor and recurses through read_legacy_value alone. Errors travel up through TRY,
 * and positions already advanced are not rewound.
 */
#include "cs2-assets/kv3/nodes.h"

#include <fmt/format.h>

#include <bit>
#include <cstring>

namespace {

using assets::asset_error;
using assets::AssetError;
using namespace assets::kv3;

// Copies through memcpy because lane and cursor positions need not be aligned for T; casting the
// pointer and reading through it would be undefined behaviour. The caller must have checked that
// sizeof(T) bytes are there.
template <typename T>
T load(const std::uint8_t* at)
{
    T value;
    std::memcpy(&value, at, sizeof(T));
    static_assert(std::endian::native == std::endian::little, "the blocks are little-endian");
    return value;
}

AssetError out_of_budget()
{
    return asset_error("KV3 block holds more values than its size allows");
}

// `room` is the whole allowance the block started with, not what is left of it, so the message
// names the limit that was hit.
AssetError out_of_memory(std::uint64_t room)
{
    return asset_error(fmt::format("KV3 values take more than {} bytes in memory", room));
}

AssetError too_deep()
{
    return asset_error(fmt::format("KV3 nested deeper than {}", max_depth));
}

// The types that count as a nesting level: array, object and the three typed arrays. A new type
// whose reader recurses must be added here, or read_value and read_typed_array would let it nest
// without limit.
bool is_container(std::uint8_t type)
{
    return type == 8 || type == 9 || type == 10 || type == 24 || type == 25;
}

// Maps widths 1, 2, 4 and 8 to lanes 0 to 3. Any other width also lands on lane 3, so callers must
// pass one of these four.
int width_index(int width)
{
    return width == 1 ? 0 : width == 2 ? 1 : width == 4 ? 2 : 3;
}

// The auxiliary lanes lie in the first buffer in every version. The main lanes share that buffer
// except in version 5, where main_buffer() gives the second.
std::span<const std::uint8_t> buffer_of(const Reader& reader, LaneChoice lanes)
{
    return lanes == LaneChoice::Auxiliary ? std::span<const std::uint8_t>(reader.first) : reader.main_buffer();
}

// The next `width` bytes of the chosen lane.
base::Result<const std::uint8_t*, AssetError> take_scalar(Reader& reader, LaneChoice lanes, int width)
{
    // The pointer refers into the reader's own buffer and stays valid only while that buffer is
    // neither resized nor replaced.
    auto run = TRY(take_lane_run(reader, lanes, width, 1));
    return run.data();
}

// The size of T alone selects the lane: a float and an int32 both come from the 4-byte lane, in
// the order they are asked for.
template <typename T>
base::Result<T, AssetError> scalar(Reader& reader, LaneChoice lanes)
{
    const std::uint8_t* at = TRY(take_scalar(reader, lanes, sizeof(T)));
    return load<T>(at);
}

// Names and strings whose index lies outside the table share this one text: a text of their own would cost the heap
// for each such value, which the block pays only four bytes for.
const Text& empty_text()
{
    // Made once, even with several threads reading, and never destroyed, so references to it hold
    // until the process ends. No block's budget is charged for it.
    static const Text* const empty = new Text(make_text(""));
    return *empty;
}

const Text& text_at(const std::vector<Text>& strings, std::int32_t index)
{
    // The sign is tested first: cast to size_t, -1 would become a huge index. With 3 strings,
    // indices 0 to 2 hit the table, while -1 and 3 give the empty text.
    if (index < 0 || static_cast<std::size_t>(index) >= strings.size())
        return empty_text();
    return strings[static_cast<std::size_t>(index)];
}

// Every element and member of a list has a type byte of its own: a count that more than the type bytes left could
// make is refused before its list is made.
base::Result<void, AssetError> need_types(const Reader& reader, std::uint64_t count)
{
    // The first test keeps the unsigned subtraction from wrapping when the position is already
    // past the end.
    if (reader.types_position > reader.types_end || reader.types_end - reader.types_position < count)
        return base::unexpected(asset_error("KV3 types exhausted"));
    return {};
}

// Reads a count, one element type shared by all elements, then the bare payloads. Type 10 has a
// 4-byte count, types 24 and 25 a single byte, so those two hold at most 255 elements. The count
// and the element type come from the main side even for type 25.
base::Result<Value, AssetError> read_typed_array(Reader& reader, std::uint8_t type)
{
    std::uint64_t count = 0;
    if (type == 10) {
        std::int32_t stored = TRY(read_lane_count(reader));
        count = stored < 0 ? 0 : static_cast<std::uint64_t>(stored);
    } else {
        count = TRY(scalar<std::uint8_t>(reader, LaneChoice::Main));
    }
    const std::uint8_t element = TRY(read_type(reader)).type;
    // The elements are paid for here in one go, since they are read by read_node, which charges
    // nothing. With 10 values left, an array of 4 leaves 6 for the rest of the block.
    if (reader.budget.values < count)
        return base::unexpected(out_of_budget());
    reader.budget.values -= count;
    // Only type 25 draws its elements from the auxiliary lanes.
    const LaneChoice lanes = type == 25 ? LaneChoice::Auxiliary : LaneChoice::Main;
    Array elements;
    if (element == 11 || element == 12 || element == 19) {
        // The run is taken before memory is charged, so a count the lane cannot supply fails
        // without reserving anything. One bounds check then covers all the elements.
        auto run = TRY(take_lane_run(reader, lanes, 4, count));
        TRY(make_room(reader.budget, elements, count));
        for (std::uint64_t i = 0; i < count; ++i) {
            const std::uint8_t* at = run.data() + i * 4;
            if (element == 11)
                elements.emplace_back(std::int64_t(load<std::int32_t>(at)));
            else if (element == 12)
                elements.emplace_back(std::uint64_t(load<std::uint32_t>(at)));
            else
                elements.emplace_back(double(load<float>(at)));
        }
        return Value(std::move(elements));
    }
    // Each stored byte grows into a full Value, so the memory charge is many times the size of the
    // run.
    if (element == 23) {
        auto run = TRY(take_lane_run(reader, lanes, 1, count));
        TRY(make_room(reader.budget, elements, count));
        for (std::uint8_t byte : run)
            elements.emplace_back(std::uint64_t(byte));
        return Value(std::move(elements));
    }
    // The other elements may take no bytes of the block at all: only their memory bounds them.
    TRY(make_room(reader.budget, elements, count));
    // The depth is guarded here because read_node, unlike read_value, does not do it. An array of
    // constants such as type 13 never enters a new level.
    const bool nested = is_container(element);
    for (std::uint64_t i = 0; i < count; ++i) {
        if (nested && reader.depth >= max_depth)
            return base::unexpected(too_deep());
        reader.depth += nested;
        // The result is kept whole rather than unwrapped with TRY, so that the depth is restored
        // on failure too.
        auto value = read_node(reader, element, lanes);
        reader.depth -= nested;
        if (!value)
            return base::unexpected(std::move(value.error()));
        elements.push_back(std::move(*value));
    }
    return Value(std::move(elements));
}

// Each element brings its own type byte and goes through read_value, which charges it singly. A
// negative count reads as an empty array.
base::Result<Value, AssetError> read_array(Reader& reader)
{
    std::int32_t stored = TRY(read_lane_count(reader));
    const std::uint64_t count = stored < 0 ? 0 : static_cast<std::uint64_t>(stored);
    TRY(need_types(reader, count));
    Array elements;
    TRY(make_room(reader.budget, elements, count));
    for (std::uint64_t i = 0; i < count; ++i) {
        auto type = TRY(read_type(reader));
        elements.push_back(TRY(read_value(reader, type.type)));
    }
    return Value(std::move(elements));
}

// Members are appended in stored order, and a repeated name is kept as a further member. For each
// one the type byte is read first, then the name index, then the value. The name must precede the
// value because both may draw on the same 4-byte lane, as a string value does.
base::Result<Value, AssetError> read_object(Reader& reader)
{
    std::int32_t stored = 0;
    // Version 5 keeps object counts in a table of their own; earlier versions mix them into the
    // main 4-byte lane with the other counts.
    if (reader.version == 5) {
        if (reader.object_counts_position + 4 > reader.object_counts_end)
            return base::unexpected(asset_error("KV3 object lengths exhausted"));
        stored = static_cast<std::int32_t>(TRY(read_u32_at(reader.second, reader.object_counts_position)));
        reader.object_counts_position += 4;
    } else {
        stored = TRY(read_lane_count(reader));
    }
    const std::uint64_t count = stored < 0 ? 0 : static_cast<std::uint64_t>(stored);
    TRY(need_types(reader, count));
    Object members;
    TRY(make_room(reader.budget, members, count));
    for (std::uint64_t i = 0; i < count; ++i) {
        auto type = TRY(read_type(reader));
        std::int32_t name = TRY(scalar<std::int32_t>(reader, LaneChoice::Main));
        Text text = text_at(reader.strings, name);
        // Read before the member is built: leaving through TRY in the middle of building it would leak its name.
        Value value = TRY(read_value(reader, type.type));
        members.push_back({std::move(text), std::move(value)});
    }
    return Value(std::move(members));
}

base::Result<Value, AssetError> read_blob(Reader& reader)
{
    // From version 2 on, the node holds no size or bytes: blobs were gathered beforehand and are
    // handed out in the order their nodes are met. Nothing is charged here for them.
    if (reader.version >= 2) {
        if (reader.next_blob >= reader.blobs.size())
            return base::unexpected(asset_error("KV3 blob index out of range"));
        return Value(reader.blobs[reader.next_blob++]);
    }
    std::int32_t size = TRY(read_lane_count(reader));
    // An empty blob still costs its overhead; otherwise a block could make any number of them
    // without touching the memory budget.
    if (size <= 0) {
        TRY(charge(reader.budget, blob_overhead));
        return Value(make_bytes({}));
    }
    auto run = TRY(take_lane_run(reader, LaneChoice::Main, 1, static_cast<std::uint64_t>(size)));
    TRY(charge(reader.budget, run.size() + blob_overhead));
    return Value(make_bytes(run));
}

base::Result<std::uint8_t, AssetError> type_byte(Reader& reader)
{
    // Two limits apply: the declared end of the type bytes, then the real size of the buffer,
    // which that end might exceed.
    if (reader.types_position >= reader.types_end)
        return base::unexpected(asset_error("KV3 types exhausted"));
    auto buffer = reader.types_buffer();
    if (reader.types_position >= buffer.size())
        return base::unexpected(asset_error("KV3 types"));
    return buffer[reader.types_position++];
}

// The node types 13 to 18 carry no bytes, their value being the type itself; the legacy and the newer block share
// them.
Value constant_node(std::uint8_t type)
{
    // Callers pass only 13 to 18; any other number would come back as 1.0 rather than as an error.
    switch (type) {
    case 13:
        return Value(true);
    case 14:
        return Value(false);
    case 15:
        return Value(std::int64_t(0));
    case 16:
        return Value(std::int64_t(1));
    case 17:
        return Value(0.0);
    case 18:
    default:
        return Value(1.0);
    }
}

} // namespace

base::Result<void, AssetError> Cursor::need(std::size_t count) const
{
    // Comparing with what remains avoids the overflow that position_ + count could meet with a
    // huge count. It relies on position_ never exceeding the size: the moves below keep that, and
    // the starting position must respect it.
    if (count > bytes_.size() - position_)
        return base::unexpected(
            asset_error(fmt::format("KV3 read past end ({} + {} > {})", position_, count, bytes_.size())));
    return {};
}

base::Result<std::uint8_t, AssetError> Cursor::read_u8()
{
    TRY(need(1));
    return bytes_[position_++];
}

base::Result<std::uint16_t, AssetError> Cursor::read_u16()
{
    TRY(need(2));
    position_ += 2;
    return load<std::uint16_t>(bytes_.data() + position_ - 2);
}

base::Result<std::uint32_t, AssetError> Cursor::read_u32()
{
    TRY(need(4));
    position_ += 4;
    return load<std::uint32_t>(bytes_.data() + position_ - 4);
}

base::Result<std::int32_t, AssetError> Cursor::read_i32()
{
    return static_cast<std::int32_t>(TRY(read_u32()));
}

base::Result<std::uint64_t, AssetError> Cursor::read_u64()
{
    TRY(need(8));
    position_ += 8;
    return load<std::uint64_t>(bytes_.data() + position_ - 8);
}

base::Result<std::int32_t, AssetError> Cursor::read_size()
{
    // The size is looked at before the cursor moves, so a negative one leaves the position
    // unchanged, as a short read does.
    TRY(need(4));
    std::int32_t size = load<std::int32_t>(bytes_.data() + position_);
    if (size < 0)
        return base::unexpected(asset_error("negative KV3 size"));
    position_ += 4;
    return size;
}

base::Result<std::span<const std::uint8_t>, AssetError> Cursor::take(std::size_t count)
{
    TRY(need(count));
    position_ += count;
    return bytes_.subspan(position_ - count, count);
}

base::Result<std::uint32_t, AssetError> assets::kv3::read_u32_at(std::span<const std::uint8_t> buffer, std::uint64_t offset)
{
    // The offset is tested first so that the subtraction cannot wrap. In a buffer of 10 bytes, 6
    // is the last offset that works.
    if (offset > buffer.size() || buffer.size() - offset < 4)
        return base::unexpected(asset_error("KV3 read"));
    return load<std::uint32_t>(buffer.data() + offset);
}

base::Result<std::uint16_t, AssetError> assets::kv3::read_u16_at(std::span<const std::uint8_t> buffer, std::uint64_t offset)
{
    if (offset > buffer.size() || buffer.size() - offset < 2)
        return base::unexpected(asset_error("KV3 read"));
    return load<std::uint16_t>(buffer.data() + offset);
}

base::Result<void, AssetError> assets::kv3::charge(Budget& budget, std::uint64_t bytes)
{
    // The block's own limit is checked first, then the shared budget is asked, and only then is
    // the block's share reduced, so a refusal by either leaves `budget` as it was.
    if (budget.bytes < bytes)
        return base::unexpected(out_of_memory(budget.room));
    if (budget.shared != nullptr)
        if (auto taken = budget.shared->charge(bytes); !taken)
            return base::unexpected(budget_error(taken.error()));
    budget.bytes -= bytes;
    return {};
}

Lane& LaneSet::of_width(int width)
{
    return lanes[width_index(width)];
}

// Up to version 2 the low 7 bits are the type; later only the low 6 are, and bit 6 announces one
// more byte, which is read and dropped. In version 3, 0xC9 takes three bytes in all: itself, the
// flags and the dropped one, giving type 9. Skipping the extra byte would shift every later type.
base::Result<NodeType, AssetError> assets::kv3::read_type(Reader& reader)
{
    NodeType node;
    std::uint8_t byte = TRY(type_byte(reader));
    if (reader.version <= 2) {
        if (byte & 0x80)
            node.flags = TRY(type_byte(reader));
        node.type = byte & 0x7f;
        return node;
    }
    if (byte & 0x80)
        node.flags = TRY(type_byte(reader));
    if (byte & 0x40)
        TRY(type_byte(reader));
    node.type = byte & 0x3f;
    return node;
}

base::Result<Value, AssetError> assets::kv3::read_value(Reader& reader, std::uint8_t type)
{
    if (reader.budget.values == 0)
        return base::unexpected(out_of_budget());
    --reader.budget.values;
    if (!is_container(type))
        return read_node(reader, type, LaneChoice::Main);
    // A root container starts at depth 0, so 128 nested containers are accepted and the 129th is
    // refused.
    if (reader.depth >= max_depth)
        return base::unexpected(too_deep());
    ++reader.depth;
    // Held without TRY, so the level is left again even when reading fails.
    auto value = read_node(reader, type, LaneChoice::Main);
    --reader.depth;
    return value;
}

// Dispatches on the type without charging a value or checking the depth; the caller must have done
// both. `lanes` affects plain numbers and booleans only: string indices, blobs and nested
// containers go back to the main lanes. Narrow numbers are widened to 64 bits, keeping their
// signedness.
base::Result<Value, AssetError> assets::kv3::read_node(Reader& reader, std::uint8_t type, LaneChoice lanes)
{
    switch (type) {
    case 1:
        return Value();
    case 2:
        return Value(TRY(scalar<std::uint8_t>(reader, lanes)) != 0);
    case 3:
        return Value(TRY(scalar<std::int64_t>(reader, lanes)));
    case 4:
        return Value(TRY(scalar<std::uint64_t>(reader, lanes)));
    case 5:
        return Value(TRY(scalar<double>(reader, lanes)));
    case 6:
        return Value(text_at(reader.strings, TRY(scalar<std::int32_t>(reader, LaneChoice::Main))));
    case 7:
        return read_blob(reader);
    case 8:
        return read_array(reader);
    case 9:
        return read_object(reader);
    case 10:
    case 24:
    case 25:
        return read_typed_array(reader, type);
    case 11:
        return Value(std::int64_t(TRY(scalar<std::int32_t>(reader, lanes))));
    case 12:
        return Value(std::uint64_t(TRY(scalar<std::uint32_t>(reader, lanes))));
    case 13:
    case 14:
    case 15:
    case 16:
    case 17:
    case 18:
        return constant_node(type);
    case 19:
        return Value(double(TRY(scalar<float>(reader, lanes))));
    case 20:
        return Value(std::int64_t(TRY(scalar<std::int16_t>(reader, lanes))));
    case 21:
        return Value(std::uint64_t(TRY(scalar<std::uint16_t>(reader, lanes))));
    case 22:
        return Value(std::int64_t(TRY(scalar<std::int8_t>(reader, lanes))));
    case 23:
        return Value(std::uint64_t(TRY(scalar<std::uint8_t>(reader, lanes))));
    case 26:
        return Value(std::uint64_t(0));
    case 27:
        return Value(std::uint64_t(1));
    default:
        return base::unexpected(asset_error(fmt::format("unknown KV3 node type {}", type)));
    }
}

base::Result<std::span<const std::uint8_t>, AssetError> assets::kv3::take_lane_run(Reader& reader, LaneChoice lanes,
                                                                                   int width, std::uint64_t count)
{
    LaneSet& set = lanes == LaneChoice::Auxiliary ? reader.auxiliary : reader.main;
    Lane& lane = set.of_width(width);
    // count is at most 2^31 and width 8, so the product cannot overflow.
    const std::uint64_t bytes = count * static_cast<std::uint64_t>(width);
    // Testing the position against the end first keeps the subtraction from wrapping. With
    // position 4, width 4 and count 3, the run needs 12 bytes, so the end must be at least 16.
    if (lane.position > lane.end || lane.end - lane.position < bytes)
        return base::unexpected(asset_error(fmt::format("KV3 {}-byte lane exhausted", width)));
    auto buffer = buffer_of(reader, lanes);
    // Only the auxiliary lanes of a version 5 block can be declared past their buffer; they fail here.
    if (lane.position + bytes > buffer.size())
        return base::unexpected(asset_error(fmt::format("KV3 {}-byte lane outside its buffer", width)));
    auto run = buffer.subspan(static_cast<std::size_t>(lane.position), static_cast<std::size_t>(bytes));
    // Moved only once both checks have passed, so a refused run consumes nothing.
    lane.position += bytes;
    return run;
}

base::Result<std::int32_t, AssetError> assets::kv3::read_lane_count(Reader& reader)
{
    return scalar<std::int32_t>(reader, LaneChoice::Main);
}

base::Result<std::uint8_t, AssetError> assets::kv3::read_legacy_type(Cursor& body, bool flag_bytes)
{
    // With flag_bytes, 0x89 consumes a second byte and gives type 9; without it, the same byte
    // gives 9 and the next byte belongs to the payload.
    const std::uint8_t byte = TRY(body.read_u8());
    if (flag_bytes && (byte & 0x80))
        TRY(body.read_u8());
    return static_cast<std::uint8_t>(byte & 0x7f);
}

base::Result<Value, AssetError> assets::kv3::read_legacy_value(Cursor& body, const std::vector<Text>& strings,
                                                               std::uint8_t type, int depth, Budget& budget,
                                                               bool flag_bytes)
{
    // Every element passes through here, those of typed arrays included, so unlike in
    // read_typed_array nothing is deducted ahead for them.
    if (budget.values == 0)
        return base::unexpected(out_of_budget());
    --budget.values;
    switch (type) {
    case 1:
        return Value();
    case 2:
        return Value(TRY(body.read_u8()) != 0);
    case 3:
        return Value(static_cast<std::int64_t>(TRY(body.read_u64())));
    case 4:
        return Value(TRY(body.read_u64()));
    case 5:
        // The eight bytes are the bit pattern of the double, so they are reinterpreted, not
        // converted as a number.
        return Value(std::bit_cast<double>(TRY(body.read_u64())));
    case 6:
        return Value(text_at(strings, TRY(body.read_i32())));
    case 7: {
        std::int32_t size = TRY(body.read_size());
        // Taking the bytes first proves the declared size is really there before memory is charged
        // for it.
        auto bytes = TRY(body.take(static_cast<std::size_t>(size)));
        TRY(charge(budget, bytes.size() + blob_overhead));
        return Value(make_bytes(bytes));
    }
    case 8:
    case 10: {
        // 10 is the typed array: one element type for all elements, which carry no type bytes of their own.
        if (depth >= max_depth)
            return base::unexpected(too_deep());
        std::int32_t count = TRY(body.read_size());
        const bool typed = type == 10;
        const std::uint8_t shared = typed ? TRY(read_legacy_type(body, flag_bytes)) : 0;
        // Each element of an untyped array has a type byte of its own; those of a typed one may take no bytes.
        if (!typed)
            TRY(body.need(static_cast<std::size_t>(count)));
        Array elements;
        // For a typed array this charge is the only check on the count before the list is
        // reserved.
        TRY(make_room(budget, elements, static_cast<std::uint64_t>(count)));
        for (std::int32_t i = 0; i < count; ++i) {
            std::uint8_t element = typed ? shared : TRY(read_legacy_type(body, flag_bytes));
            elements.push_back(TRY(read_legacy_value(body, strings, element, depth + 1, budget, flag_bytes)));
        }
        return Value(std::move(elements));
    }
    case 9: {
        if (depth >= max_depth)
            return base::unexpected(too_deep());
        std::int32_t count = TRY(body.read_size());
        // Each member has its name and its type byte.
        TRY(body.need(static_cast<std::size_t>(count) * 5));
        Object members;
        TRY(make_room(budget, members, static_cast<std::uint64_t>(count)));
        for (std::int32_t i = 0; i < count; ++i) {
            // The name comes before the type byte here, the reverse of the order in read_object.
            Text name = text_at(strings, TRY(body.read_i32()));
            std::uint8_t member = TRY(read_legacy_type(body, flag_bytes));
            Value value = TRY(read_legacy_value(body, strings, member, depth + 1, budget, flag_bytes));
            members.push_back({std::move(name), std::move(value)});
        }
        return Value(std::move(members));
    }
    case 11:
        return Value(std::int64_t(TRY(body.read_i32())));
    case 12:
        return Value(std::uint64_t(TRY(body.read_u32())));
    case 13:
    case 14:
    case 15:
    case 16:
    case 17:
    case 18:
        return constant_node(type);
    // Types 19 to 27, which read_node accepts, are errors in this form.
    default:
        return base::unexpected(asset_error(fmt::format("legacy KV3 type {}", type)));
    }
}
