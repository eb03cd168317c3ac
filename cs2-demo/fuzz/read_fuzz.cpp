// Any bytes given to the demo reader end in a Demo or a DemoError: no crash, no hang, and no more heap than the
// reader states for a whole read of a demo of that size (read.h: its ratio of the demo as unpacked, and its floor);
// more is a finding.
// The mutator changes demos as the reader sees them: frames, and the messages inside packets, as units (copied many
// times, dropped, moved), with packed frames, packed string tables and zstd files unpacked before and packed again
// after a change, so that inputs reach the string tables, class lists and serializers a byte mutator never builds.
// With MARROWFIN_FUZZ_SEEDS=<folder> it writes its seeds there instead: the synthetic shapes, and the demos whose few
// bytes ask the reader for gigabytes (tools/demo_writer/hostile.h), full size and small.
#include "cs2-demo/container.h"
#include "cs2-demo/read.h"
#include "cs2-demo/wire/bit_reader.h"
#include "cs2-demo/wire/proto_reader.h"

#include "test-support/fuzz_heap.h"
#include "test-support/fuzz_seeds.h"
#include "test-support/fuzz_units.h"
#include "tools/demo_writer/bits.h"
#include "tools/demo_writer/hostile.h"
#include "tools/demo_writer/shapes.h"

#include <snappy.h>
#include <zstd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>


namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint8_t zstd_magic[4] = {0x28, 0xB5, 0x2F, 0xFD};
constexpr std::uint8_t demo_magic[8] = {'P', 'B', 'D', 'E', 'M', 'S', '2', 0};
constexpr std::uint32_t packed_flag = 64;
constexpr std::uint32_t file_info = 2;
constexpr std::uint32_t packet = 7;
constexpr std::uint32_t signon_packet = 8;
constexpr std::uint32_t create_string_table = 44;
// A mutant's demo grows no larger than this, or than the demo it came from.
constexpr std::size_t most_mutant_bytes = std::size_t(64) << 20;
// A demo longer than this (the full-size hostile seeds) mostly gives mutants that keep a few of its frames: what it
// asks for stays, and the fuzzer gets inputs it can run many times a second.
constexpr std::size_t long_demo_bytes = std::size_t(8) << 20;

bool is_zstd(const std::uint8_t* data, std::size_t size)
{
    return size >= 4 && std::memcmp(data, zstd_magic, 4) == 0;
}

// What a zstd stream unpacks to, counted without keeping it; the part before a damaged or missing end counts.
std::uint64_t zstd_content_size(const std::uint8_t* data, std::size_t size)
{
    std::unique_ptr<ZSTD_DStream, decltype(&ZSTD_freeDStream)> stream(ZSTD_createDStream(), ZSTD_freeDStream);
    if (!stream)
        return 0;
    // As the reader counts it: a frame past the window limit is refused at its header.
    ZSTD_DCtx_setParameter(stream.get(), ZSTD_d_windowLogMax, replay::unpack::zstd_window_log);
    std::vector<std::uint8_t> chunk(ZSTD_DStreamOutSize());
    ZSTD_inBuffer in {data, size, 0};
    std::uint64_t total = 0;
    while (total <= replay::unpack::unpacked_limit) {
        ZSTD_outBuffer out {chunk.data(), chunk.size(), 0};
        const std::size_t left = ZSTD_decompressStream(stream.get(), &out, &in);
        if (ZSTD_isError(left))
            break;
        total += out.pos;
        if (in.pos == in.size && out.pos < out.size)
            break;
    }
    return total;
}

// What a demo's bytes come to unpacked, as a zstd frame declares it (the mutants' frames all do).
std::uint64_t declared_size(const std::uint8_t* data, std::size_t size)
{
    if (!is_zstd(data, size))
        return size;
    const auto declared = ZSTD_getFrameContentSize(data, size);
    return declared == ZSTD_CONTENTSIZE_UNKNOWN || declared == ZSTD_CONTENTSIZE_ERROR ? size : declared;
}

std::string snappy_packed(const std::string& plain)
{
    std::string out;
    snappy::Compress(plain.data(), plain.size(), &out);
    return out;
}

std::optional<std::string> snappy_unpacked(const std::string& packed)
{
    std::size_t length = 0;
    if (!snappy::GetUncompressedLength(packed.data(), packed.size(), &length) || length > most_mutant_bytes)
        return std::nullopt;
    std::string out;
    if (!snappy::Uncompress(packed.data(), packed.size(), &out))
        return std::nullopt;
    return out;
}

void put_varint(std::string& out, std::uint64_t value)
{
    do {
        auto byte = static_cast<char>(value & 0x7F);
        value >>= 7;
        out.push_back(static_cast<char>(byte | (value ? 0x80 : 0)));
    } while (value);
}

