// Feeds any bytes to the match file reader as a `match.json.zst` of the library's folder: the index, the header
// frame and every round it names. Each ends in a record or a described error, within the fuzzer's time limit and
// the heap the reader states for a file of that size (match_file.h: its ratio of the file and its floor); more is a
// finding. With MARROWFIN_FUZZ_SEEDS=<folder> it writes its seeds there instead: match files of one and three rounds
// and one of a round as long as a round may be, converted from synthetic demos.
// Its mutator takes a file apart into its records, the JSON lines its frames unpack to, and changes them as units
// (copied, dropped, moved, a value of their arrays repeated, a number made extreme) or as text, then packs each again
// with its checksum and writes the index for them: a change the byte mutator makes to a packed frame only damages it.
#include "replay/store/little_endian.h"
#include "replay/store/match_file.h"

#include "replay/convert/convert.h"
#include "replay/tests/demo_builder.h"
#include "test-support/fuzz_heap.h"
#include "test-support/fuzz_seeds.h"
#include "test-support/fuzz_units.h"

#include <unistd.h>
#include <zstd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>


namespace {

namespace fs = std::filesystem;

fs::path match_path;

void remove_folder()
{
    std::error_code ignored;
    fs::remove_all(match_path.parent_path(), ignored);
}

void check(bool condition)
{
    if (!condition)
        std::abort();
}

void write_seeds(const fs::path& folder)
{
    fs::create_directories(folder);
    struct Seed {
        const char* name;
        demo_builder::MatchShape shape;
    };
    // Besides short matches, one round as long as a round may be: the largest round frame an honest file holds.
    const Seed seeds[] = {
        {"rounds1", {.minutes = 1, .rounds = 1, .grenades = 1}},
        {"rounds3", {.minutes = 1, .rounds = 3, .grenades = 3}},
        {"long-round", {.minutes = 60, .rounds = 1, .grenades = 20}},
    };
    for (const auto& seed : seeds) {
        auto demo = demo_builder::full_match(seed.shape);
        auto match = replay::convert::build_match(demo, true, demo.players[0].steam_id, std::nullopt);
        check(match.has_value());
        check(replay::store::write_match_file(folder / seed.name, *match).has_value());
    }
}

constexpr std::uint32_t skippable_magic = 0x184D2A50;
constexpr std::size_t index_head = 8 + 12; // the skippable frame's magic and length, the layout tag, the round count
// A mutant grows no larger than this: a round as long as a round may be, and a little more.
constexpr std::size_t most_mutant_bytes = std::size_t(96) << 20;

using replay::store::little_endian::get_u32;
using replay::store::little_endian::get_u64;
using replay::store::little_endian::put_u32;
using replay::store::little_endian::put_u64;

// One frame of a file: the JSON line it unpacks to, packed again when the file is joined; or, when it does not
// unpack, its bytes as they came.
struct Record {
    std::string text;
    bool packed = true;
};

// A match file cut into its records, the header's first; what follows the frames the index names stays as it is.
struct SplitMatch {
    std::string tag;
    std::vector<Record> records;
    std::string tail;
};

std::optional<std::string> unpacked(std::string_view frame)
{
    const unsigned long long announced = ZSTD_getFrameContentSize(frame.data(), frame.size());
    if (announced == ZSTD_CONTENTSIZE_UNKNOWN || announced == ZSTD_CONTENTSIZE_ERROR || announced > most_mutant_bytes)
        return std::nullopt;
    std::string text(static_cast<std::size_t>(announced), '\0');
    const std::size_t made = ZSTD_decompress(text.data(), text.size(), frame.data(), frame.size());
    if (ZSTD_isError(made) || made != text.size())
        return std::nullopt;
    return text;
}

// One zstd frame of the text with its content size and checksum, as the writer makes them.
std::string packed(std::string_view text)
{
    std::unique_ptr<ZSTD_CCtx, decltype(&ZSTD_freeCCtx)> context(ZSTD_createCCtx(), ZSTD_freeCCtx);
    check(context != nullptr);
    ZSTD_CCtx_setParameter(context.get(), ZSTD_c_compressionLevel, 1);
    ZSTD_CCtx_setParameter(context.get(), ZSTD_c_checksumFlag, 1);
    std::string frame(ZSTD_compressBound(text.size()), '\0');
    const std::size_t made = ZSTD_compress2(context.get(), frame.data(), frame.size(), text.data(), text.size());
    check(!ZSTD_isError(made));
    frame.resize(made);
    return frame;
}

std::optional<SplitMatch> split(const std::uint8_t* data, std::size_t size)
{
    if (size < index_head || get_u32(data) != skippable_magic)
        return std::nullopt;
    const std::uint64_t length = get_u32(data + 4);
    const std::uint64_t rounds = get_u32(data + 16);
    if (length != 20 + 8 * rounds || size < 8 + length)
        return std::nullopt;
    SplitMatch match;
    match.tag.assign(reinterpret_cast<const char*>(data + 8), 8);
    std::uint64_t at = 8 + length;
    for (std::uint64_t k = 0; k <= rounds; ++k) {
        const std::uint64_t frame_length = get_u64(data + index_head + 8 * k);
        if (frame_length > size - at)
            return std::nullopt;
        const std::string_view frame(reinterpret_cast<const char*>(data + at), static_cast<std::size_t>(frame_length));
        if (auto text = unpacked(frame))
            match.records.push_back({std::move(*text), true});
        else
            match.records.push_back({std::string(frame), false});
        at += frame_length;
    }
    match.tail.assign(reinterpret_cast<const char*>(data + at), size - at);
    return match;
}

// The file's bytes, with an index for its records; none when there are no records or it would pass `most`.
std::optional<std::string> join(const SplitMatch& match, std::size_t most)
{
    if (match.records.empty())
        return std::nullopt;
    std::vector<std::string> frames;
    std::size_t total = index_head + 8 * match.records.size() + match.tail.size();
    for (const auto& record : match.records) {
        frames.push_back(record.packed ? packed(record.text) : record.text);
        total += frames.back().size();
        if (total > most)
            return std::nullopt;
    }
    const auto rounds = static_cast<std::uint32_t>(match.records.size() - 1);
    std::string out;
    out.reserve(total);
    put_u32(out, skippable_magic);
    put_u32(out, 20 + 8 * rounds);
    out += match.tag;
    put_u32(out, rounds);
    for (const auto& frame : frames)
        put_u64(out, frame.size());
    for (const auto& frame : frames)
        out += frame;
    out += match.tail;
    return out;
}

// Where the JSON value that starts at `at` ends, strings and their escapes skipped; npos when it does not end.
std::size_t value_end(std::string_view text, std::size_t at)
{
    if (text[at] != '{' && text[at] != '[' && text[at] != '"')
        return text.find_first_of(",]}", at);
    std::size_t depth = 0;
    bool in_string = false;
    for (std::size_t i = at; i < text.size(); ++i) {
        const char c = text[i];
        if (in_string) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                in_string = false;
                if (depth == 0)
                    return i + 1;
            }
        } else if (c == '"') {
            in_string = true;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if ((c == '}' || c == ']') && --depth == 0) {
            return i + 1;
        }
    }
    return std::string_view::npos;
}

