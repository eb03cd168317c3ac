/*
 * Runs unpack_demo on files written into a temporary folder and checks what comes back: the plain
 * bytes on success, the described error on refusal. Two tables of named cases drive the
 * parameterized suites, one pairing a file with the content it must give, the other with the text
 * it must be refused with. The single tests after them cover the limit's exact edge, a requested
 * stop, peak memory, the zstd window and paths that cannot be read. Packed inputs are built in
 * memory, largely from one repeatable demo generator, so no recorded match is needed.
 */
#include "replay/unpack.h"

#include "replay/tests/packing.h"
#include "replay/tests/temp_folder.h"

#include "test-support/planted_files.h"
#include "test-support/weighing.h"
#include "test-support/zstd_frames.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace replay;
using packing::Bytes;
using replay_test::bytes_of;
using replay_test::TempFolder;

constexpr std::size_t chunk_slack = 1 << 20; // a bomb's content past the limit

// A small plain demo: the magic, then bytes that look like a recording.
Bytes plain_demo(std::size_t size = 200000)
{
    Bytes demo = bytes_of(std::string("PBDEMS2\0", 8));
    // The fixed seed and wrapping 32-bit arithmetic give the same bytes on each run.
    std::uint32_t state = 12345;
    while (demo.size() < size) {
        state = state * 1103515245 + 12345;
        // About one byte in seven comes from the generator's state, the rest from a cycle of 13
        // letters, so the demo packs smaller without shrinking to almost nothing. The cast keeps
        // the low eight bits of either branch.
        demo.push_back(static_cast<std::uint8_t>((state >> 16) % 7 == 0 ? state >> 8 : 'a' + demo.size() % 13));
    }
    return demo;
}

// Keeps the first half, rounded down: 7 bytes leave 3. A packed file's magic survives, so it is
// still recognised, but the decoder runs out of input before the stream's end, which must be told
// as cut off and not as damage.
Bytes cut(const Bytes& bytes)
{
    return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 2));
}

struct AcceptCase {
    std::string name;
    Bytes file;
    Bytes content;
    // GoogleTest finds this through argument-dependent lookup and prints the case's name instead
    // of the object's raw bytes.
    friend void PrintTo(const AcceptCase& c, std::ostream* out) { *out << c.name; }
};

std::vector<AcceptCase> accept_cases()
{
    const auto demo = plain_demo();
    // Splits 200000 bytes into 70000 and 130000. Only the first part begins with the magic, so the
    // cases of two members, streams or frames pass only if the decoder carries on into the next
    // one and the content is judged as a whole.
    const Bytes first(demo.begin(), demo.begin() + 70000);
    const Bytes second(demo.begin() + 70000, demo.end());
    // The smallest content that is accepted: unpack_demo wants more than 7 bytes and the full
    // 8-byte magic, and nothing needs to follow.
    const auto bare = bytes_of(std::string("PBDEMS2\0", 8));
    return {
        { "Plain", demo, demo },
        { "PlainMagicOnly", bare, bare },
        { "Zstd", packing::zstd_frame(demo), demo },
        { "ZstdFramesAroundASkippableFrame",
            packing::join({ packing::zstd_frame(first), packing::skippable_frame("index"), packing::zstd_frame(second) }),
            demo },
        { "Gzip", packing::gzip_member(demo), demo },
        { "GzipOfTwoMembers", packing::join({ packing::gzip_member(first), packing::gzip_member(second) }), demo },
        { "Bzip2", packing::bzip2_stream(demo), demo },
        { "Bzip2OfTwoStreams", packing::join({ packing::bzip2_stream(first), packing::bzip2_stream(second) }), demo },
    };
}

class UnpackAccepts : public testing::TestWithParam<AcceptCase> {
};

TEST_P(UnpackAccepts, GivesThePlainDemoByteForByte)
{
    TempFolder folder;
    // The name stays the same for each packing, since the packing is told from the first bytes and
    // not from the extension.
    const auto path = folder / "match.dem";
    replay_test::write_bytes(path, GetParam().file);
    auto unpacked = unpack::unpack_demo(path);
    ASSERT_TRUE(unpacked.has_value()) << describe_demo_error(unpacked.error());
    EXPECT_EQ(*unpacked, GetParam().content);
}

