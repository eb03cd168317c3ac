#include "replay/store/match_file.h"

#include "replay/convert/convert.h"
#include "replay/tests/demo_builder.h"
#include "replay/tests/match_file_bytes.h"
#include "replay/tests/temp_folder.h"

#include "base/usable_cores.h"
#include "base/utf8.h"
#include "test-support/one_cpu.h"
#include "test-support/weighing.h"
#include "test-support/zstd_frames.h"

#include <cstdio>
#include <fstream>
#include <functional>

#include <atomic>
#include <cerrno>
#include <future>
#include <chrono>
#include <dlfcn.h>
#include <pthread.h>
#include <sched.h>
#include <thread>
#include <unistd.h>
#include <gtest/gtest.h>
#include <sstream>
#include <zstd.h>

namespace {

// The next decoder a test refuses, as the library does when it gets no memory for it.
std::atomic<bool> refuse_decoder { false };

} // namespace

// The library's own, but for the one a test refuses.
extern "C" ZSTD_DCtx* ZSTD_createDCtx(void)
{
    if (refuse_decoder.exchange(false))
        return nullptr;
    using Make = ZSTD_DCtx* (*)();
    static const auto real = reinterpret_cast<Make>(::dlsym(RTLD_NEXT, "ZSTD_createDCtx"));
    return real();
}