// An element of one of the record's arrays repeated where it stands: rounds of more samples, kills, grenades than
// the seeds hold, and now and then very many.
void repeat_element(std::string& text, std::minstd_rand& random)
{
    if (text.size() < 2)
        return;
    for (int tries = 0; tries < 16; ++tries) {
        const std::size_t open = text.find('[', random() % text.size());
        if (open == std::string::npos || open + 1 >= text.size() || text[open + 1] == ']')
            continue;
        const std::size_t end = value_end(text, open + 1);
        if (end == std::string::npos || end <= open + 1)
            continue;
        const std::string element = "," + text.substr(open + 1, end - open - 1);
        const std::size_t copies = random() % 8 == 0 ? 1 + random() % 4000 : 1 + random() % 8;
        if (element.size() * copies > most_mutant_bytes / 2)
            return;
        std::string repeated;
        repeated.reserve(element.size() * copies);
        for (std::size_t i = 0; i < copies; ++i)
            repeated += element;
        text.insert(end, repeated);
        return;
    }
}

// A number of the record made one a reader must bound or refuse.
void extreme_number(std::string& text, std::minstd_rand& random)
{
    constexpr std::string_view numbers[] = {"0", "-1", "4294967295", "4294967296", "18446744073709551616",
                                            "1e308", "-1e308", "1e-320", "9007199254740993", "100000"};
    if (text.empty())
        return;
    const std::size_t start = text.find_first_of("-0123456789", random() % text.size());
    if (start == std::string::npos || (start > 0 && text[start - 1] != ':' && text[start - 1] != ','
                                       && text[start - 1] != '['))
        return;
    const std::size_t end = text.find_first_not_of("-+.eE0123456789", start);
    text.replace(start, (end == std::string::npos ? text.size() : end) - start,
                 numbers[random() % std::size(numbers)]);
}