INSTANTIATE_TEST_SUITE_P(Cases, UnpackAccepts, testing::ValuesIn(accept_cases()),
    [](const auto& info) { return info.param.name; });

// An empty `expected` means that only the start of the text is compared, for a case whose ending
// is the library's own wording. A case that names no limit runs with the default one.
struct RefuseCase {
    std::string name;
    Bytes file;
    std::string expected;
    std::uint64_t limit = unpack::unpacked_limit;
    friend void PrintTo(const RefuseCase& c, std::ostream* out) { *out << c.name; }
};

std::vector<RefuseCase> refuse_cases()
{
    const auto demo = plain_demo();
    // Recognition compares just the seven letters HL2DEMO, so the bytes after them do not affect
    // the result.
    const auto csgo = bytes_of("HL2DEMO\0\1\2\3\4\5\6\7\10\11\12\13\14");
    const std::string not_a_demo = "the file is not a demo";
    const std::string over = "the demo could not be read: the file could not be unpacked: "
                             "it unpacks to more than any demo holds";
    auto bad_crc = packing::gzip_member(demo);
    // A gzip member ends with four bytes of CRC and four of length, so the sixth byte from the end
    // is the third of the CRC. The data itself still inflates, and only the final check can fail.
    bad_crc[bad_crc.size() - 6] ^= 0xFF; // inside the CRC of the trailer
    auto damaged_zstd = packing::zstd_frame(demo);
    // Byte 4 follows the four magic bytes, so the file is still taken for zstd and the decoder is
    // what refuses it.
    damaged_zstd[4] |= 0x08; // a reserved bit of the frame header
    // A stream that declares no size and unpacks to 256 MiB: it must be stopped at the limit, not unpacked whole.
    Bytes zeros(1 << 20, 0);
    // Copies the seven letters and the literal's closing zero, which together are the whole magic,
    // so the limit is the only ground for refusing this content.
    std::copy_n("PBDEMS2", 8, zeros.begin());
    const auto zeros_frame = packing::zstd_frame(zeros, 1);
    Bytes bomb;
    // Each frame holds exactly 1 MiB, which is also this case's limit, so the first frame is
    // within it. The running total goes over as the second frame's content arrives.
    for (int i = 0; i < 256; ++i)
        bomb.insert(bomb.end(), zeros_frame.begin(), zeros_frame.end());
    const std::uint64_t size = demo.size();
    // The first bytes decide several cases before any unpacking: MatchFile opens with a skippable
    // frame, whose magic is not that of a zstd frame, and is refused although a good frame
    // follows. The packed cases that are no demo are judged by what they unpack to, PackedNothing
    // by its empty content. A limit of size - 1 is 199999 for 200000 bytes, one too few.
    return {
        { "Empty", {}, not_a_demo },
        { "OneByte", { 0x1F }, not_a_demo },
        { "MagicWithoutItsZeroByte", bytes_of("PBDEMS2"), not_a_demo },
        { "Text", bytes_of("just some text in a file"), not_a_demo },
        { "MatchFile", packing::join({ packing::skippable_frame(std::string(20, 'x')), packing::zstd_frame(demo) }),
            not_a_demo },
        { "OlderGame", csgo, "the demo is of CS:GO" },
        { "OlderGamePacked", packing::zstd_frame(csgo), "the demo is of CS:GO" },
        { "PackedText", packing::gzip_member(bytes_of("hello, world")), not_a_demo },
        { "PackedNothing", packing::bzip2_stream({}), not_a_demo },
        { "ZstdCut", cut(packing::zstd_frame(demo)), "the demo is cut off" },
        { "GzipCut", cut(packing::gzip_member(demo)), "the demo is cut off" },
        { "Bzip2Cut", cut(packing::bzip2_stream(demo)), "the demo is cut off" },
        { "GzipBadCrc", bad_crc, "the demo could not be read: the file could not be unpacked: incorrect data check" },
        { "ZstdDamaged", damaged_zstd, "" },
        { "PlainOverTheLimit", demo, over, size - 1 },
        { "ZstdOverTheLimit", packing::zstd_frame(demo), over, size - 1 },
        { "GzipOverTheLimit", packing::gzip_member(demo), over, size - 1 },
        { "Bzip2OverTheLimit", packing::bzip2_stream(demo), over, size - 1 },
        { "ZstdBombOverTheLimit", bomb, over, 1 << 20 },
    };
}