namespace {

using namespace replay;
using replay_test::TempFolder;
using replay_test::append_u32;
using replay_test::assemble;
using replay_test::Bytes;
using replay_test::frames_of;
using replay_test::get_u64;
using replay_test::put_u32;
using replay_test::zstd_frame;

ConvertedMatch small_match(int rounds = 3, double minutes = 3)
{
    auto demo = demo_builder::full_match({ .minutes = minutes, .rounds = rounds, .grenades = 2 * rounds });
    auto match = convert::build_match(demo, true, demo.players[0].steam_id, std::nullopt);
    if (!match)
        throw std::runtime_error(describe_demo_error(match.error()));
    return match.release_value();
}

std::string damaged_text(const MatchFileError& error)
{
    auto* damaged = std::get_if<match_file_error::Damaged>(&error);
    return damaged ? damaged->text : "not damaged: " + describe_match_file_error(error);
}

// The bytes this process has read from files so far.
std::optional<std::uint64_t> bytes_read_by_process()
{
    std::ifstream io("/proc/self/io");
    std::string key;
    std::uint64_t value = 0;
    while (io >> key >> value) {
        if (key == "rchar:")
            return value;
    }
    return std::nullopt;
}

TEST(MatchFile, RoundTripsTheHeaderAndEveryRound)
{
    TempFolder folder;
    const auto match = small_match();
    ASSERT_EQ(match.rounds.size(), 3u);
    const auto path = folder / "match.json.zst";
    ASSERT_TRUE(store::write_match_file(path, match).has_value());

    auto header = store::open_match_file(path);
    ASSERT_TRUE(header.has_value()) << describe_match_file_error(header.error());
    EXPECT_EQ(*header, match.header);
    for (std::size_t k = 0; k < match.rounds.size(); ++k) {
        auto round = store::read_round(path, k);
        ASSERT_TRUE(round.has_value()) << describe_match_file_error(round.error());
        EXPECT_EQ(*round, match.rounds[k]) << "round " << k;
    }
    auto beyond = store::read_round(path, 3);
    ASSERT_FALSE(beyond.has_value());
    EXPECT_EQ(describe_match_file_error(beyond.error()), "the match file has no round at 3");
    // Only the target is left: the temporary file was renamed onto it.
    EXPECT_EQ(folder.entries(), std::set<std::string> { "match.json.zst" });
}

// A decoder that cannot be made is said as what it is, no memory, and the file is not taken for a damaged one (which
// sends its match back to be read again from its demo).
TEST(MatchFile, ADecoderThatCannotBeMadeIsOutOfMemory)
{
    TempFolder folder;
    const auto path = folder / "match.json.zst";
    ASSERT_TRUE(store::write_match_file(path, small_match(1)).has_value());
    refuse_decoder = true;
    auto header = store::open_match_file(path);
    refuse_decoder = false;
    ASSERT_FALSE(header.has_value());
    const auto* io = std::get_if<match_file_error::Io>(&header.error());
    ASSERT_NE(io, nullptr) << describe_match_file_error(header.error());
    EXPECT_EQ(io->code, std::errc::not_enough_memory);
    EXPECT_TRUE(store::open_match_file(path).has_value());
}

// A match file made to say more than a demo's read keeps (a hand-made one: the launcher's come from demos whose
// texts are cut already): every text of its header and rounds is read no longer than a demo's text, cut at a whole
// character with a mark, and the match the launcher writes from a demo's texts reads back as it was written.
TEST(MatchFile, TextsLongerThanADemoKeepsAreReadCut)
{
    TempFolder folder;
    std::string long_text;
    for (int i = 0; i < 50'000; ++i)
        long_text += "\u00e9";
    auto match = small_match();
    ASSERT_FALSE(match.header.players.empty());
    ASSERT_FALSE(match.rounds.empty());
    const auto kept = match;
    match.header.map += long_text;
    match.header.server += long_text;
    for (auto& player : match.header.players)
        player.name += long_text;
    for (auto& roster : match.header.rosters)
        roster.name += long_text;
    for (auto& weapon : match.header.weapons)
        weapon += long_text;
    match.rounds[0].kills.push_back({ 5, 0, std::nullopt, std::nullopt, "ak47" + long_text });
    const auto path = folder / "match.json.zst";
    ASSERT_TRUE(store::write_match_file(path, match).has_value());

    auto header = store::open_match_file(path);
    ASSERT_TRUE(header.has_value()) << describe_match_file_error(header.error());
    auto round = store::read_round(path, 0);
    ASSERT_TRUE(round.has_value()) << describe_match_file_error(round.error());
    std::vector<std::string> texts { header->map, header->server, round->kills.back().weapon };
    for (const auto& player : header->players)
        texts.push_back(player.name);
    for (const auto& roster : header->rosters)
        texts.push_back(roster.name);
    for (const auto& weapon : header->weapons)
        texts.push_back(weapon);
    for (const std::string& text : texts) {
        EXPECT_EQ(base::utf8_character_count(text), cs2_demo::most_text_characters) << text.substr(0, 40);
        EXPECT_TRUE(text.ends_with("\u2026")) << text.substr(0, 40);
    }

    ASSERT_TRUE(store::write_match_file(path, kept).has_value());
    auto again = store::open_match_file(path);
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(*again, kept.header);
}

TEST(MatchFile, AnyZstdDecoderGivesTheRecordsAsJsonLines)
{
    TempFolder folder;
    const auto match = small_match(2);
    const auto path = folder / "match.json.zst";
    ASSERT_TRUE(store::write_match_file(path, match).has_value());
    std::string command = "zstd -dc -q '" + path.string() + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[65536];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        output.append(buffer, got);
    ASSERT_EQ(::pclose(pipe), 0);
    EXPECT_EQ(output, *to_json(match.header) + "\n" + *to_json(match.rounds[0]) + "\n" + *to_json(match.rounds[1]) + "\n");
}

TEST(MatchFile, ReadingARoundReadsOnlyItsFrameBesidesTheIndexAndHeader)
{
    TempFolder folder;
    const auto match = small_match(4, 12); // rounds of three minutes: frames of some size
    const auto path = folder / "match.json.zst";
    ASSERT_TRUE(store::write_match_file(path, match).has_value());
    const auto file = replay_test::read_bytes(path);
    const auto frames = frames_of(file);
    const std::size_t index_bytes = 8 + 20 + 8 * (frames.size() - 1);

    // The other rounds' frames are garbage: reading round 1 must not touch them.
    auto spoiled = file;
    std::size_t offset = index_bytes + frames[0].size();
    for (std::size_t k = 1; k < frames.size(); ++k) {
        if (k != 2)
            std::fill(spoiled.begin() + static_cast<std::ptrdiff_t>(offset),
                spoiled.begin() + static_cast<std::ptrdiff_t>(offset + frames[k].size()), 0xAB);
        offset += frames[k].size();
    }
    replay_test::write_bytes(path, spoiled);
    auto before = bytes_read_by_process();
    auto round = store::read_round(path, 1);
    auto after = bytes_read_by_process();
    ASSERT_TRUE(round.has_value()) << describe_match_file_error(round.error());
    EXPECT_EQ(*round, match.rounds[1]);
    auto other = store::read_round(path, 2);
    ASSERT_FALSE(other.has_value());
    EXPECT_TRUE(std::holds_alternative<match_file_error::Damaged>(other.error()));

    if (!before || !after)
        GTEST_SKIP() << "no /proc/self/io to count the bytes read";
    // Exactly the index, the header frame and the round's frame, besides the reading of /proc/self/io itself.
    const std::uint64_t needed = index_bytes + frames[0].size() + frames[2].size();
    EXPECT_GE(*after - *before, needed);
    EXPECT_LE(*after - *before, needed + 512) << "file of " << file.size() << " bytes";
    EXPECT_LT(needed + 512, file.size());
}

struct DamageCase {
    std::string name;
    std::function<Bytes(const Bytes& good)> spoil;
    std::string expected; // the whole text of the failure
    friend void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.name; }
};

std::vector<DamageCase> damage_cases()
{
    using F = std::function<Bytes(const Bytes&)>;
    auto with_length = [](std::uint32_t length) {
        return F([length](const Bytes& good) {
            auto bytes = good;
            put_u32(bytes, 4, length);
            return bytes;
        });
    };
    auto cut_to = [](std::function<std::size_t(const Bytes&)> size) {
        return F([size](const Bytes& good) { return Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(size(good))); });
    };
    auto header_only = [](const std::string& json) {
        return F([json](const Bytes&) { return assemble({ zstd_frame(json) }); });
    };
    const std::string damaged = "the match file is damaged: ";
    return {
        { "Empty", cut_to([](const Bytes&) { return 0; }), damaged + "shorter than an index" },
        { "SevenBytes", cut_to([](const Bytes&) { return 7; }), damaged + "shorter than an index" },
        { "OrdinaryZstdFrame", [](const Bytes&) { return zstd_frame("{}"); }, damaged + "no index frame" },
        { "IndexOf19", with_length(19), damaged + "an index of an impossible length" },
        { "IndexOf80021", with_length(80021), damaged + "an index of an impossible length" },
        { "CutInsideTheIndex", cut_to([](const Bytes&) { return 30; }), damaged + "an index of an impossible length" },
        { "LayoutVersion2",
            [](const Bytes& good) {
                auto bytes = good;
                bytes[15] = 2;
                return bytes;
            },
            damaged + "not a match file of this layout" },
        { "RoundCountOffByOne",
            [](const Bytes& good) {
                auto bytes = good;
                ++bytes[16];
                return bytes;
            },
            damaged + "the index does not fit its number of rounds" },
        { "ExtraByte",
            [](const Bytes& good) {
                auto bytes = good;
                bytes.push_back(0);
                return bytes;
            },
            damaged + "the frames do not fill the file" },
        { "CutInsideTheLastFrame", cut_to([](const Bytes& good) { return good.size() - 3; }),
            damaged + "the frames do not fill the file" },
        { "Version2", header_only(R"({"version":2,"map":3})"), "the match file has version 2, newer than 1" },
        { "Version0", header_only(R"({"version":0})"), "the match file has version 0, older than 1" },
        { "MoreFramesThanTheHeaderHasRounds",
            [](const Bytes& good) {
                auto frames = frames_of(good);
                frames.push_back(frames.back());
                return assemble(frames);
            },
            damaged + "the header lists other rounds than the file holds" },
    };
}