void mutate_match(SplitMatch& match, std::minstd_rand& random)
{
    auto& records = match.records;
    if (records.empty())
        return;
    auto& record = records[random() % records.size()];
    switch (random() % 8) {
    case 0: {
        const auto from = random() % records.size();
        const auto to = 1 + random() % records.size();
        const std::size_t copies = random() % 8 == 0 ? 1 + random() % 64 : 1;
        const Record copy = records[from];
        records.insert(records.begin() + static_cast<std::ptrdiff_t>(to), copies, copy);
        break;
    }
    case 1: {
        const auto from = random() % records.size();
        Record moved = std::move(records[from]);
        records.erase(records.begin() + static_cast<std::ptrdiff_t>(from));
        if (random() % 2 == 0 || records.empty())
            records.insert(records.begin() + static_cast<std::ptrdiff_t>(random() % (records.size() + 1)),
                           std::move(moved));
        break;
    }
    case 2:
    case 3:
        if (record.packed)
            repeat_element(record.text, random);
        else
            fuzz_units::mutate_bytes(record.text);
        break;
    case 4:
        extreme_number(record.text, random);
        break;
    case 5:
        // Stored as it is, not packed: a frame that is no zstd frame, or a frame the fuzzer made.
        record.packed = !record.packed;
        break;
    default:
        fuzz_units::mutate_bytes(record.text);
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_seeds::write_when_asked(write_seeds);
    const fs::path folder = fs::temp_directory_path() / ("match_file_fuzz-" + std::to_string(getpid()));
    fs::create_directories(folder);
    match_path = folder / "match.json.zst";
    std::atexit(remove_folder);
    return 0;
}

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t max_size,
                                               unsigned int seed)
{
    std::minstd_rand random(seed);
    auto match = split(data, size);
    // One change in eight is the fuzzer's own, on the bytes as they are: the index and the frames' edges.
    if (!match || random() % 8 == 0)
        return LLVMFuzzerMutate(data, size, max_size);
    const int changes = 1 + static_cast<int>(random() % 3);
    for (int i = 0; i < changes; ++i)
        mutate_match(*match, random);
    auto joined = join(*match, std::min(max_size, most_mutant_bytes));
    if (!joined)
        return LLVMFuzzerMutate(data, size, max_size);
    std::memcpy(data, joined->data(), joined->size());
    return joined->size();
}

// Records of the first file with a run of the second's put in among them.
extern "C" std::size_t LLVMFuzzerCustomCrossOver(const std::uint8_t* data1, std::size_t size1,
                                                 const std::uint8_t* data2, std::size_t size2, std::uint8_t* out,
                                                 std::size_t max_out_size, unsigned int seed)
{
    std::minstd_rand random(seed);
    auto first = split(data1, size1);
    auto second = split(data2, size2);
    if (!first || !second || second->records.empty())
        return 0;
    fuzz_units::put_in_run(first->records, second->records, random);
    auto joined = join(*first, std::min(max_out_size, most_mutant_bytes));
    if (!joined)
        return 0;
    std::memcpy(out, joined->data(), joined->size());
    return joined->size();
}

namespace {

// The header, then each round it names (up to 64), as the library reads them.
void read_all()
{
    auto header = replay::store::open_match_file(match_path);
    if (!header) {
        check(!replay::describe_match_file_error(header.error()).empty());
        return;
    }
    const std::uint64_t rounds = header->rounds.size();
    check(rounds <= replay::store::most_rounds);
    header = {};
    for (std::uint64_t position = 0; position <= rounds && position < 64; ++position) {
        auto round = replay::store::read_round(match_path, position);
        if (!round)
            check(!replay::describe_match_file_error(round.error()).empty());
        else
            check(position < rounds);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::ofstream(match_path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    fuzz_heap::within("the match file reader", size, replay::store::read_heap_ratio, replay::store::read_heap_floor,
                      read_all);
    return 0;
}