class UnpackRefuses : public testing::TestWithParam<RefuseCase> {
};

TEST_P(UnpackRefuses, WithItsTextAndLeavesNothingBehind)
{
    TempFolder folder;
    const auto path = folder / "match.dem.zst";
    replay_test::write_bytes(path, GetParam().file);
    auto unpacked = unpack::unpack_demo(path, { .limit = GetParam().limit, .stop = {} });
    ASSERT_FALSE(unpacked.has_value());
    const auto text = describe_demo_error(unpacked.error());
    if (GetParam().expected.empty())
        EXPECT_TRUE(text.starts_with("the demo could not be read: the file could not be unpacked: ")) << text;
    else
        EXPECT_EQ(text, GetParam().expected);
    // The folder must hold the input alone and the input must be unchanged, so a temporary file or
    // a rewrite during unpacking would fail here.
    EXPECT_EQ(folder.entries(), std::set<std::string> { "match.dem.zst" });
    EXPECT_EQ(replay_test::read_bytes(path), GetParam().file);
}

INSTANTIATE_TEST_SUITE_P(Cases, UnpackRefuses, testing::ValuesIn(refuse_cases()),
    [](const auto& info) { return info.param.name; });

// The demo as it is and in each packing the unpacking takes, by name.
std::vector<std::pair<std::string, Bytes>> every_packing(const Bytes& demo)
{
    // The names serve as file names in the folder as well as trace labels, so they must be
    // distinct and valid in a path.
    return {
        { "plain", demo },
        { "gzip", packing::gzip_member(demo) },
        { "bzip2", packing::bzip2_stream(demo) },
        { "zstd", packing::zstd_frame(demo) },
    };
}

// Pairs with the size - 1 cases: the limit is compared with >, so 200000 bytes pass at a limit of
// 200000 in each packing.
TEST(Unpack, ContentOfExactlyTheLimitIsAccepted)
{
    TempFolder folder;
    const auto demo = plain_demo();
    const auto files = every_packing(demo);
    for (const auto& [name, file] : files) {
        SCOPED_TRACE(name);
        replay_test::write_bytes(folder / name, file);
        auto unpacked = unpack::unpack_demo(folder / name, { .limit = demo.size(), .stop = {} });
        ASSERT_TRUE(unpacked.has_value()) << describe_demo_error(unpacked.error());
        EXPECT_EQ(*unpacked, demo);
    }
}

// A stop asked of the unpacking (its request was abandoned) ends it at the next chunk, whatever the packing, and
// gives no content.
TEST(Unpack, AStopEndsTheUnpackingWithoutContent)
{
    TempFolder folder;
    const auto demo = plain_demo();
    const auto files = every_packing(demo);
    std::stop_source stop;
    // Requested before the first call, so each unpacking sees it before its first chunk. A stop
    // cannot be withdrawn, which lets one source serve all the files.
    stop.request_stop();
    for (const auto& [name, file] : files) {
        SCOPED_TRACE(name);
        replay_test::write_bytes(folder / name, file);
        auto stopped = unpack::unpack_demo(folder / name, { .stop = stop.get_token() });
        ASSERT_FALSE(stopped.has_value());
        EXPECT_EQ(describe_demo_error(stopped.error()), "the demo could not be read: the file could not be unpacked: "
                                                        "the unpacking was stopped");
        // The same file without the token unpacks, which shows that the stop alone caused the
        // refusal.
        EXPECT_TRUE(unpack::unpack_demo(folder / name).has_value());
    }
}