class MatchFileDamage : public testing::TestWithParam<DamageCase> {
};

TEST_P(MatchFileDamage, IsRefusedWithItsText)
{
    static const ConvertedMatch match = small_match(2);
    TempFolder folder;
    const auto path = folder / "match.json.zst";
    ASSERT_TRUE(store::write_match_file(path, match).has_value());
    replay_test::write_bytes(path, GetParam().spoil(replay_test::read_bytes(path)));

    auto header = store::open_match_file(path);
    ASSERT_FALSE(header.has_value());
    EXPECT_EQ(describe_match_file_error(header.error()), GetParam().expected);
    // A round read checks the same before it reads its frame (a missing round is told first).
    auto round = store::read_round(path, 0);
    ASSERT_FALSE(round.has_value());
    if (!std::holds_alternative<match_file_error::NoSuchRound>(round.error())) {
        EXPECT_EQ(describe_match_file_error(round.error()), GetParam().expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, MatchFileDamage, testing::ValuesIn(damage_cases()),
    [](const auto& info) { return info.param.name; });

// `text` as one frame whose header does not announce its size, as a streaming writer makes it.
Bytes unannounced_frame(const std::string& text)
{
    std::unique_ptr<ZSTD_CCtx, decltype(&ZSTD_freeCCtx)> context(ZSTD_createCCtx(), &ZSTD_freeCCtx);
    ZSTD_CCtx_setParameter(context.get(), ZSTD_c_contentSizeFlag, 0);
    Bytes frame(ZSTD_compressBound(text.size()) + 64);
    ZSTD_inBuffer in { text.data(), text.size(), 0 };
    ZSTD_outBuffer out { frame.data(), frame.size(), 0 };
    if (ZSTD_compressStream2(context.get(), &out, &in, ZSTD_e_end) != 0)
        throw std::runtime_error("the frame did not fit");
    frame.resize(out.pos);
    return frame;
}

// A frame of zeros that unpacks past its record's limit is refused once the limit is reached, or before decoding
// when its header announces the size; the memory taken stays near the limit.
TEST(MatchFile, AFrameUnpackingPastItsLimitIsRefused)
{
    WEIGHS_MEMORY();
    static const ConvertedMatch match = small_match(1);
    TempFolder folder;
    const auto path = folder / "match.json.zst";
    ASSERT_TRUE(store::write_match_file(path, match).has_value());
    const auto frames = frames_of(replay_test::read_bytes(path));
    const std::string header_bomb(store::most_header_bytes + 1, '\0');
    const std::string round_bomb(store::most_round_bytes + 1, '\0');
    struct Case {
        const char* name;
        Bytes file;
        std::string expected;
        std::uint64_t most;
    };
    const std::string damaged = "the match file is damaged: ";
    const std::string header_text = damaged + "the header unpacks to more than 16777216 bytes";
    const std::string round_text = damaged + "round 0 unpacks to more than 67108864 bytes";
    const Case cases[] = {
        { "HeaderAnnounced", assemble({ zstd_frame(header_bomb), frames[1] }), header_text, store::most_header_bytes },
        { "Header", assemble({ unannounced_frame(header_bomb), frames[1] }), header_text, store::most_header_bytes },
        { "RoundAnnounced", assemble({ frames[0], zstd_frame(round_bomb) }), round_text, store::most_round_bytes },
        { "Round", assemble({ frames[0], unannounced_frame(round_bomb) }), round_text, store::most_round_bytes },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        replay_test::write_bytes(path, c.file);
        test_support::reset_peak();
        const long before = test_support::peak_kib();
        std::string text;
        if (c.most == store::most_header_bytes) {
            auto header = store::open_match_file(path);
            ASSERT_FALSE(header.has_value());
            text = describe_match_file_error(header.error());
        } else {
            auto round = store::read_round(path, 0);
            ASSERT_FALSE(round.has_value());
            text = describe_match_file_error(round.error());
        }
        EXPECT_EQ(text, c.expected);
        // The limit, and room for the decoder's window and the sanitizers' shadow; a text grown by doubling takes
        // half as much again.
        EXPECT_LT(test_support::peak_kib() - before, static_cast<long>((c.most >> 10) + (c.most >> 13) + 8 * 1024))
            << "KiB of peak memory taken";
    }
}

// A match file is read back from disk, where anything may have replaced it: a frame whose header asks for a window
// past the limit every zstd reader of ours keeps to is refused at its header, before the window is made, whether it
// is the header's frame or a round's; a round's text under a header that asks for the limit itself reads as written.
TEST(MatchFile, AFrameAskingForAWindowPastTheLimitIsRefusedBeforeItIsMade)
{
    WEIGHS_MEMORY();
    namespace zstd_frames = test_support::zstd_frames;
    static const ConvertedMatch match = small_match(1);
    TempFolder folder;
    const auto path = folder / "match.json.zst";
    ASSERT_TRUE(store::write_match_file(path, match).has_value());
    const auto frames = frames_of(replay_test::read_bytes(path));
    auto written = store::read_round(path, 0);
    ASSERT_TRUE(written.has_value()) << describe_match_file_error(written.error());
    std::string round_text(ZSTD_getFrameContentSize(frames[1].data(), frames[1].size()), '\0');
    ASSERT_EQ(ZSTD_decompress(round_text.data(), round_text.size(), frames[1].data(), frames[1].size()),
        round_text.size());
    EXPECT_LE(zstd_frames::window_of(frames[1]), std::uint64_t { 2 } << 20) << "the writer's own window";

    const std::string damaged = "the match file is damaged: ";
    struct Case {
        const char* name;
        Bytes file;
        std::string expected;
    };
    const Case cases[] = {
        { "the six bytes as the header", assemble({ zstd_frames::six_byte_header(), frames[1] }),
            damaged + "the header needs a zstd window of more than 8388608 bytes" },
        { "the six bytes as a round", assemble({ frames[0], zstd_frames::six_byte_header() }),
            damaged + "round 0 needs a zstd window of more than 8388608 bytes" },
        { "a round's text an eighth past the limit", assemble({ frames[0], zstd_frames::window_frame(13, 1, round_text) }),
            damaged + "round 0 needs a zstd window of more than 8388608 bytes" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        replay_test::write_bytes(path, c.file);
        test_support::HeapTaken taken;
        auto header = store::open_match_file(path);
        std::string text = header ? "" : describe_match_file_error(header.error());
        if (header) {
            auto round = store::read_round(path, 0);
            text = round ? "read" : describe_match_file_error(round.error());
        }
        const std::uint64_t heap = taken.bytes();
        EXPECT_EQ(text, c.expected);
        EXPECT_LT(heap, store::most_header_bytes / 4) << "the window was made before the refusal";
    }

    replay_test::write_bytes(path, assemble({ frames[0], zstd_frames::window_frame(13, 0, round_text) }));
    auto at_limit = store::read_round(path, 0);
    ASSERT_TRUE(at_limit.has_value()) << describe_match_file_error(at_limit.error());
    EXPECT_TRUE(*at_limit == *written);
}

// A frame the index says is stored longer than the writer could store its longest text is refused before its room is
// made: a sparse file whose round frame claims 4 GiB takes no memory for it.
TEST(MatchFile, AFrameStoredLongerThanAnyTheWriterMakesIsRefusedUnread)
{
    WEIGHS_MEMORY();
    static const ConvertedMatch match = small_match(1);
    TempFolder folder;
    const auto path = folder / "match.json.zst";
    ASSERT_TRUE(store::write_match_file(path, match).has_value());
    const auto frames = frames_of(replay_test::read_bytes(path));
    Bytes file = assemble(frames);
    const std::uint64_t claimed = std::uint64_t{4} << 30;
    // The round's length in the index, after the index's tag, its count and the header frame's length.
    for (int i = 0; i < 8; ++i)
        file[8 + 12 + 8 + i] = static_cast<std::uint8_t>(claimed >> (8 * i));
    replay_test::write_bytes(path, file);
    std::filesystem::resize_file(path, file.size() - frames[1].size() + claimed);

    test_support::reset_peak();
    const long before = test_support::peak_kib();
    auto round = store::read_round(path, 0);
    ASSERT_FALSE(round.has_value());
    EXPECT_NE(describe_match_file_error(round.error()).find("round 0 is stored in more than"), std::string::npos)
        << describe_match_file_error(round.error());
    EXPECT_LT(test_support::peak_kib() - before, 64 * 1024) << "KiB of peak memory taken";
}

TEST(MatchFile, AnAlteredRoundFrameIsDamagedAndTheOthersStayReadable)
{
    TempFolder folder;
    const auto match = small_match(3);
    const auto path = folder / "match.json.zst";
    ASSERT_TRUE(store::write_match_file(path, match).has_value());
    auto frames = frames_of(replay_test::read_bytes(path));
    frames[2][frames[2].size() / 2] ^= 0x5A; // inside round 1's frame; its checksum no longer fits
    replay_test::write_bytes(path, assemble(frames));

    auto bad = store::read_round(path, 1);
    ASSERT_FALSE(bad.has_value());
    EXPECT_TRUE(damaged_text(bad.error()).size() > 0);
    EXPECT_TRUE(std::holds_alternative<match_file_error::Damaged>(bad.error()));
    EXPECT_EQ(store::read_round(path, 0).value(), match.rounds[0]);
    EXPECT_EQ(store::read_round(path, 2).value(), match.rounds[2]);
}

// Every present track of the round cut to `samples` samples, so that the round says as many.
void cut_tracks(RoundData& round, std::uint32_t samples)
{
    round.n = samples;
    for (auto& track : round.players) {
        if (!track)
            continue;
        track->x.resize(samples);
        track->y.resize(samples);
        track->z.resize(samples);
        track->yaw.resize(samples);
        track->hp.resize(samples);
        track->w.resize(samples);
        track->f.resize(samples);
    }
}

// The page walks `n` samples of every present track and looks each track's player up in the header: a round that
// says other counts than it holds would be served as it is and drawn from samples that are not there. The reader
// refuses such a frame, naming the round and the mismatch, and the writer refuses to store one.
TEST(MatchFile, ARoundWhoseCountsDisagreeWithWhatItHoldsIsRefused)
{
    TempFolder folder;
    auto match = small_match(2);
    cut_tracks(match.rounds[0], 30);
    const auto path = folder / "match.json.zst";
    ASSERT_TRUE(store::write_match_file(path, match).has_value());
    const auto frames = frames_of(replay_test::read_bytes(path));
    ASSERT_EQ(store::read_round(path, 0).value(), match.rounds[0]);
    std::size_t first = 0;
    while (!match.rounds[0].players.at(first))
        ++first;
    const std::string player = "player " + std::to_string(first);
    const std::string players = std::to_string(match.header.players.size());

    struct Case {
        const char* name;
        std::function<void(RoundData&)> spoil;
        std::string expected;
    };
    const Case cases[] = {
        { "MoreSamplesThanHeld", [](RoundData& r) { r.n = 62401; }, "round 0 says 62401 samples, but " + player + " has 30 in x" },
        { "FewerSamplesThanHeld", [](RoundData& r) { r.n = 29; }, "round 0 says 29 samples, but " + player + " has 30 in x" },
        { "NoSamplesOverTracks", [](RoundData& r) { r.n = 0; }, "round 0 says 0 samples, but " + player + " has 30 in x" },
        { "OneColumnShort", [&](RoundData& r) { r.players[first]->hp.pop_back(); },
            "round 0 says 30 samples, but " + player + " has 29 in hp" },
        { "TrackOfNoListedPlayer", [&](RoundData& r) { r.players.push_back(r.players[first]); },
            "round 0 has tracks of " + std::to_string(match.header.players.size() + 1) + " players, but the header lists " + players },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto spoiled = match;
        c.spoil(spoiled.rounds[0]);
        auto frames_now = frames;
        frames_now[1] = zstd_frame(to_json(spoiled.rounds[0]).value() + "\n");
        replay_test::write_bytes(path, assemble(frames_now));
        auto read = store::read_round(path, 0);
        ASSERT_FALSE(read.has_value());
        EXPECT_EQ(describe_match_file_error(read.error()), "the match file is damaged: " + c.expected);
        EXPECT_EQ(store::read_round(path, 1).value(), match.rounds[1]);

        auto written = store::write_match_file(folder / "refused.json.zst", spoiled);
        ASSERT_FALSE(written.has_value());
        ASSERT_TRUE(std::holds_alternative<store::write_error::InvalidMatch>(written.error()));
        EXPECT_EQ(store::describe_write_error(written.error()), c.expected);
        EXPECT_FALSE(std::filesystem::exists(folder / "refused.json.zst"));
    }
}

TEST(MatchFile, AMatchWithoutRoundsIsTheIndexAndOneFrame)
{
    TempFolder folder;
    ConvertedMatch empty;
    const auto path = folder / "match.json.zst";
    ASSERT_TRUE(store::write_match_file(path, empty).has_value());
    auto bytes = replay_test::read_bytes(path);
    EXPECT_EQ(bytes[4], 20); // L = 20
    EXPECT_EQ(store::open_match_file(path).value(), empty.header);
    auto round = store::read_round(path, 0);
    ASSERT_FALSE(round.has_value());
    EXPECT_EQ(describe_match_file_error(round.error()), "the match file has no round at 0");

    auto missing = store::open_match_file(folder / "absent.json.zst");
    ASSERT_FALSE(missing.has_value());
    EXPECT_EQ(describe_match_file_error(missing.error()),
        "the match file could not be read: " + std::make_error_code(std::errc::no_such_file_or_directory).message());
}

TEST(MatchFile, WritingRefusesWhatCannotBeStoredAndLeavesNothingBehind)
{
    TempFolder folder;
    const auto target = folder / "match.json.zst";
    auto three_two = small_match(3);
    three_two.rounds.pop_back();
    auto many = ConvertedMatch {};
    many.header.rounds.resize(store::most_rounds + 1);
    many.rounds.resize(store::most_rounds + 1);
    struct Case {
        std::string name;
        std::filesystem::path path;
        const ConvertedMatch& match;
        std::string expected;
    } cases[] = {
        { "count mismatch", target, three_two, "3 rounds but 2 entries of round data" },
        { "too many rounds", target, many, "too many rounds" },
        { "no file name", folder.path() / "sub" / "..", small_match(1), "the path names no file" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto written = store::write_match_file(c.path, c.match);
        ASSERT_FALSE(written.has_value());
        ASSERT_TRUE(std::holds_alternative<store::write_error::InvalidMatch>(written.error()));
        EXPECT_EQ(store::describe_write_error(written.error()), c.expected);
        EXPECT_TRUE(folder.entries().empty());
    }

    // A failed rename (the target is a folder) removes the temporary file and leaves the target as it was.
    std::filesystem::create_directory(target);
    auto written = store::write_match_file(target, small_match(1));
    ASSERT_FALSE(written.has_value());
    EXPECT_TRUE(std::holds_alternative<base::IoError>(written.error()));
    EXPECT_EQ(folder.entries(), std::set<std::string> { "match.json.zst" });
    EXPECT_TRUE(std::filesystem::is_directory(target));
}

TEST(MatchFile, TenThousandRoundsAreStored)
{
    TempFolder folder;
    ConvertedMatch match;
    match.header.rounds.resize(store::most_rounds);
    match.rounds.resize(store::most_rounds);
    for (std::uint32_t k = 0; k < store::most_rounds; ++k) {
        match.header.rounds[k].number = k + 1;
        match.rounds[k].t0 = k;
    }
    const auto path = folder / "match.json.zst";
    ASSERT_TRUE(store::write_match_file(path, match).has_value());
    EXPECT_EQ(store::open_match_file(path).value().rounds.size(), store::most_rounds);
    EXPECT_EQ(store::read_round(path, 9999).value().t0, 9999u);
}

// A round of every player of a full match, as long as `samples`.
ConvertedMatch match_of_one_round(std::uint32_t samples)
{
    ConvertedMatch match = small_match(1);
    RoundData& round = match.rounds[0];
    const std::uint32_t t0 = round.t0;
    round = RoundData();
    round.t0 = t0;
    round.n = samples;
    round.players.assign(match.header.players.size(), std::nullopt);
    for (auto& player : round.players) {
        PlayerTrack track;
        track.x.assign(samples, 1);
        track.y.assign(samples, 2);
        track.z.assign(samples, 3);
        track.yaw.assign(samples, 4);
        track.hp.assign(samples, 100);
        track.w.assign(samples, 0);
        track.f.assign(samples, 1);
        player = std::move(track);
    }
    return match;
}

// What the writer stores reads back: the longest round the converter keeps, with every player of a full match on it,
// holds more values than the round's reader counts, so the writer refuses it instead of storing a round that would
// be damaged at every read; a round of half its length is stored and reads back whole.
TEST(MatchFile, ARoundIsStoredOnlyAsItsReaderTakesIt)
{
    TempFolder folder;
    const auto path = folder / "match.json.zst";
    auto longest = match_of_one_round(convert::most_round_samples);
    ASSERT_GE(longest.header.players.size(), 10u);
    auto refused = store::write_match_file(path, longest);
    ASSERT_FALSE(refused.has_value());
    EXPECT_NE(store::describe_write_error(refused.error()).find("more than 4194304 values"), std::string::npos)
        << store::describe_write_error(refused.error());
    EXPECT_FALSE(std::filesystem::exists(path));

    auto half = match_of_one_round(convert::most_round_samples / 2);
    auto written = store::write_match_file(path, half);
    ASSERT_TRUE(written.has_value()) << store::describe_write_error(written.error());
    auto read = store::read_round(path, 0);
    ASSERT_TRUE(read.has_value()) << describe_match_file_error(read.error());
    EXPECT_EQ(read->n, convert::most_round_samples / 2);
}

} // namespace

namespace {

// Threads started and compression contexts made and freed by this process, counted where the libraries' own are
// called.
std::atomic<std::size_t> threads_started { 0 };
std::atomic<std::size_t> contexts_made { 0 };
std::atomic<std::size_t> contexts_freed { 0 };
// While set, a thread is not started: `before_refusing`, when set, is called first.
std::atomic<bool> refuse_thread_starts { false };
std::atomic<void (*)()> before_refusing { nullptr };
// Frames compressed on a thread other than `watched_writer`, while one is watched.
std::atomic<pthread_t> watched_writer { 0 };
std::atomic<std::size_t> frames_made_elsewhere { 0 };

} // namespace

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attr, void* (*start)(void*), void* argument)
{
    using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    static const auto real = reinterpret_cast<Create>(::dlsym(RTLD_NEXT, "pthread_create"));
    if (refuse_thread_starts) {
        if (auto* first = before_refusing.load())
            first();
        return EAGAIN;
    }
    ++threads_started;
    return real(thread, attr, start, argument);
}

extern "C" ZSTD_CCtx* ZSTD_createCCtx(void)
{
    using Make = ZSTD_CCtx* (*)();
    static const auto real = reinterpret_cast<Make>(::dlsym(RTLD_NEXT, "ZSTD_createCCtx"));
    ZSTD_CCtx* context = real();
    if (context)
        ++contexts_made;
    return context;
}

namespace {

// What the watched writer's frames do as they are compressed: throw on a frame thread once the writer has begun its
// own, or throw on the writer once a frame thread has begun one, that thread then waiting (at most `held`) for the
// writer's call to have returned.
enum class Throwing { none, on_frame_thread, on_writer };
std::atomic<Throwing> throwing { Throwing::none };
std::atomic<bool> frame_thread_began { false };
std::atomic<bool> writer_returned { false };

void wait_for(const std::atomic<bool>& flag, std::chrono::milliseconds held)
{
    const auto until = std::chrono::steady_clock::now() + held;
    while (!flag && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

} // namespace

extern "C" size_t ZSTD_compress2(ZSTD_CCtx* context, void* out, size_t room, const void* in, size_t size)
{
    using Compress = size_t (*)(ZSTD_CCtx*, void*, size_t, const void*, size_t);
    static const auto real = reinterpret_cast<Compress>(::dlsym(RTLD_NEXT, "ZSTD_compress2"));
    const pthread_t writer = watched_writer;
    if (writer != 0) {
        const bool on_writer = ::pthread_equal(writer, ::pthread_self());
        if (!on_writer)
            ++frames_made_elsewhere;
        switch (throwing.load()) {
        case Throwing::none:
            break;
        case Throwing::on_frame_thread:
            if (on_writer) {
                wait_for(frame_thread_began, std::chrono::minutes(1));
            } else {
                frame_thread_began = true;
                throw std::runtime_error("thrown on a frame thread");
            }
            break;
        case Throwing::on_writer:
            if (on_writer) {
                wait_for(frame_thread_began, std::chrono::minutes(1));
                throw std::runtime_error("thrown on the writer");
            }
            frame_thread_began = true;
            wait_for(writer_returned, std::chrono::seconds(2));
            break;
        }
    }
    return real(context, out, room, in, size);
}

extern "C" size_t ZSTD_freeCCtx(ZSTD_CCtx* context)
{
    using Free = size_t (*)(ZSTD_CCtx*);
    static const auto real = reinterpret_cast<Free>(::dlsym(RTLD_NEXT, "ZSTD_freeCCtx"));
    if (context)
        ++contexts_freed;
    return real(context);
}

namespace {

// The threads of this process named as the match files' frame threads are.
std::size_t frame_threads_now()
{
    std::size_t count = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        if (std::getline(comm, name) && name == "match-frames")
            ++count;
    }
    return count;
}

// Waits, at most a minute, until no frame thread is left.
bool frame_threads_end()
{
    for (int i = 0; i < 6000 && frame_threads_now() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return frame_threads_now() == 0;
}

// Every frame as a fresh context makes it from its text at the format's level and checksum, whatever made it.
void expect_frames_of_one_fresh_context(const Bytes& file)
{
    for (const Bytes& frame : frames_of(file)) {
        std::string text(ZSTD_getFrameContentSize(frame.data(), frame.size()), '\0');
        ASSERT_EQ(ZSTD_decompress(text.data(), text.size(), frame.data(), frame.size()), text.size());
        ZSTD_CCtx* fresh = ZSTD_createCCtx();
        ZSTD_CCtx_setParameter(fresh, ZSTD_c_compressionLevel, 7);
        ZSTD_CCtx_setParameter(fresh, ZSTD_c_checksumFlag, 1);
        Bytes again(ZSTD_compressBound(text.size()));
        again.resize(ZSTD_compress2(fresh, again.data(), again.size(), text.data(), text.size()));
        ZSTD_freeCCtx(fresh);
        EXPECT_EQ(again, frame);
    }
}

// A writer held to one CPU takes every record itself, the frame threads a writer with every core left idle beside it
// as well: it starts no thread and hands no record over, and its file is the one a writer with every core writes.
TEST(MatchFileFrames, AWriterHeldToOneCpuStartsNoThreadAndWritesTheSameBytes)
{
    TempFolder folder;
    const auto match = small_match(12);
    ASSERT_TRUE(store::write_match_file(folder / "all.json.zst", match).has_value());
    std::size_t started = 0;
    std::size_t elsewhere = 0;
    std::thread([&] {
        ASSERT_TRUE(test_support::hold_to_one_cpu());
        const std::size_t before = threads_started;
        frames_made_elsewhere = 0;
        watched_writer = ::pthread_self();
        const bool written = store::write_match_file(folder / "one.json.zst", match).has_value();
        watched_writer = 0;
        elsewhere = frames_made_elsewhere;
        started = threads_started - before;
        ASSERT_TRUE(written);
    }).join();
    EXPECT_EQ(started, 0u);
    EXPECT_EQ(elsewhere, 0u);
    const Bytes file = replay_test::read_bytes(folder / "one.json.zst");
    EXPECT_EQ(file, replay_test::read_bytes(folder / "all.json.zst"));
    expect_frames_of_one_fresh_context(file);
}

// Match files written one after another, and by several writers at once, share the few frame threads and their
// contexts: made once, not for every file, and each file's bytes are those of one fresh context.
TEST(MatchFileFrames, ManyFilesMakeTheirThreadsAndContextsOnce)
{
    TempFolder folder;
    const auto match = small_match(12);
    store::end_frame_threads();
    ASSERT_TRUE(frame_threads_end());
    ASSERT_TRUE(store::write_match_file(folder / "first.json.zst", match).has_value());
    const Bytes first = replay_test::read_bytes(folder / "first.json.zst");
    expect_frames_of_one_fresh_context(first);

    const std::size_t threads_before = threads_started;
    const std::size_t contexts_before = contexts_made;
    constexpr std::size_t writers = 3;
    constexpr std::size_t files = 8;
    std::vector<std::thread> writing;
    std::atomic<std::size_t> differing { 0 };
    for (std::size_t w = 0; w < writers; ++w) {
        writing.emplace_back([&, w] {
            for (std::size_t i = 0; i < files; ++i) {
                const auto path = folder / ("w" + std::to_string(w) + "-" + std::to_string(i) + ".json.zst");
                if (!store::write_match_file(path, match).has_value() || replay_test::read_bytes(path) != first)
                    ++differing;
            }
        });
    }
    for (auto& thread : writing)
        thread.join();
    EXPECT_EQ(differing, 0u);
    // Beside the writers' own: the frame threads the first file left are there still, or as many again.
    EXPECT_LE(threads_started - threads_before, writers + store::most_frame_threads - 1);
    // The writers' contexts, and those of frame threads started since.
    EXPECT_LE(contexts_made - contexts_before, writers + store::most_frame_threads - 1);

    // Told to end, the frame threads go with every context kept, before the call returns.
    store::end_frame_threads();
    EXPECT_EQ(contexts_made, contexts_freed);
    EXPECT_TRUE(frame_threads_end());
}

// Frame threads left idle end by themselves, with their contexts and those the writers kept beside them.
TEST(MatchFileFrames, IdleFrameThreadsEndWithTheirContexts)
{
    TempFolder folder;
    ASSERT_TRUE(store::write_match_file(folder / "match.json.zst", small_match(12)).has_value());
    EXPECT_TRUE(frame_threads_end());
    // The last to end frees what the writer kept just before it goes.
    for (int i = 0; i < 6000 && contexts_made != contexts_freed; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(contexts_made, contexts_freed);
}

} // namespace

namespace {

// A child forked while frame threads run (a death test, a helper process) has none of them: its files are written and
// its end of the frame threads returns, whatever the parent's threads were doing.
TEST(MatchFileFramesDeathTest, AForkedChildWritesWithoutItsParentsThreads)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    TempFolder folder;
    const auto match = small_match(12);
    ASSERT_TRUE(store::write_match_file(folder / "parent.json.zst", match).has_value());
    const Bytes parent = replay_test::read_bytes(folder / "parent.json.zst");
    EXPECT_EXIT(
        {
            ::alarm(30); // a child that waits for threads it does not have dies instead of hanging the test
            bool same = store::write_match_file(folder / "child.json.zst", match).has_value()
                && replay_test::read_bytes(folder / "child.json.zst") == parent;
            store::end_frame_threads();
            std::_Exit(same ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace

namespace {

// Records that fail as the frame threads make them: the first in record order gives the error, as one thread making
// them one after the other would, even where a later one fails sooner (a long text is refused as soon as it is
// written out, a round of too many values only after millions of them).
TEST(MatchFileFrames, TheFirstRecordThatFailsGivesTheErrorWhicheverFailsSooner)
{
    TempFolder folder;
    const auto path = folder / "match.json.zst";
    ConvertedMatch match = small_match(4);
    const ConvertedMatch longest = match_of_one_round(convert::most_round_samples);
    match.rounds[0].players = longest.rounds[0].players;
    match.rounds[0].n = longest.rounds[0].n;
    for (std::size_t k = 1; k < match.rounds.size(); ++k) {
        ASSERT_FALSE(match.rounds[k].kills.empty());
        match.rounds[k].kills[0].weapon.assign(store::most_round_bytes + k, 'k');
    }
    for (int turn = 0; turn < 3; ++turn) {
        auto refused = store::write_match_file(path, match);
        ASSERT_FALSE(refused.has_value());
        EXPECT_NE(store::describe_write_error(refused.error()).find("more than 4194304 values"), std::string::npos)
            << store::describe_write_error(refused.error());
        EXPECT_FALSE(std::filesystem::exists(path));
    }
}

} // namespace

namespace {

// Whether `end_frame_threads` returns within a minute: one that waits for threads that are not there never does.
bool frame_threads_told_to_end()
{
    auto ended = std::make_shared<std::promise<void>>();
    auto told = ended->get_future();
    std::thread([ended] {
        store::end_frame_threads();
        ended->set_value();
    }).detach();
    return told.wait_for(std::chrono::minutes(1)) == std::future_status::ready;
}

// A writer refused every frame thread it asks for takes every record itself and writes the same bytes; the threads it
// was refused are not counted as there, so nothing is left kept for them to free, telling them to end returns, and
// the next writer starts its own.
TEST(MatchFileFrames, FrameThreadsThatCannotBeStartedLeaveTheWriterEveryRecordAndNothingKept)
{
    TempFolder folder;
    const auto match = small_match(12);
    ASSERT_TRUE(store::write_match_file(folder / "before.json.zst", match).has_value());
    store::end_frame_threads();
    ASSERT_TRUE(frame_threads_end());
    ASSERT_EQ(contexts_made, contexts_freed);

    refuse_thread_starts = true;
    const bool written = store::write_match_file(folder / "refused.json.zst", match).has_value();
    refuse_thread_starts = false;
    ASSERT_TRUE(written);
    EXPECT_EQ(replay_test::read_bytes(folder / "refused.json.zst"), replay_test::read_bytes(folder / "before.json.zst"));
    EXPECT_EQ(frame_threads_now(), 0u);
    EXPECT_EQ(contexts_made, contexts_freed);
    ASSERT_TRUE(frame_threads_told_to_end());

    if (base::usable_cores() > 1) {
        const std::size_t before = threads_started;
        ASSERT_TRUE(store::write_match_file(folder / "after.json.zst", match).has_value());
        EXPECT_GT(threads_started - before, 0u);
    }
    ASSERT_TRUE(frame_threads_told_to_end());
    EXPECT_EQ(contexts_made, contexts_freed);
}

// A writer of one record, which asks for no frame thread, writing while another writer is refused the frame threads
// it counted on: what the one gives back is not kept for threads that never come.
void write_one_record_beside()
{
    static std::atomic<bool> written { false };
    static std::atomic<bool> done { false };
    before_refusing = nullptr; // once
    written = false;
    done = false;
    auto write = [](void*) -> void* {
        TempFolder folder;
        written = store::write_match_file(folder / "one.json.zst", ConvertedMatch {}).has_value();
        done = true;
        return nullptr;
    };
    using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    static const auto real = reinterpret_cast<Create>(::dlsym(RTLD_NEXT, "pthread_create"));
    pthread_t beside;
    if (real(&beside, nullptr, write, nullptr) == 0)
        ::pthread_join(beside, nullptr);
    EXPECT_TRUE(done && written);
}

TEST(MatchFileFrames, WhatAWriterGivesBackBesideFrameThreadsNeverStartedIsNotKept)
{
    if (base::usable_cores() < 2)
        GTEST_SKIP() << "a writer held to one core asks for no frame thread";
    TempFolder folder;
    const auto match = small_match(12);
    store::end_frame_threads();
    ASSERT_TRUE(frame_threads_end());
    ASSERT_EQ(contexts_made, contexts_freed);

    before_refusing = write_one_record_beside;
    refuse_thread_starts = true;
    const bool written = store::write_match_file(folder / "refused.json.zst", match).has_value();
    refuse_thread_starts = false;
    before_refusing = nullptr;
    ASSERT_TRUE(written);
    EXPECT_EQ(frame_threads_now(), 0u);
    EXPECT_EQ(contexts_made, contexts_freed);
    ASSERT_TRUE(frame_threads_told_to_end());
}

} // namespace

namespace {

// A frame thread that throws while the writer works, or a writer that throws while frame threads work on its file:
// the writer's call throws what was thrown once no frame thread is left on its records, and the frame threads go on
// with the next file, whose bytes are those of one fresh context.
TEST(MatchFileFrames, WhatAFrameThreadOrItsWriterThrowsReachesTheWritersCaller)
{
    if (base::usable_cores() < 2)
        GTEST_SKIP() << "a writer held to one core takes every record itself";
    TempFolder folder;
    const auto match = small_match(12);
    for (Throwing where : { Throwing::on_frame_thread, Throwing::on_writer }) {
        SCOPED_TRACE(where == Throwing::on_writer ? "on the writer" : "on a frame thread");
        frame_thread_began = false;
        writer_returned = false;
        throwing = where;
        watched_writer = ::pthread_self();
        std::string thrown;
        try {
            (void)store::write_match_file(folder / "thrown.json.zst", match);
        } catch (const std::runtime_error& error) {
            thrown = error.what();
        }
        writer_returned = true;
        watched_writer = 0;
        throwing = Throwing::none;
        EXPECT_TRUE(frame_thread_began);
        EXPECT_EQ(thrown, where == Throwing::on_writer ? "thrown on the writer" : "thrown on a frame thread");
        EXPECT_FALSE(std::filesystem::exists(folder / "thrown.json.zst"));

        ASSERT_TRUE(store::write_match_file(folder / "after.json.zst", match).has_value());
        expect_frames_of_one_fresh_context(replay_test::read_bytes(folder / "after.json.zst"));
    }
    ASSERT_TRUE(frame_threads_told_to_end());
    EXPECT_EQ(contexts_made, contexts_freed);
}

} // namespace