// A frame as the reader sees it: its payload unpacked when it came packed and unpacks, packed again when joined.
struct Frame {
    std::uint32_t command = 0; // with the packed flag only when the payload stays as it came
    bool repack = false;
    std::uint32_t tick = 0;
    std::string payload;
};

// A demo cut into its frames; what follows the last readable frame stays as it is.
struct SplitDemo {
    bool zstd = false;
    std::string head; // the magic and the two offsets
    std::vector<Frame> frames;
    std::string tail;
    std::size_t plain_size = 0;
};

std::optional<SplitDemo> split(const std::uint8_t* data, std::size_t size)
{
    SplitDemo demo;
    Bytes plain;
    if (is_zstd(data, size)) {
        auto unpacked = cs2_demo::unzstd(std::span(data, size));
        if (!unpacked)
            return std::nullopt;
        plain = std::move(unpacked->bytes);
        demo.zstd = true;
    } else {
        plain.assign(data, data + size);
    }
    if (plain.size() < 16 || std::memcmp(plain.data(), demo_magic, 8) != 0)
        return std::nullopt;
    demo.plain_size = plain.size();
    const auto text = [&](std::size_t at, std::size_t count) {
        return std::string(reinterpret_cast<const char*>(plain.data()) + at, count);
    };
    demo.head = text(0, 16);
    cs2_demo::BytesInMemory bytes(plain);
    std::size_t at = cs2_demo::frames_start;
    cs2_demo::Frame read;
    while (at < plain.size() && cs2_demo::read_frame(bytes, at, read)) {
        Frame frame;
        frame.command = read.command | (read.compressed ? packed_flag : 0);
        frame.tick = read.tick;
        frame.payload = text(read.payload, read.size);
        if (read.compressed) {
            if (auto unpacked = snappy_unpacked(frame.payload)) {
                frame.payload = std::move(*unpacked);
                frame.command &= ~packed_flag;
                frame.repack = true;
            }
        }
        demo.frames.push_back(std::move(frame));
        at = read.end;
    }
    demo.tail = text(at, plain.size() - at);
    return demo;
}

// The demo's bytes, with the file-info offset on its last file-info frame; none when they would be longer than
// `most` unpacked.
std::optional<Bytes> join(const SplitDemo& demo, std::size_t most)
{
    std::string plain = demo.head;
    std::optional<std::uint32_t> info_at;
    for (const auto& frame : demo.frames) {
        if ((frame.command & ~packed_flag) == file_info && plain.size() <= UINT32_MAX)
            info_at = static_cast<std::uint32_t>(plain.size());
        const std::string body = frame.repack ? snappy_packed(frame.payload) : frame.payload;
        put_varint(plain, frame.command | (frame.repack ? packed_flag : 0));
        put_varint(plain, frame.tick);
        put_varint(plain, body.size());
        plain += body;
        if (plain.size() > most)
            return std::nullopt;
    }
    plain += demo.tail;
    if (plain.size() > most)
        return std::nullopt;
    if (info_at)
        std::memcpy(plain.data() + 8, &*info_at, 4);
    Bytes out(plain.size());
    std::memcpy(out.data(), plain.data(), plain.size());
    if (!demo.zstd)
        return out;
    Bytes packed(ZSTD_compressBound(out.size()));
    const std::size_t length = ZSTD_compress(packed.data(), packed.size(), out.data(), out.size(), 1);
    if (ZSTD_isError(length))
        return std::nullopt;
    packed.resize(length);
    return packed;
}

// A Protocol Buffers message as its fields, each kept as it came.
struct Field {
    std::uint32_t number = 0;
    cs2_demo::wire::WireType type = cs2_demo::wire::WireType::varint;
    std::uint64_t value = 0;
    std::string bytes;
};

std::vector<Field> fields_of(const std::string& message)
{
    std::vector<Field> fields;
    cs2_demo::wire::ProtoReader reader(
        std::span(reinterpret_cast<const std::uint8_t*>(message.data()), message.size()));
    cs2_demo::wire::ProtoField field;
    while (reader.next(field))
        fields.push_back({field.number, field.type, field.value,
                          std::string(reinterpret_cast<const char*>(field.bytes.data()), field.bytes.size())});
    return fields;
}

std::string message_of(const std::vector<Field>& fields)
{
    using cs2_demo::wire::WireType;
    std::string out;
    for (const auto& f : fields) {
        put_varint(out, (static_cast<std::uint64_t>(f.number) << 3) | static_cast<std::uint64_t>(f.type));
        switch (f.type) {
        case WireType::varint:
            put_varint(out, f.value);
            break;
        case WireType::bytes:
            put_varint(out, f.bytes.size());
            out += f.bytes;
            break;
        case WireType::fixed32:
        case WireType::fixed64:
            for (int i = 0; i < (f.type == WireType::fixed32 ? 4 : 8); ++i)
                out.push_back(static_cast<char>((f.value >> (8 * i)) & 0xFF));
            break;
        }
    }
    return out;
}