// The limit bounds the memory, not only the accepted size: a bomb just over it costs about the limit, and a frame that
// announces more than the limit is refused before anything is unpacked.
TEST(Unpack, PeakMemoryStaysNearTheLimit)
{
    WEIGHS_MEMORY();
    constexpr std::uint64_t limit = 64 << 20;
    Bytes zeros(limit + chunk_slack, 0);
    std::copy_n("PBDEMS2", 8, zeros.begin());
    Bytes mib(zeros.begin(), zeros.begin() + (1 << 20));
    const auto mib_frame = packing::zstd_frame(mib, 1);
    Bytes frames;
    // The bound is inclusive: 64 MiB >> 20 is 64, so i runs from 0 to 64 and gives 65 frames, 1
    // MiB past the limit.
    for (std::uint64_t i = 0; i <= limit >> 20; ++i)
        frames.insert(frames.end(), mib_frame.begin(), mib_frame.end());
    struct Case {
        const char* name;
        Bytes file;
        long most_kib;
    };
    // The first three may take the 64 MiB limit plus 16 MiB, 81920 KiB. The last is refused from
    // its header before any room for content is reserved, so 4096 KiB must do.
    const Case cases[] = {
        { "Gzip", packing::gzip_member(zeros), (limit >> 10) + 16 * 1024 },
        { "Bzip2", packing::bzip2_stream(zeros), (limit >> 10) + 16 * 1024 },
        { "ZstdFramesOfNoAnnouncedTotal", frames, (limit >> 10) + 16 * 1024 },
        { "ZstdFrameAnnouncingMore", packing::zstd_frame(zeros, 1), 4 * 1024 },
    };
    // Assigning an empty vector gives the 65 MiB back before anything is measured, where clear()
    // would keep the capacity.
    zeros = Bytes();
    TempFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        replay_test::write_bytes(folder / c.name, c.file);
        // The file is written first and the peak reset after it, so that neither the writing nor
        // an earlier case counts towards this one.
        test_support::reset_peak();
        const long before = test_support::peak_kib();
        auto unpacked = unpack::unpack_demo(folder / c.name, { .limit = limit, .stop = {} });
        const long taken = test_support::peak_kib() - before;
        ASSERT_FALSE(unpacked.has_value());
        EXPECT_EQ(describe_demo_error(unpacked.error()),
            "the demo could not be read: the file could not be unpacked: it unpacks to more than any demo holds");
        EXPECT_LT(taken, c.most_kib) << "KiB of peak memory taken";
    }
}