Field* field_numbered(std::vector<Field>& fields, std::uint32_t number)
{
    auto found = std::find_if(fields.begin(), fields.end(), [&](const Field& f) { return f.number == number; });
    return found == fields.end() ? nullptr : &*found;
}

// A network message of a packet.
struct Message {
    std::uint32_t type = 0;
    std::string body;
};

// The messages of a packet frame (its field 3, a bit stream of type, size and body), or none.
std::optional<std::vector<Message>> messages_of(const std::string& payload)
{
    auto fields = fields_of(payload);
    const auto* data = field_numbered(fields, 3);
    if (!data || data->type != cs2_demo::wire::WireType::bytes)
        return std::nullopt;
    std::vector<Message> messages;
    cs2_demo::wire::BitReader r(std::span(reinterpret_cast<const std::uint8_t*>(data->bytes.data()), data->bytes.size()));
    while (r.bits_left() >= 8) {
        Message m;
        m.type = r.read_ubitvar();
        const auto size = r.read_varuint32();
        if (r.overflowed() || !r.read_bytes(size, m.body))
            break;
        messages.push_back(std::move(m));
    }
    return messages;
}

std::string packet_of(const std::vector<Message>& messages)
{
    demo_writer::BitWriter w;
    for (const auto& m : messages) {
        w.ubitvar(m.type);
        w.varuint(m.body.size());
        w.raw(m.body);
    }
    return demo_writer::ProtoWriter().bytes(3, w.str()).str();
}

// A change of a message's body: a created string table's packed entries are unpacked, changed and packed again.
void mutate_message(Message& message)
{
    if (message.type == create_string_table) {
        auto fields = fields_of(message.body);
        auto* packed = field_numbered(fields, 9);
        auto* data = field_numbered(fields, 7);
        if (packed && packed->value != 0 && data) {
            if (auto plain = snappy_unpacked(data->bytes)) {
                fuzz_units::mutate_bytes(*plain);
                data->bytes = snappy_packed(*plain);
                message.body = message_of(fields);
                return;
            }
        }
    }
    fuzz_units::mutate_bytes(message.body);
}

std::size_t bytes_of(const Message& message) { return message.body.size(); }
std::size_t bytes_of(const Frame& frame) { return frame.payload.size(); }

// The most bytes copies of one item add: an input is never longer than the fuzzer's limit, far below this, and
// copies of a long item without it (a message grown by earlier copies, a thousand times) would take gigabytes before
// the input they make is found too long.
constexpr std::size_t most_copied_bytes = std::size_t(4) << 20;

template <typename List>
void copy_some(List& list, std::minstd_rand& random)
{
    if (list.empty())
        return;
    const auto from = random() % list.size();
    const auto to = random() % (list.size() + 1);
    // Now and then very many: the tables, lists and values that no demo sends that often.
    std::size_t copies = random() % 8 == 0 ? 1 + random() % 1000 : 1 + random() % 4;
    copies = std::min(copies, std::max<std::size_t>(1, most_copied_bytes / (bytes_of(list[from]) + 1)));
    const auto copy = list[from];
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(to), copies, copy);
}

template <typename List>
void drop_or_move(List& list, std::minstd_rand& random)
{
    if (list.empty())
        return;
    const auto from = random() % list.size();
    auto item = std::move(list[from]);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(from));
    if (random() % 2 == 0)
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(random() % (list.size() + 1)), std::move(item));
}

void mutate_packet(Frame& frame, std::minstd_rand& random)
{
    auto messages = messages_of(frame.payload);
    if (!messages || messages->empty()) {
        fuzz_units::mutate_bytes(frame.payload);
        return;
    }
    switch (random() % 4) {
    case 0:
        copy_some(*messages, random);
        break;
    case 1:
        drop_or_move(*messages, random);
        break;
    case 2: {
        auto& message = (*messages)[random() % messages->size()];
        message.type = random() % 2 == 0 ? random() % 256 : message.type ^ (1u << (random() % 8));
        break;
    }
    default:
        mutate_message((*messages)[random() % messages->size()]);
        break;
    }
    frame.payload = packet_of(*messages);
}

void mutate_demo(SplitDemo& demo, std::minstd_rand& random)
{
    auto& frames = demo.frames;
    if (frames.empty())
        return;
    auto& frame = frames[random() % frames.size()];
    switch (random() % 8) {
    case 0:
        copy_some(frames, random);
        break;
    case 1:
        drop_or_move(frames, random);
        break;
    case 2: {
        constexpr std::uint32_t commands[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 13};
        if (random() % 2 == 0)
            frame.command = commands[random() % std::size(commands)];
        else
            frame.tick = random() % 4 == 0 ? 0xFFFFFFFF : static_cast<std::uint32_t>(random() % 100000);
        break;
    }
    case 3:
        fuzz_units::mutate_bytes(frame.payload);
        break;
    default:
        if (frame.command == packet || frame.command == signon_packet)
            mutate_packet(frame, random);
        else
            fuzz_units::mutate_bytes(frame.payload);
        break;
    }
}

// The frames of the sign-on (those before the first tick's packet) and the file info, and one in eight of the rest.
void keep_some(SplitDemo& demo, std::minstd_rand& random)
{
    std::vector<Frame> kept;
    bool ticking = false;
    for (auto& frame : demo.frames) {
        ticking = ticking || frame.command == packet;
        if (!ticking || frame.command == file_info || random() % 8 == 0)
            kept.push_back(std::move(frame));
    }
    demo.frames = std::move(kept);
}

void write_seeds(const std::filesystem::path& folder)
{
    std::filesystem::create_directories(folder);
    const auto write = [&](const std::string& name, const Bytes& bytes) {
        std::ofstream(folder / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    };
    const auto packed = [](const Bytes& plain) {
        Bytes out(ZSTD_compressBound(plain.size()));
        out.resize(ZSTD_compress(out.data(), out.size(), plain.data(), plain.size(), 3));
        return out;
    };
    for (const char* shape : {"warmup", "match", "pauses", "takeover", "grenades", "bomb", "tiny"})
        write(std::string(shape) + ".dem", demo_writer::shape(shape));
    demo_writer::Options packed_frames;
    packed_frames.compress = true;
    write("tiny-snappy.dem", demo_writer::tiny_match(packed_frames));
    for (const char* name : {"tables", "values", "classes", "entities"})
        write(std::string(name) + ".dem.zst", packed(demo_writer::shape(name)));
    write("tables-small.dem", demo_writer::many_string_tables(20));
    write("values-small.dem", demo_writer::large_table_values(4, std::size_t(1) << 20));
    write("classes-small.dem", demo_writer::many_class_lists(5, 1000));
    write("entities-small.dem", demo_writer::vector_entities({.elements = 300, .entities = 40, .waves = 3, .baseline_texts = 3}));
    write("repeated-path-small.dem", demo_writer::repeated_path(300, 2));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_seeds::write_when_asked(write_seeds);
    return 0;
}

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t max_size,
                                               unsigned int seed)
{
    std::minstd_rand random(seed);
    auto demo = split(data, size);
    // One change in eight is the fuzzer's own, on the bytes as they are: the container's edges.
    if (!demo || random() % 8 == 0)
        return LLVMFuzzerMutate(data, size, max_size);
    if (demo->plain_size > long_demo_bytes && random() % 4 != 0)
        keep_some(*demo, random);
    const int changes = 1 + static_cast<int>(random() % 3);
    for (int i = 0; i < changes; ++i)
        mutate_demo(*demo, random);
    auto joined = join(*demo, std::max(most_mutant_bytes, demo->plain_size));
    if (!joined || joined->size() > max_size)
        return LLVMFuzzerMutate(data, size, max_size);
    std::memcpy(data, joined->data(), joined->size());
    return joined->size();
}

// Frames of the first demo with a run of the second's put in among them.
extern "C" std::size_t LLVMFuzzerCustomCrossOver(const std::uint8_t* data1, std::size_t size1,
                                                 const std::uint8_t* data2, std::size_t size2, std::uint8_t* out,
                                                 std::size_t max_out_size, unsigned int seed)
{
    // Long demos are left to the mutator, which makes short ones of them: unpacking them for every crossing would
    // take most of the fuzzer's time.
    if (declared_size(data1, size1) > long_demo_bytes || declared_size(data2, size2) > long_demo_bytes)
        return 0;
    std::minstd_rand random(seed);
    auto first = split(data1, size1);
    auto second = split(data2, size2);
    if (!first || !second || second->frames.empty())
        return 0;
    fuzz_units::put_in_run(first->frames, second->frames, random);
    auto joined = join(*first, std::max({most_mutant_bytes, first->plain_size, second->plain_size}));
    if (!joined || joined->size() > max_out_size)
        return 0;
    std::memcpy(out, joined->data(), joined->size());
    return joined->size();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The reader states its ratio of the demo it reads: a zstd file's content.
    const std::uint64_t demo_size = is_zstd(data, size) ? std::max<std::uint64_t>(zstd_content_size(data, size), size)
                                                        : size;
    fuzz_heap::within("the demo reader", static_cast<std::size_t>(demo_size), cs2_demo::read_heap_ratio,
                      cs2_demo::read_heap_floor, [&] {
                          auto result = cs2_demo::read_bytes(Bytes(data, data + size));
                          if (!result)
                              (void)cs2_demo::describe_demo_error(result.error());
                      });
    return 0;
}