// The window a zstd frame declares is what its decoder keeps before any content comes: one past the named limit is
// refused before it is made, from the header alone (the first frame's already when the file is looked at), and one
// at the limit, or what the command line writes at level 19 and with --long, unpacks as before, also when its end
// comes as the last piece of output fills.
TEST(Unpack, AZstdWindowPastTheLimitIsRefusedBeforeItIsMade)
{
    WEIGHS_MEMORY();
    namespace frames = test_support::zstd_frames;
    // In zstd's window descriptor an exponent of 13 means 2^(10 + 13) = 8388608 bytes, the number
    // in the refusal's text.
    ASSERT_EQ(unpack::zstd_window_limit, frames::declared_window(13));
    const std::string refusal = "the demo could not be read: the file could not be unpacked: it needs a zstd window "
                                "of more than 8388608 bytes";
    // The content's room (the limit, reserved once), the decoder's context and buffers, and the window of a frame
    // within the limit before it.
    constexpr std::uint64_t limit = 1 << 20;
    // 2 MiB in all, well below the 8 MiB window, so a window made before the refusal would break
    // the bound.
    constexpr std::uint64_t no_window = limit + (1 << 20);
    const auto joined = [](std::initializer_list<Bytes> parts) {
        Bytes all;
        for (const Bytes& part : parts)
            all.insert(all.end(), part.begin(), part.end());
        return all;
    };
    struct Refused {
        const char* name;
        Bytes file;
        bool first = true; // the first frame's header says it
        std::uint64_t most = no_window;
    };
    // The contents stay far below the 1 MiB limit, because a frame announcing more than the limit
    // is refused for its size before its window is looked at. In the last case the first header
    // passes, so the decoder itself must refuse the second frame, and is_plain_demo, which looks
    // no further than the first, answers false.
    const Refused refused[] = {
        { "the six bytes", frames::six_byte_header() },
        { "an eighth past the limit", frames::window_frame(13, 1, std::string_view("PBDEMS2\0", 8), 1000, 'a') },
        { "past the limit after a frame within it",
            joined({ frames::window_frame(13, 0, std::string_view("PBDEMS2\0", 8)),
                frames::window_frame(14, 0, "", 1000, 'b') }),
            false, no_window + unpack::most_decoder_bytes },
    };
    TempFolder folder;
    for (const Refused& c : refused) {
        SCOPED_TRACE(c.name);
        const auto path = folder / "refused.dem.zst";
        replay_test::write_bytes(path, c.file);
        test_support::HeapTaken taken;
        auto unpacked = unpack::unpack_demo(path, { .limit = limit, .stop = {} });
        const std::uint64_t heap = taken.bytes();
        EXPECT_EQ(unpacked ? "unpacked" : describe_demo_error(unpacked.error()), refusal);
        EXPECT_LT(heap, c.most) << "the window was made before the refusal";
        auto plain = unpack::is_plain_demo(path);
        if (c.first)
            EXPECT_EQ(plain ? "looked at" : describe_demo_error(plain.error()), refusal);
        else
            EXPECT_TRUE(plain.has_value() && !*plain);
    }

    const auto demo = plain_demo((2 << 20) + 12345);
    // 2 MiB is exactly 32 chunks of 65536 bytes. The decoder must not be called again without
    // input once the frame is done, as it would then expect another frame and the demo would seem
    // cut off.
    const auto whole_chunks = plain_demo(2 << 20); // its frame ends as the last piece of output fills
    Bytes at_limit_content = bytes_of(std::string("PBDEMS2\0", 8));
    // 9438193 bytes with the magic, more than the 8 MiB window, so the decoder has to reuse its
    // window.
    at_limit_content.resize(at_limit_content.size() + (9 << 20) + 1001, 'z');
    // `content` is a reference, so the vectors above must outlive the loop unchanged.
    struct Read {
        const char* name;
        Bytes file;
        const Bytes& content;
    };
    const Read reads[] = {
        { "a window at the limit", frames::window_frame(13, 0, std::string_view("PBDEMS2\0", 8), (9 << 20) + 1001, 'z'),
            at_limit_content },
        { "zstd -19", frames::packed(demo, { .level = 19 }), demo },
        { "zstd --long", frames::packed(demo, { .level = 3, .long_distance = true }), demo },
        { "ending with the output", frames::packed(whole_chunks, {}), whole_chunks },
    };
    for (const Read& c : reads) {
        SCOPED_TRACE(c.name);
        const auto path = folder / "read.dem.zst";
        replay_test::write_bytes(path, c.file);
        auto unpacked = unpack::unpack_demo(path);
        ASSERT_TRUE(unpacked.has_value()) << describe_demo_error(unpacked.error());
        EXPECT_EQ(unpacked->size(), c.content.size());
        // Compared inside EXPECT_TRUE so that a mismatch does not print megabytes of bytes.
        EXPECT_TRUE(*unpacked == c.content);
    }
}

TEST(Unpack, AFileThatCannotBeReadIsTold)
{
    TempFolder folder;
    auto missing = unpack::unpack_demo(folder / "absent.dem");
    ASSERT_FALSE(missing.has_value());
    EXPECT_EQ(describe_demo_error(missing.error()),
        "the demo file could not be read: " + std::make_error_code(std::errc::no_such_file_or_directory).message());
    // Only the kind of error is checked for a folder, not its text.
    auto folder_itself = unpack::unpack_demo(folder.path());
    ASSERT_FALSE(folder_itself.has_value());
    EXPECT_TRUE(std::holds_alternative<demo_error::FileUnreadable>(folder_itself.error()));
    // A pipe (whose plain open waits for a writer) and a link to an endless device are refused at once.
    for (const auto& planted : test_support::planted_files()) {
        if (planted.name != "Fifo" && planted.name != "LinkToDevZero")
            continue;
        SCOPED_TRACE(planted.name);
        const auto demo = folder / "odd.dem";
        planted.plant(demo, 0, "");
        // Stays empty if the file is unpacked after all, and the comparison below then fails.
        std::optional<std::string> said;
        EXPECT_TRUE(test_support::returns_without_waiting(demo, [&] {
            auto unpacked = unpack::unpack_demo(demo);
            if (!unpacked)
                said = describe_demo_error(unpacked.error());
        }));
        EXPECT_EQ(said, "the demo file could not be read: not a regular file");
    }
}

} // namespace
