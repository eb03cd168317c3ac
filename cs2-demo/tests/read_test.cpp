// What a read makes of the file as a whole: the tick rate from the file info, demos without players by build, the eye
// angles as the demo stores them, bytes handed over read as those only lent, and a read stopped before its end.
#include "cs2-demo/read.h"
#include "replay/unpack.h"

#include "cs2-demo/container.h"
#include "cs2-demo/parser/parser.h"

#include "tools/demo_writer/bits.h"
#include "tools/demo_writer/match.h"
#include "tools/demo_writer/shapes.h"

#include "platform/mapped_file.h"
#include "test-support/weighing.h"

#include <gtest/gtest.h>
#include <zstd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <map>
#include <set>
#include <memory>
#include <pthread.h>
#include <optional>
#include <stop_token>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <time.h>
#include <thread>
#include <unistd.h>

namespace {

// A pawn's x as the writer splits it (a cell of 512 units from -16384 and the offset in it), -1 where it has neither.
double pawn_x(const cs2_demo::parser::Entity& pawn)
{
    using namespace cs2_demo::parser::literals;
    const auto* cell = pawn.get("CBodyComponent.m_skeletonInstance.m_vecOrigin.m_cellX"_prop);
    const auto* offset = pawn.get("CBodyComponent.m_skeletonInstance.m_vecOrigin.m_vecX"_prop);
    if (!cell || !offset)
        return -1.0;
    return static_cast<double>(cell->unsigned_integer) * 512.0 - 16384.0 + static_cast<double>(offset->floats[0]);
}

// A row of what each player's entities hold at the end of every tick from `first` on, made by `fill(context, row)`.
// It hears every update, or where `hears_updates` is false none, as the reader's observer does (the loop of repeated
// updates then reads them all without a call between them).
template <typename Row> class RowsByTick final : public cs2_demo::parser::Visitor {
public:
    using Fill = std::function<void(const cs2_demo::parser::Context&, Row&)>;
    RowsByTick(std::uint32_t first, Fill fill, bool hears_updates = true) : first_(first), fill_(std::move(fill))
    {
        if (!hears_updates)
            choose_updates();
    }
    void on_entity(const cs2_demo::parser::Context&, cs2_demo::parser::EntityEvent,
                   const cs2_demo::parser::Entity&) override
    {
    }
    void on_game_event(const cs2_demo::parser::Context&, const cs2_demo::parser::GameEvent&) override {}
    void on_tick_end(const cs2_demo::parser::Context& context) override
    {
        if (context.tick >= first_)
            fill_(context, seen[context.tick]);
    }
    std::map<std::uint32_t, Row> seen;

private:
    std::uint32_t first_;
    Fill fill_;
};

// Every mapping the reader could guard, held by the caller: a file is then read through a window of it.
std::vector<std::unique_ptr<platform::MappedFile>> every_mapping_taken();

// Runs `body` on both roads a plain demo file is read on in step with its walks: mapped, and through a window of the
// file where no mapping is to be had.
template <typename Body> void on_each_road(Body body)
{
    for (const bool mapped : {true, false}) {
        SCOPED_TRACE(mapped ? "mapped" : "through a window");
        const auto taken = mapped ? std::vector<std::unique_ptr<platform::MappedFile>>() : every_mapping_taken();
        body();
    }
}

std::vector<std::unique_ptr<platform::MappedFile>> every_mapping_taken()
{
    const auto path = std::filesystem::temp_directory_path() / ("cs2_demo_mapped_" + std::to_string(::getpid()));
    std::ofstream(path, std::ios::binary).write("mapped", 6);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    std::vector<std::unique_ptr<platform::MappedFile>> taken;
    while (auto map = platform::MappedFile::map(fd, 6, 64))
        taken.push_back(std::move(map));
    ::close(fd);
    std::filesystem::remove(path);
    EXPECT_EQ(taken.size(), platform::MappedFile::most_guarded);
    return taken;
}

std::vector<std::uint8_t> empty_demo(demo_writer::Options options)
{
    demo_writer::DemoWriter writer(std::move(options));
    writer.create(300, "CCSTeam", 1, {{"m_iTeamNum", std::int64_t {2}}});
    for (std::uint32_t t = 1; t <= 128; ++t)
        writer.tick(t);
    return writer.finish();
}

TEST(Read, TickRateFromTheFileInfo)
{
    struct Case {
        const char* name;
        bool file_info;
        std::optional<float> time;
        std::optional<std::int32_t> ticks;
        float expected;
    };
    Case cases[] = {
        {"no file info", false, std::nullopt, std::nullopt, 64.0f},
        {"playback time 0", true, 0.0f, 128, 64.0f},
        {"128 ticks in 2 s", true, 2.0f, 128, 64.0f},
        {"256 ticks in 2 s", true, 2.0f, 256, 128.0f},
        {"no ticks", true, 0.5f, 0, 2.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        demo_writer::Options options;
        options.file_info = c.file_info;
        options.playback_time = c.time;
        options.playback_ticks = c.ticks;
        auto bytes = empty_demo(options);
        if (!c.file_info) {
            // Without its file info the frame walk cannot end at it: the file is refused as cut off.
            auto read = cs2_demo::read_bytes(std::vector<std::uint8_t>(bytes));
            ASSERT_FALSE(read.has_value());
            continue;
        }
        auto read = cs2_demo::read_bytes(std::vector<std::uint8_t>(bytes));
        ASSERT_TRUE(read.has_value()) << cs2_demo::describe_demo_error(read.error());
        EXPECT_EQ(read->tick_rate, c.expected);
    }
}

TEST(Read, NoPlayerIsEmptyForAKnownBuildAndUnknownForANewerOne)
{
    demo_writer::Options known;
    auto read = cs2_demo::read_bytes(empty_demo(known));
    ASSERT_TRUE(read.has_value());
    EXPECT_TRUE(read->players.empty());
    EXPECT_EQ(read->first_tick, 1u);
    EXPECT_EQ(read->last_tick, 128u);
    EXPECT_EQ(read->weapons, std::vector<std::string> {""});

    // The newest build and version the reader has read are known, and so is the oldest.
    for (const cs2_demo::Build build : {cs2_demo::newest_known_build, cs2_demo::oldest_known_build}) {
        demo_writer::Options at_the_end;
        at_the_end.build = build.build;
        at_the_end.protocol = build.patch;
        auto known_too = cs2_demo::read_bytes(empty_demo(at_the_end));
        ASSERT_TRUE(known_too.has_value()) << build.build << ": " << cs2_demo::describe_demo_error(known_too.error());
        EXPECT_TRUE(known_too->players.empty());
    }

    demo_writer::Options newer;
    newer.build = 10956;
    auto refused = cs2_demo::read_bytes(empty_demo(newer));
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(cs2_demo::describe_demo_error(refused.error()),
        "the demo is from a game build this reader does not know (build 10956, version 14100; the newest it has read "
        "is build 10955, version 14194): the demo was read to its end and no player was found in it");
}

TEST(Read, EyeAnglesAreTheTrueLookDirection)
{
    // Stored yaw and pitch -> the sample's yaw in [-180, 180) and pitch in [-89, 89].
    struct Case {
        float yaw, pitch, expected_yaw, expected_pitch;
    };
    Case cases[] = {{270, 0, -90, 0}, {-90, 0, -90, 0}, {90, 45, 90, 45}, {179, 100, 179, 89}, {10, -30, 10, -30},
        {10, 300, 10, -60}, {-180, -89, -180, -89}, {180, 89, -180, 89}, {-181, 89.5f, 179, 89},
        {179.9f, -89.5f, 179.9f, -89}};
    demo_writer::Match m;
    m.setup({{"Alice", 76561198000000001ull, 2}}, {{0, 0, 0}});
    m.tick(1);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        m.move(0, {0, 0, 0}, cases[i].yaw, cases[i].pitch);
        m.tick(static_cast<std::uint32_t>(i + 2));
    }
    auto read = cs2_demo::read_bytes(m.finish());
    ASSERT_TRUE(read.has_value()) << cs2_demo::describe_demo_error(read.error());
    const auto& samples = read->players.at(0).samples;
    ASSERT_EQ(samples.size(), std::size(cases) + 1);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(samples[i + 1].yaw, cases[i].expected_yaw, 0.001);
        EXPECT_NEAR(samples[i + 1].pitch, cases[i].expected_pitch, 0.001);
    }
}

// The long match's players move on fixed curves (tools/demo_writer/shapes.cpp): player s at tick t stands at its
// start plus 300 units along (sin, cos) of t / 100 + s and looks at yaw (1.5 t mod 360) - 180. A page given back
// before it was read would read as zeros and put a sample off its curve.
void expect_samples_on_their_curves(const cs2_demo::Demo& demo)
{
    ASSERT_EQ(demo.players.size(), 10u);
    for (const auto& player : demo.players) {
        SCOPED_TRACE(player.name);
        ASSERT_TRUE(player.name.starts_with("Player "));
        const int s = std::stoi(player.name.substr(7));
        ASSERT_GT(player.samples.size(), 1000u);
        for (const auto& sample : player.samples) {
            if (sample.tick < 2)
                continue;
            const double t = sample.tick;
            const double phase = static_cast<float>(t) * 0.01f + static_cast<float>(s);
            ASSERT_NEAR(sample.position.x, s * 100 + 300 * std::sin(phase), 0.5) << "tick " << sample.tick;
            ASSERT_NEAR(sample.position.y, s * -50 + 300 * std::cos(phase), 0.5) << "tick " << sample.tick;
            double yaw_off = std::fmod(std::abs(sample.yaw - (std::fmod(t * 1.5, 360.0) - 180.0)), 360.0);
            ASSERT_LT(std::min(yaw_off, 360.0 - yaw_off), 0.1) << "tick " << sample.tick;
        }
    }
}

// The reader lets go of the pages it has read of the bytes handed to it: a demo of several MiB, plain and packed,
// still reads whole, every sample where the writer put it.
TEST(Read, BytesHandedOverReadWhole)
{
    auto plain = demo_writer::long_match(6);
    std::vector<std::uint8_t> packed(ZSTD_compressBound(plain.size()));
    packed.resize(ZSTD_compress(packed.data(), packed.size(), plain.data(), plain.size(), 1));
    for (const auto* bytes : {&plain, &packed}) {
        SCOPED_TRACE(bytes == &plain ? "plain" : "zstd");
        auto handed = cs2_demo::read_bytes(std::vector<std::uint8_t>(*bytes));
        ASSERT_TRUE(handed.has_value()) << cs2_demo::describe_demo_error(handed.error());
        expect_samples_on_their_curves(*handed);
    }
}

// What a file says is what its bytes say: read from its path, every input (whole, cut, damaged, packed, frames
// longer than one read of the file) gives the Demo or the refusal that the same bytes give when handed over.
TEST(Read, AFileReadsAsItsBytesDo)
{
    auto match = demo_writer::full_match();
    auto long_demo = demo_writer::long_match(3);
    std::vector<std::uint8_t> packed(ZSTD_compressBound(match.size()));
    packed.resize(ZSTD_compress(packed.data(), packed.size(), match.data(), match.size(), 1));
    demo_writer::DemoWriter writer;
    writer.create(300, "CCSTeam", 1,
        {{"m_iTeamNum", std::int64_t {2}}, {"m_szClanTeamname", std::string(3 << 20, 'T')}});
    for (std::uint32_t t = 1; t <= 64; ++t)
        writer.tick(t);
    auto long_frame = writer.finish();
    auto cut = [](std::vector<std::uint8_t> bytes, std::size_t size) {
        bytes.resize(std::min(bytes.size(), size));
        return bytes;
    };
    auto flipped = [](std::vector<std::uint8_t> bytes, std::size_t at) {
        bytes[at] ^= 0x5A;
        return bytes;
    };
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        bool reads = false;
    };
    std::vector<Case> cases;
    cases.push_back({"a match", match, true});
    cases.push_back({"a long match", long_demo, true});
    cases.push_back({"a frame longer than a read of the file", long_frame, true});
    cases.push_back({"the long frame cut in its middle", cut(long_frame, long_frame.size() / 2)});
    cases.push_back({"a long match cut", cut(long_demo, long_demo.size() * 2 / 3)});
    cases.push_back({"a long match cut by one byte", cut(long_demo, long_demo.size() - 1)});
    cases.push_back({"a byte flipped in the first frame", flipped(match, 18)});
    cases.push_back({"a byte flipped in the middle", flipped(long_demo, long_demo.size() / 2), true});
    cases.push_back({"a file-info offset past the end", flipped(match, 11)});
    // The file info frame intact at its offset and its end, a frame in the middle claiming more than the file
    // holds: the frames before the file info are walked beside the run, and the walk's verdict stands.
    auto broken_middle = long_demo;
    {
        cs2_demo::BytesInMemory data(broken_middle);
        std::size_t at = cs2_demo::frames_start;
        cs2_demo::Frame frame;
        while (cs2_demo::read_frame(data, at, frame) && frame.end < broken_middle.size() / 2)
            at = frame.end;
        const std::vector<std::uint8_t> header {0x07, 0x01, 0xFF, 0xFF, 0xFF, 0x7F};
        const auto old_header = static_cast<std::ptrdiff_t>(frame.payload - at);
        broken_middle.erase(broken_middle.begin() + static_cast<std::ptrdiff_t>(at),
            broken_middle.begin() + static_cast<std::ptrdiff_t>(at) + old_header);
        broken_middle.insert(broken_middle.begin() + static_cast<std::ptrdiff_t>(at), header.begin(), header.end());
        std::uint32_t info_at = 0;
        std::memcpy(&info_at, broken_middle.data() + 8, 4);
        info_at = static_cast<std::uint32_t>(info_at + header.size() - static_cast<std::size_t>(old_header));
        std::memcpy(broken_middle.data() + 8, &info_at, 4);
    }
    cases.push_back({"frames broken in the middle, the file info intact", broken_middle});
    auto telling = [](std::int32_t ticks) {
        demo_writer::Options options;
        options.playback_ticks = ticks;
        return demo_writer::long_match(3, options);
    };
    cases.push_back({"a file info that tells of no tick", telling(0), true});
    cases.push_back({"a file info that tells of fewer ticks", telling(100), true});
    cases.push_back({"a file info that tells of more ticks than a file holds", telling(1 << 30), true});
    cases.push_back({"zstd", packed, true});
    cases.push_back({"zstd cut", cut(packed, packed.size() / 2)});
    cases.push_back({"the magic alone", cut(match, 8)});
    cases.push_back({"the header alone", cut(match, 16)});
    cases.push_back({"seventeen bytes", cut(match, 17)});
    cases.push_back({"an empty file", {}});
    cases.push_back({"an older game's demo", {'H', 'L', '2', 'D', 'E', 'M', 'O', 0, 1, 2, 3, 4, 5, 6, 7, 8, 9}});
    auto path = std::filesystem::temp_directory_path() / ("cs2_demo_read_file_" + std::to_string(::getpid()) + ".dem");
    on_each_road([&] {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            std::ofstream(path, std::ios::binary | std::ios::trunc)
                .write(reinterpret_cast<const char*>(c.bytes.data()), static_cast<std::streamsize>(c.bytes.size()));
            auto from_file = cs2_demo::read_file(path);
            auto from_bytes = cs2_demo::read_bytes(std::vector<std::uint8_t>(c.bytes));
            ASSERT_EQ(from_bytes.has_value(), c.reads);
            ASSERT_EQ(from_file.has_value(), from_bytes.has_value());
            if (!from_bytes) {
                EXPECT_EQ(
                    cs2_demo::describe_demo_error(from_file.error()), cs2_demo::describe_demo_error(from_bytes.error()));
                continue;
            }
            EXPECT_EQ(from_file->map, from_bytes->map);
            EXPECT_EQ(from_file->last_tick, from_bytes->last_tick);
            EXPECT_EQ(from_file->team_names.size(), from_bytes->team_names.size());
            EXPECT_EQ(from_file->rounds.size(), from_bytes->rounds.size());
            EXPECT_EQ(from_file->kills.size(), from_bytes->kills.size());
            ASSERT_EQ(from_file->players.size(), from_bytes->players.size());
            for (std::size_t p = 0; p < from_bytes->players.size(); ++p) {
                const auto& a = from_file->players[p].samples;
                const auto& b = from_bytes->players[p].samples;
                ASSERT_EQ(a.size(), b.size());
                for (std::size_t i = 0; i < a.size(); ++i)
                    ASSERT_TRUE(a[i].tick == b[i].tick && a[i].position == b[i].position && a[i].yaw == b[i].yaw
                        && a[i].health == b[i].health) << "player " << p << ", sample " << i;
            }
        }
    });
    std::filesystem::remove(path);
}

// A demo cut short while it is read, behind the run or ahead of it, by a few bytes, to less than a demo or to nothing,
// mapped or read through a window: the read ends as a read of the file as it now is ends, and the process lives (a
// mapped file's page past its new end would otherwise end it).
TEST(Read, ADemoCutShortWhileItIsReadIsReadAsItNowIs)
{
    const auto long_demo = demo_writer::long_match(6);
    const auto path = std::filesystem::temp_directory_path() / ("cs2_demo_read_cut_" + std::to_string(::getpid()) + ".dem");
    struct Case {
        const char* name;
        std::size_t at; // the run's offset that the file is cut at
        std::size_t cut_to;
    };
    const Case cases[] = {
        {"cut behind the run", long_demo.size() / 2, long_demo.size() / 3},
        {"cut ahead of the run", long_demo.size() / 4, long_demo.size() * 3 / 4 + 5},
        // Inside the page the file info at its end lies in, which the read looked at before the run began: the page
        // stays, its bytes past the new end zeros.
        {"cut by a few bytes ahead of the run", long_demo.size() / 4, long_demo.size() - 10},
        {"cut to less than a demo", long_demo.size() / 4, 16},
        {"cut to nothing", 0, 0},
    };
    const auto each_case = [&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            std::ofstream(path, std::ios::binary | std::ios::trunc)
                .write(reinterpret_cast<const char*>(long_demo.data()), static_cast<std::streamsize>(long_demo.size()));
            bool cut = false;
            auto read = cs2_demo::detail::read_file(
                path,
                [&](std::size_t offset) {
                    if (!cut && offset >= c.at) {
                        std::filesystem::resize_file(path, c.cut_to);
                        cut = true;
                    }
                },
                {}, cs2_demo::memory_ceiling);
            ASSERT_TRUE(cut);
            const auto now = cs2_demo::read_file(path);
            const auto bytes = cs2_demo::read_bytes(
                std::vector<std::uint8_t>(long_demo.begin(), long_demo.begin() + static_cast<std::ptrdiff_t>(c.cut_to)));
            ASSERT_FALSE(now.has_value());
            ASSERT_FALSE(bytes.has_value());
            ASSERT_FALSE(read.has_value()) << "a demo of " << read->players.size() << " players";
            EXPECT_EQ(cs2_demo::describe_demo_error(read.error()), cs2_demo::describe_demo_error(now.error()));
            EXPECT_EQ(cs2_demo::describe_demo_error(read.error()), cs2_demo::describe_demo_error(bytes.error()));
        }
    };
    on_each_road(each_case);
    // On a thread that blocks SIGBUS, where a fault in a mapping would end the process whatever handler is there.
    std::thread blocking([&] {
        SCOPED_TRACE("on a thread that blocks SIGBUS");
        sigset_t bus;
        sigemptyset(&bus);
        sigaddset(&bus, SIGBUS);
        ::pthread_sigmask(SIG_BLOCK, &bus, nullptr);
        each_case();
    });
    blocking.join();
    std::filesystem::remove(path);
}

// A long plain demo read from its file holds only the stretch of it the run is in: the pages behind the run go back
// as it passes them, whatever it touched before (the file info at the file's end). Weighed as the pages of the
// file's own mapping that are resident, each time the run passes another MiB of it.
TEST(Read, APlainFileReadHoldsOnlyTheStretchOfItTheRunIsIn)
{
    WEIGHS_MEMORY();
    const auto long_demo = demo_writer::long_match(48);
    const auto path =
        std::filesystem::temp_directory_path() / ("cs2_demo_read_held_" + std::to_string(::getpid()) + ".dem");
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(long_demo.data()), static_cast<std::streamsize>(long_demo.size()));
    std::size_t next_look = 0;
    std::size_t most = 0;
    std::size_t looks = 0;
    auto read = cs2_demo::detail::read_file(
        path,
        [&](std::size_t offset) {
            if (offset < next_look)
                return;
            next_look = offset + (std::size_t(1) << 20);
            const auto [mappings, bytes] = test_support::resident_mapped_from(path.native());
            looks += mappings > 0;
            most = std::max(most, bytes);
        },
        {}, cs2_demo::memory_ceiling);
    std::filesystem::remove(path);
    ASSERT_TRUE(read.has_value()) << cs2_demo::describe_demo_error(read.error());
    ASSERT_GT(long_demo.size(), 5 * platform::MappedFile::step) << "a file of a few steps, of which a few are held";
    EXPECT_GT(looks, 10u) << "the file was read mapped";
    EXPECT_LE(most, 3 * platform::MappedFile::step) << "of a file of " << long_demo.size() << " bytes";
}

// Bytes handed over go back behind the run as a mapped file's pages do: in the file's few large steps, not in many
// small ones (each is a change of the process's mappings that every core running one of its threads is interrupted
// for), and what the run has passed is held no longer than two of them. Weighed as the resident pages of the bytes,
// each time the run passes another MiB of them.
TEST(Read, BytesHandedOverGoBackBehindTheRunInTheFilesSteps)
{
    WEIGHS_MEMORY();
    auto long_demo = demo_writer::long_match(48);
    const std::size_t step = platform::MappedFile::step;
    ASSERT_GT(long_demo.size(), 5 * step);
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    // The buffer moves into the read whole: its bytes stay where they are.
    const auto data = reinterpret_cast<std::uintptr_t>(long_demo.data());
    const auto begin = data / page * page;
    const std::size_t size = long_demo.size();
    // The resident pages of the bytes before `end`.
    const auto resident_before = [&](std::size_t end) {
        const std::size_t length = data + end - begin;
        std::vector<unsigned char> pages((length + page - 1) / page);
        if (::mincore(reinterpret_cast<void*>(begin), length, pages.data()) != 0)
            return std::size_t(0);
        return static_cast<std::size_t>(std::count_if(pages.begin(), pages.end(), [](unsigned char p) { return p & 1; }));
    };
    std::size_t next_look = 0;
    std::size_t held = resident_before(size);
    std::size_t looks = 0;
    std::size_t gave_back = 0;
    std::size_t most_behind = 0;
    auto read = cs2_demo::detail::read_bytes(
        std::move(long_demo),
        [&](std::size_t offset) {
            if (offset < next_look)
                return;
            next_look = offset + (std::size_t(1) << 20);
            const std::size_t now = resident_before(size);
            looks += 1;
            gave_back += now < held ? 1 : 0;
            held = now;
            most_behind = std::max(most_behind, resident_before(offset) * page);
        },
        {}, cs2_demo::memory_ceiling);
    ASSERT_TRUE(read.has_value()) << cs2_demo::describe_demo_error(read.error());
    EXPECT_GT(looks, 10u);
    EXPECT_GT(gave_back, 0u) << "the bytes behind the run went back";
    EXPECT_LE(gave_back, size / step + 1) << "times the bytes behind the run went back, of " << looks << " looks";
    EXPECT_LE(most_behind, 2 * step) << "bytes held behind the run";
}

// The batch read takes one demo at a time beside the window, on one thread: a read, from a file or from bytes handed
// over, leaves no work to threads of its own. What the process spent beyond the calling thread's own time is the
// other threads' (a thread that ended included).
TEST(Read, AllOfAReadIsDoneOnTheCallingThread)
{
    const std::vector<std::uint8_t> bytes = demo_writer::long_match(8);
    const auto path =
        std::filesystem::temp_directory_path() / ("cs2_demo_read_thread_" + std::to_string(::getpid()) + ".dem");
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    auto cpu = [](clockid_t clock) {
        timespec now {};
        ::clock_gettime(clock, &now);
        return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
    };
    for (const bool from_file : {true, false}) {
        SCOPED_TRACE(from_file ? "a file" : "bytes handed over");
        const auto process_before = cpu(CLOCK_PROCESS_CPUTIME_ID);
        const auto thread_before = cpu(CLOCK_THREAD_CPUTIME_ID);
        auto demo = from_file ? cs2_demo::read_file(path) : cs2_demo::read_bytes(std::vector<std::uint8_t>(bytes));
        const auto thread_spent = cpu(CLOCK_THREAD_CPUTIME_ID) - thread_before;
        const auto others_spent = cpu(CLOCK_PROCESS_CPUTIME_ID) - process_before - thread_spent;
        ASSERT_TRUE(demo.has_value()) << cs2_demo::describe_demo_error(demo.error());
        EXPECT_FALSE(demo->players.empty());
        // The two clocks are read one after the other: what lies between them is far below a millisecond.
        EXPECT_LT(others_spent, std::chrono::milliseconds(1))
            << "the calling thread spent " << std::chrono::duration<double, std::milli>(thread_spent).count()
            << " ms, other threads " << std::chrono::duration<double, std::milli>(others_spent).count() << " ms";
    }
    std::filesystem::remove(path);
}

// The editor closing while it reads a demo: on every road (a plain file mapped or through a window, a packed file,
// plain or packed bytes handed over) a read whose stop was asked for ends with the stop's text instead of a demo, and
// a stop never asked for changes nothing.
TEST(Read, AStopEndsTheReadWithTheStopsTextOnEveryRoad)
{
    const std::vector<std::uint8_t> plain = demo_writer::long_match(2);
    std::vector<std::uint8_t> packed(ZSTD_compressBound(plain.size()));
    packed.resize(ZSTD_compress(packed.data(), packed.size(), plain.data(), plain.size(), 1));
    const auto path =
        std::filesystem::temp_directory_path() / ("cs2_demo_read_stop_" + std::to_string(::getpid()) + ".dem");
    const auto whole = cs2_demo::read_bytes(std::vector<std::uint8_t>(plain));
    ASSERT_TRUE(whole.has_value()) << cs2_demo::describe_demo_error(whole.error());
    struct Case {
        const char* name;
        const std::vector<std::uint8_t>* bytes;
        bool from_file;
    };
    const Case cases[] = {
        {"a plain file", &plain, true}, {"a packed file", &packed, true},
        {"plain bytes", &plain, false}, {"packed bytes", &packed, false}};
    on_each_road([&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            if (c.from_file)
                std::ofstream(path, std::ios::binary | std::ios::trunc)
                    .write(reinterpret_cast<const char*>(c.bytes->data()), static_cast<std::streamsize>(c.bytes->size()));
            auto read = [&](std::stop_token stop) {
                return c.from_file ? cs2_demo::read_file(path, std::move(stop))
                                   : cs2_demo::read_bytes(std::vector<std::uint8_t>(*c.bytes), std::move(stop));
            };
            std::stop_source stop;
            auto untouched = read(stop.get_token());
            ASSERT_TRUE(untouched.has_value()) << cs2_demo::describe_demo_error(untouched.error());
            EXPECT_EQ(untouched->last_tick, whole->last_tick);
            EXPECT_EQ(untouched->players.size(), whole->players.size());
            stop.request_stop();
            auto stopped = read(stop.get_token());
            ASSERT_FALSE(stopped.has_value());
            EXPECT_EQ(cs2_demo::describe_demo_error(stopped.error()),
                      "the demo file could not be read: the read was stopped");
        }
    });
    std::filesystem::remove(path);
}

// A file longer than any demo unpacks to is refused by its size before room is made for it or a byte of it is read:
// a packed one (it took the whole file's size of memory, and then failed as damaged), and a plain one whose first
// frame claims more than the longest frame a demo holds (the window that reads a plain file in step with the run
// widened to the frame: 1.5 GiB of memory), mapped or read through a window.
TEST(Read, AFileReadWholeMeetsTheUnpackedLimitBeforeItsRoomIsMade)
{
    WEIGHS_MEMORY();
    std::vector<std::uint8_t> plain = {'P', 'B', 'D', 'E', 'M', 'S', '2', 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const std::uint64_t claimed = replay::unpack::unpacked_limit / 2 * 3;
    const std::uint64_t frame[] = {cs2_demo::parser::command::file_header, 0, claimed};
    for (std::uint64_t v : frame) {
        for (; v >= 0x80; v >>= 7)
            plain.push_back(static_cast<std::uint8_t>(v | 0x80));
        plain.push_back(static_cast<std::uint8_t>(v));
    }
    struct Case {
        const char* name;
        std::vector<std::uint8_t> head;
        std::uint64_t size;
    };
    const Case cases[] = {
        {"packed", {0x28, 0xB5, 0x2F, 0xFD}, replay::unpack::unpacked_limit + 1},
        {"plain, with a frame as long as the file", plain, plain.size() + claimed},
    };
    on_each_road([&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const auto path =
                std::filesystem::temp_directory_path() / ("cs2_demo_read_long_" + std::to_string(::getpid()) + ".dem");
            std::ofstream(path, std::ios::binary | std::ios::trunc)
                .write(reinterpret_cast<const char*>(c.head.data()), static_cast<std::streamsize>(c.head.size()));
            std::filesystem::resize_file(path, c.size);
            test_support::reset_peak();
            const long before = test_support::peak_kib();
            auto read = cs2_demo::read_file(path);
            const long taken = test_support::peak_kib() - before;
            std::filesystem::remove(path);
            ASSERT_FALSE(read.has_value());
            EXPECT_EQ(cs2_demo::describe_demo_error(read.error()),
                      "the demo is damaged: it unpacks to more than any demo holds");
            EXPECT_LT(taken, 64 * 1024) << "KiB";
        }
    });
}

// A demo path that names no regular file: a pipe whose writer has stopped writing but is still there, one that
// nothing has opened for writing yet (where a plain open alone would wait for a writer), and a link to an endless
// device. Each is refused at once, without waiting for a stop.
TEST(Read, WhatIsNoRegularFileIsRefusedWithoutWaiting)
{
    using namespace std::chrono_literals;
    const auto folder = std::filesystem::temp_directory_path() / ("cs2_demo_read_irregular_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto pipe = folder / "pipe.dem";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", folder / "zero.dem");
    struct Case {
        const char* name;
        std::filesystem::path path;
        bool with_writer;
    };
    for (const Case& c : {Case {"a pipe whose writer stopped", pipe, true}, Case {"a pipe with no writer yet", pipe, false},
                          Case {"a link to /dev/zero", folder / "zero.dem", false}}) {
        SCOPED_TRACE(c.name);
        int writer = -1;
        if (c.with_writer) {
            // Open for reading and writing, the pipe has a writer before the read opens it.
            writer = ::open(pipe.c_str(), O_RDWR | O_CLOEXEC);
            ASSERT_GE(writer, 0);
            const std::vector<std::uint8_t> bytes = demo_writer::long_match(1);
            ASSERT_EQ(::write(writer, bytes.data(), 4096), 4096);
        }
        std::stop_source stop;
        auto read = std::async(std::launch::async, [&] { return cs2_demo::read_file(c.path, stop.get_token()); });
        // Far more than a refusal takes; a read that waits would wait as long as the writer does, or for ever.
        const bool ended = read.wait_for(10s) == std::future_status::ready;
        if (!ended) {
            stop.request_stop();
            if (writer < 0 && c.path == pipe)
                writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        }
        auto result = read.get();
        if (writer >= 0)
            ::close(writer);
        ASSERT_TRUE(ended);
        ASSERT_FALSE(result.has_value());
        EXPECT_EQ(cs2_demo::describe_demo_error(result.error()), "the demo file could not be read: not a regular file");
    }
    std::filesystem::remove_all(folder);
}

// An update that repeats its class's last paths writes its values with their kinds wherever the entity's slots did
// not hold them yet: a value that other entities of the class set first (its slot never set in this one, the third
// player's), the same paths read again after the class's paths changed in between, entities that hold the value
// from an update of other paths or of the earlier ones, and an entity whose last repeated update was of other paths
// (the third player's second element, new to it after its first). Each tick's values are the ones sent.
TEST(Read, RepeatedUpdatesWriteTheirValuesWithTheirKinds)
{
    using namespace cs2_demo::parser::literals;
    constexpr int players = 3;
    demo_writer::Match m;
    m.setup({{"Alice", 76561198000000001ull, 2}, {"Carol", 76561198000000003ull, 3}, {"Dave", 76561198000000004ull, 3}},
        {{0, 0, 64}, {300, 0, 64}, {600, 0, 64}});
    m.tick(1);
    struct Step {
        std::uint32_t tick;
        int player; // -1: a move of the first, other paths
        int count;
        std::uint32_t element = 2;
    };
    // The first sends the path new to the class; the second the same paths, now known, which the class keeps as its
    // last; the third repeats them.
    const Step steps[] = {{10, 0, 5}, {11, 1, 7}, {12, 2, 3}, {13, -1, 0}, {14, 0, 6}, {15, 1, 8}, {16, 2, 9},
        {17, 0, 4, 3}, {18, 1, 2, 3}, {19, 2, 1, 3}};
    for (const auto& step : steps) {
        if (step.player < 0)
            m.move(0, {20, 0, 64}, 10.0f, 1.0f);
        else
            m.ammo(step.player, step.element, step.count);
        m.tick(step.tick);
    }
    const auto bytes = m.finish();

    // Elements 2 and 3 of each player's.
    using Row = std::array<std::int64_t, 2 * players>;
    class Ammo final : public cs2_demo::parser::Visitor {
    public:
        void on_entity(const cs2_demo::parser::Context&, cs2_demo::parser::EntityEvent,
                       const cs2_demo::parser::Entity&) override
        {
        }
        void on_game_event(const cs2_demo::parser::Context&, const cs2_demo::parser::GameEvent&) override {}
        void on_tick_end(const cs2_demo::parser::Context& context) override
        {
            if (context.tick < 10)
                return;
            auto& row = seen[context.tick];
            for (int s = 0; s < 2 * players; ++s) {
                const auto* pawn = context.entity(demo_writer::Match::pawn_index(s % players));
                const auto element = static_cast<std::uint32_t>(2 + s / players);
                const auto* value = pawn ? pawn->element("m_pWeaponServices.m_iAmmo"_prop, element) : nullptr;
                auto& seen_here = row[static_cast<std::size_t>(s)];
                if (!value)
                    seen_here = -1; // none
                else if (value->kind != cs2_demo::parser::Value::Kind::u32)
                    seen_here = -2; // of another kind
                else
                    seen_here = static_cast<std::int64_t>(value->unsigned_integer);
            }
        }
        std::map<std::uint32_t, Row> seen;
    } ammo;
    cs2_demo::BytesInMemory data(bytes);
    base::MemoryBudget budget("the test's tables", cs2_demo::memory_limit(bytes.size()));
    ASSERT_TRUE(cs2_demo::parser::parse(data, ammo, budget).has_value());
    const std::map<std::uint32_t, Row> expected {{10, {5, -1, -1, -1, -1, -1}}, {11, {5, 7, -1, -1, -1, -1}},
        {12, {5, 7, 3, -1, -1, -1}}, {13, {5, 7, 3, -1, -1, -1}}, {14, {6, 7, 3, -1, -1, -1}},
        {15, {6, 8, 3, -1, -1, -1}}, {16, {6, 8, 9, -1, -1, -1}}, {17, {6, 8, 9, 4, -1, -1}},
        {18, {6, 8, 9, 4, 2, -1}}, {19, {6, 8, 9, 4, 2, 1}}};
    EXPECT_EQ(ammo.seen, expected);
}

// A reader that found the kinds it needs in an entity's values at one stamp of kinds takes them as found while the
// stamp stays: the stamp stays over repeated updates of the same paths, and moves with any update of other paths
// (health, the duck amount on two ticks running, scoped), whatever the updates before it were.
TEST(Read, TheStampOfKindsMovesWithEveryUpdateOfOtherPaths)
{
    demo_writer::Match m;
    m.setup({{"Alice", 76561198000000001ull, 2}, {"Carol", 76561198000000003ull, 3}}, {{0, 0, 64}, {300, 0, 64}});
    m.tick(1);
    // Ticks whose update of the first pawn was by other paths than her moves before.
    const std::set<std::uint32_t> other_paths {8, 12, 13, 16};
    for (std::uint32_t t = 2; t < 20; ++t) {
        m.move(0, {10.0f * static_cast<float>(t), 0, 64});
        m.move(1, {300.0f + static_cast<float>(t), 0, 64});
        if (t == 8)
            m.health(0, 90);
        if (t == 12 || t == 13)
            m.player(0, {{"m_pMovementServices.m_flDuckAmount", 0.5f}});
        if (t == 16)
            m.player(0, {{"m_bIsScoped", true}});
        m.tick(t);
    }
    const auto bytes = m.finish();

    // The first pawn's stamp of kinds and version.
    using Row = std::pair<std::uint64_t, std::uint64_t>;
    RowsByTick<Row> stamps(1, [](const cs2_demo::parser::Context& context, Row& row) {
        if (const auto* pawn = context.entity(demo_writer::Match::pawn_index(0)))
            row = {pawn->kinds_stamp(), pawn->version()};
    });
    cs2_demo::BytesInMemory data(bytes);
    base::MemoryBudget budget("the test's tables", cs2_demo::memory_limit(bytes.size()));
    ASSERT_TRUE(cs2_demo::parser::parse(data, stamps, budget).has_value());
    bool any_kept = false;
    for (std::uint32_t t = 3; t < 20; ++t) {
        SCOPED_TRACE("tick " + std::to_string(t));
        ASSERT_TRUE(stamps.seen.count(t) && stamps.seen.count(t - 1));
        const auto [stamp, version] = stamps.seen[t];
        const auto [stamp_before, version_before] = stamps.seen[t - 1];
        // Every tick moved her.
        EXPECT_NE(version, version_before);
        if (other_paths.count(t)) {
            EXPECT_TRUE(stamp == 0 || stamp != stamp_before);
        } else if (!other_paths.count(t - 1) && stamp_before != 0) {
            // A move after a move: the same ops.
            EXPECT_EQ(stamp, stamp_before);
            any_kept = any_kept || stamp != 0;
        }
    }
    EXPECT_TRUE(any_kept);
}

// The updates of one message that repeat their class's last paths are read in a loop of their own, which hands every
// other update to the loop of the rest and takes up again after it: a pawn whose paths changed among the others
// (health sent with its move), controllers updated before the pawns, a pawn left out, a pawn sent again after its
// paths changed and back. On every tick each pawn holds the position, eye angles and health sent, and each
// controller its money.
TEST(Read, UpdatesAmongRepeatedOnesReadAsSent)
{
    using namespace cs2_demo::parser::literals;
    constexpr int players = 3;
    struct Sent {
        float x = 0;
        float yaw = 0;
        std::int64_t health = 100;
        std::int64_t money = 800;
    };
    using Row = std::array<Sent, players>;
    demo_writer::Match m;
    m.setup({{"Alice", 76561198000000001ull, 2}, {"Carol", 76561198000000003ull, 3}, {"Dave", 76561198000000004ull, 3}},
        {{0, 0, 64}, {300, 0, 64}, {600, 0, 64}});
    m.tick(1);
    std::map<std::uint32_t, Row> sent;
    Row now;
    for (std::uint32_t t = 2; t <= 40; ++t) {
        for (int s = 0; s < players; ++s) {
            auto& player = now[static_cast<std::size_t>(s)];
            // The third player stands still every fifth tick: its update is left out.
            if (s == 2 && t % 5 == 0)
                continue;
            player.x = static_cast<float>(100 * s) + 0.25f * static_cast<float>(t * (s + 1));
            player.yaw = static_cast<float>((t * 7 + static_cast<std::uint32_t>(s) * 50) % 360) - 180.0f;
            m.move(s, {player.x, 10, 64}, player.yaw, 2.0f);
            // The second player's health changes with its move every seventh tick: paths of its own.
            if (s == 1 && t % 7 == 0) {
                player.health -= 3;
                m.health(s, static_cast<int>(player.health));
            }
            // Every player's money on every eleventh tick: the controllers' updates before the pawns'.
            if (t % 11 == 0) {
                player.money += 50 * (s + 1);
                m.money(s, static_cast<int>(player.money));
            }
        }
        m.tick(t);
        sent[t] = now;
    }
    const auto bytes = m.finish();

    RowsByTick<Row> seen(2, [](const cs2_demo::parser::Context& context, Row& row) {
        for (int s = 0; s < players; ++s) {
            const auto* pawn = context.entity(demo_writer::Match::pawn_index(s));
            const auto* controller = context.entity(static_cast<std::uint32_t>(s + 1));
            if (!pawn || !controller)
                continue;
            const auto* angles = pawn->get("m_angEyeAngles"_prop);
            const auto* health = pawn->get("m_iHealth"_prop);
            const auto* money = controller->get("m_pInGameMoneyServices.m_iAccount"_prop);
            auto& player = row[static_cast<std::size_t>(s)];
            player.x = static_cast<float>(pawn_x(*pawn));
            player.yaw = angles ? angles->floats[1] : -1000.0f;
            player.health = health ? health->integer : -1;
            player.money = money ? money->integer : -1;
        }
    });
    cs2_demo::BytesInMemory data(bytes);
    base::MemoryBudget budget("the test's tables", cs2_demo::memory_limit(bytes.size()));
    ASSERT_TRUE(cs2_demo::parser::parse(data, seen, budget).has_value());
    ASSERT_EQ(seen.seen.size(), sent.size());
    for (const auto& [tick, row] : sent) {
        for (int s = 0; s < players; ++s) {
            SCOPED_TRACE("tick " + std::to_string(tick) + ", player " + std::to_string(s));
            const auto& want = row[static_cast<std::size_t>(s)];
            const auto& got = seen.seen[tick][static_cast<std::size_t>(s)];
            EXPECT_NEAR(got.x, want.x, 1e-3);
            // Twenty bits a turn.
            EXPECT_NEAR(got.yaw, want.yaw, 1e-3);
            EXPECT_EQ(got.health, want.health);
            EXPECT_EQ(got.money, want.money);
        }
    }
}

// The loop of repeated updates reads the updates of several classes in one message, each with its class's paths:
// on every tick every controller's money, every pawn's move and every weapon's item change, so that a message holds
// the repeated updates of three classes of paths of three lengths, one after the other, and again the next tick.
// The fourth player's pawn and weapon are updated on odd ticks alone. On every tick each entity holds what was sent.
TEST(Read, RepeatedUpdatesOfSeveralClassesInOneMessageReadAsSent)
{
    using namespace cs2_demo::parser::literals;
    constexpr int players = 4;
    struct Sent {
        float x = 0;
        float yaw = 0;
        std::int64_t money = 800;
        std::int64_t item = 61;
    };
    using Row = std::array<Sent, players>;
    demo_writer::Match m;
    m.setup({{"Alice", 76561198000000001ull, 2}, {"Bob", 76561198000000002ull, 2}, {"Carol", 76561198000000003ull, 3},
                {"Dave", 76561198000000004ull, 3}},
        {{0, 0, 64}, {300, 0, 64}, {600, 0, 64}, {900, 0, 64}});
    m.tick(1);
    std::map<std::uint32_t, Row> sent;
    Row now;
    for (int s = 0; s < players; ++s)
        now[static_cast<std::size_t>(s)].x = 300.0f * static_cast<float>(s);
    for (std::uint32_t t = 2; t <= 30; ++t) {
        for (int s = 0; s < players; ++s) {
            auto& player = now[static_cast<std::size_t>(s)];
            player.money = 800 + 10 * static_cast<std::int64_t>(t) + s;
            m.money(s, static_cast<int>(player.money));
            if (s == 3 && t % 2 == 0)
                continue;
            player.x = static_cast<float>(200 * s) + 0.25f * static_cast<float>(t);
            player.yaw = static_cast<float>((t * 9 + static_cast<std::uint32_t>(s) * 40) % 360) - 180.0f;
            m.move(s, {player.x, 10, 64}, player.yaw, 2.0f);
            player.item = 1 + static_cast<std::int64_t>((t + static_cast<std::uint32_t>(s)) % 60);
            m.weapon(s, static_cast<int>(player.item));
        }
        m.tick(t);
        sent[t] = now;
    }
    const auto bytes = m.finish();

    RowsByTick<Row> seen(
        2,
        [](const cs2_demo::parser::Context& context, Row& row) {
            for (int s = 0; s < players; ++s) {
                const auto* pawn = context.entity(demo_writer::Match::pawn_index(s));
                const auto* controller = context.entity(static_cast<std::uint32_t>(s + 1));
                const auto* weapon = context.entity(200 + static_cast<std::uint32_t>(s));
                auto& player = row[static_cast<std::size_t>(s)];
                if (!pawn || !controller || !weapon) {
                    player.money = -1;
                    continue;
                }
                const auto* angles = pawn->get("m_angEyeAngles"_prop);
                const auto* money = controller->get("m_pInGameMoneyServices.m_iAccount"_prop);
                const auto* item = weapon->get("m_AttributeManager.m_Item.m_iItemDefinitionIndex"_prop);
                // To the quarter unit that every x sent is a whole number of.
                player.x = static_cast<float>(std::round(4.0 * pawn_x(*pawn)) / 4.0);
                // Twenty bits a turn: the angle sent, rounded to a whole degree here as every one sent is whole.
                player.yaw = angles ? std::round(angles->floats[1]) : -1000.0f;
                player.money = money ? money->integer : -1;
                player.item = item ? static_cast<std::int64_t>(item->unsigned_integer) : -1;
            }
        },
        false);
    cs2_demo::BytesInMemory data(bytes);
    base::MemoryBudget budget("the test's tables", cs2_demo::memory_limit(bytes.size()));
    ASSERT_TRUE(cs2_demo::parser::parse(data, seen, budget).has_value());
    ASSERT_EQ(seen.seen.size(), sent.size());
    for (const auto& [tick, row] : sent) {
        for (int s = 0; s < players; ++s) {
            SCOPED_TRACE("tick " + std::to_string(tick) + ", player " + std::to_string(s));
            const auto& want = row[static_cast<std::size_t>(s)];
            const auto& got = seen.seen[tick][static_cast<std::size_t>(s)];
            EXPECT_EQ(got.x, want.x);
            EXPECT_EQ(got.yaw, want.yaw);
            EXPECT_EQ(got.money, want.money);
            EXPECT_EQ(got.item, want.item);
        }
    }
}

// A visitor that chooses hears the updates of the entities it follows alone, from the update after it followed one
// to the one before it stopped; one that does not choose hears every update. Creations and deletions are always
// heard. A visitor that turns from one entity to another of a higher index while it hears an update (its table of
// followed entities grows) hears the other's updates from the next on, those of the same message among them.
TEST(Read, AVisitorHearsTheUpdatesOfTheEntitiesItFollows)
{
    class Counting final : public cs2_demo::parser::Visitor {
    public:
        // `follow`: the entity to follow, none for a visitor that does not choose; `until`: its updates heard before
        // the visitor stops following it; `then`: the entity it follows from there on, if any.
        Counting(std::optional<std::uint32_t> follow, std::size_t until, std::optional<std::uint32_t> then = {})
            : follow_(follow), until_(until), then_(then)
        {
            if (follow_) {
                choose_updates();
                follow_updates(*follow_, true);
            }
        }
        void on_entity(const cs2_demo::parser::Context&, cs2_demo::parser::EntityEvent event,
                       const cs2_demo::parser::Entity& entity) override
        {
            if (event != cs2_demo::parser::EntityEvent::updated) {
                ++others;
                return;
            }
            ++updates[entity.index()];
            order.push_back(entity.index());
            if (follow_ && entity.index() == *follow_ && updates[entity.index()] == until_) {
                follow_updates(*follow_, false);
                if (then_)
                    follow_updates(*then_, true);
            }
        }
        void on_game_event(const cs2_demo::parser::Context&, const cs2_demo::parser::GameEvent&) override {}
        void on_tick_end(const cs2_demo::parser::Context&) override {}
        std::map<std::uint32_t, std::size_t> updates;
        std::vector<std::uint32_t> order; // the entities of the updates heard, in turn
        std::size_t others = 0;

    private:
        std::optional<std::uint32_t> follow_;
        std::size_t until_;
        std::optional<std::uint32_t> then_;
    };
    const std::vector<std::uint8_t> bytes = demo_writer::long_match(1);
    const auto run = [&](Counting& visitor) {
        cs2_demo::BytesInMemory data(bytes);
        base::MemoryBudget budget("the test's tables", cs2_demo::memory_limit(bytes.size()));
        ASSERT_TRUE(cs2_demo::parser::parse(data, visitor, budget).has_value());
    };
    Counting all({}, 0);
    run(all);
    ASSERT_GT(all.updates.size(), 2u);
    // The entity updated most often: a player's pawn, on every tick.
    const auto busiest = std::max_element(all.updates.begin(), all.updates.end(),
        [](const auto& a, const auto& b) { return a.second < b.second; });
    ASSERT_GT(busiest->second, 1000u);

    struct Case {
        const char* name;
        std::size_t until;
        std::size_t heard;
    };
    const Case cases[] = {
        {"followed throughout", 0, busiest->second},
        {"followed for its first 100 updates", 100, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Counting one(busiest->first, c.until);
        run(one);
        EXPECT_EQ(one.updates, (std::map<std::uint32_t, std::size_t> {{busiest->first, c.heard}}));
        EXPECT_EQ(one.others, all.others);
    }

    // From the busiest entity's 100th update on, the entity of the highest index among those updated as often (a
    // pawn updated in the same messages): its updates after that one, as the visitor that hears every update heard
    // them in turn.
    std::uint32_t highest = busiest->first;
    for (const auto& [entity, heard] : all.updates)
        if (heard == busiest->second)
            highest = std::max(highest, entity);
    ASSERT_GT(highest, busiest->first);
    auto after = all.order.begin();
    for (std::size_t seen = 0; seen < 100; ++after)
        if (*after == busiest->first)
            ++seen;
    const auto then_heard = static_cast<std::size_t>(std::count(after, all.order.end(), highest));
    ASSERT_GT(then_heard, 0u);
    Counting turns(busiest->first, 100, highest);
    run(turns);
    EXPECT_EQ(turns.updates, (std::map<std::uint32_t, std::size_t> {{busiest->first, 100}, {highest, then_heard}}));
    EXPECT_EQ(turns.others, all.others);
}

// Entities at the table's highest indices and one low, updated by the same paths in every message (the loop of
// repeated updates reads them) and, with visibility bits, now and then leaving the view: a visitor that hears every
// update hears each of them, one that follows the highest index hears its alone, and every entity ends with the value
// it was sent last.
TEST(Read, TheUpdatesOfEntitiesUpToTheTablesLastIndexAreHeard)
{
    using demo_writer::Prop;
    using namespace cs2_demo::parser::literals;
    // The table holds no index past 16383.
    static constexpr std::uint32_t indices[] = {3, 16380, 16381, 16382, 16383};
    class Heard final : public cs2_demo::parser::Visitor {
    public:
        explicit Heard(std::optional<std::uint32_t> follow)
        {
            if (follow) {
                choose_updates();
                follow_updates(*follow, true);
            }
        }
        void on_entity(const cs2_demo::parser::Context&, cs2_demo::parser::EntityEvent event,
                       const cs2_demo::parser::Entity& entity) override
        {
            if (event == cs2_demo::parser::EntityEvent::updated)
                ++updates[entity.index()];
        }
        void on_game_event(const cs2_demo::parser::Context&, const cs2_demo::parser::GameEvent&) override {}
        void on_tick_end(const cs2_demo::parser::Context& context) override
        {
            health.clear();
            for (std::uint32_t index : indices)
                if (const auto* entity = context.entity(index))
                    if (const auto* value = entity->get("m_iHealth"_prop))
                        health[index] = value->integer;
        }
        std::map<std::uint32_t, std::size_t> updates;
        std::map<std::uint32_t, std::int64_t> health;
    };
    for (const bool pvs : {false, true}) {
        SCOPED_TRACE(pvs ? "visibility bits" : "no visibility bits");
        demo_writer::Options options;
        options.visibility_bits = pvs;
        demo_writer::DemoWriter writer(options);
        for (std::uint32_t index : indices)
            writer.create(index, "CCSPlayerPawn", 1, {Prop("m_iHealth", std::int64_t {100})});
        writer.tick(1);
        std::map<std::uint32_t, std::size_t> sent;
        std::map<std::uint32_t, std::int64_t> last;
        for (std::uint32_t t = 2; t < 60; ++t) {
            for (std::uint32_t index : indices) {
                if (pvs && (t + index) % 5 == 0) {
                    writer.leave(index);
                    continue;
                }
                last[index] = std::int64_t {t} + index % 7;
                writer.update(index, {Prop("m_iHealth", last[index])});
                ++sent[index];
            }
            writer.tick(t);
        }
        const auto bytes = writer.finish();
        const auto run = [&](Heard& visitor) {
            cs2_demo::BytesInMemory data(bytes);
            base::MemoryBudget budget("the test's read", cs2_demo::memory_limit(bytes.size()));
            const auto parsed = cs2_demo::parser::parse(data, visitor, budget);
            ASSERT_TRUE(parsed.has_value()) << parsed.error();
        };
        Heard all({});
        run(all);
        EXPECT_EQ(all.updates, sent);
        EXPECT_EQ(all.health, last);
        Heard highest(indices[std::size(indices) - 1]);
        run(highest);
        EXPECT_EQ(highest.updates, (std::map<std::uint32_t, std::size_t> {{16383, sent[16383]}}));
        EXPECT_EQ(highest.health, last);
    }
}

// A stop asked for in the middle of the run, from within a frame (as another thread may at any moment), ends the
// run once that frame is done: no tick after it is handed on.
TEST(Read, AStopInTheMiddleEndsTheRunAfterTheFrameItCameIn)
{
    class StopAt final : public cs2_demo::parser::Visitor {
    public:
        explicit StopAt(std::uint32_t ends) : ends_(ends) {}
        void on_entity(const cs2_demo::parser::Context&, cs2_demo::parser::EntityEvent,
                       const cs2_demo::parser::Entity&) override
        {
        }
        void on_game_event(const cs2_demo::parser::Context&, const cs2_demo::parser::GameEvent&) override {}
        void on_tick_end(const cs2_demo::parser::Context&) override
        {
            if (++seen == ends_)
                source.request_stop();
        }
        std::stop_source source;
        std::uint32_t seen = 0;

    private:
        std::uint32_t ends_;
    };
    const std::vector<std::uint8_t> bytes = demo_writer::long_match(1);
    for (const std::uint32_t ends : {1u, 100u}) {
        SCOPED_TRACE(ends);
        cs2_demo::BytesInMemory data(bytes);
        StopAt visitor(ends);
        base::MemoryBudget budget("the test's tables", cs2_demo::memory_limit(bytes.size()));
        auto run = cs2_demo::parser::parse(data, visitor, budget, {}, visitor.source.get_token());
        ASSERT_FALSE(run.has_value());
        EXPECT_EQ(run.error(), cs2_demo::parser::stopped_text);
        EXPECT_EQ(visitor.seen, ends);
    }
}

// A tick's entity message read where it lies in its packet (on a byte, with bytes after it), and copied out of it
// (off a byte behind a message before it; too near the end of the file or of a compressed frame), behind messages of
// a type and size of every length and before a short one whose type and size lie among the packet's last bits: every
// sample where it was sent, from the bytes and from a file, and an update cut short refused alike on every road.
TEST(Read, EntityMessagesReadInTheirPacketOrCopiedOutReadAlike)
{
    constexpr int players = 3;
    constexpr std::uint32_t last_tick = 60;
    using Message = std::optional<std::pair<std::uint32_t, std::string>>;
    const std::string event = demo_writer::ProtoWriter().varint(2, 999).str();
    struct Case {
        std::string name;
        bool compress;
        Message lead; // a message before the entity message of each tick
        Message trail; // one after it
    } cases[] = {
        {"on a byte", false, std::nullopt, std::nullopt},
        {"off a byte behind a message passed over", false, Message {{17, "abc"}}, std::nullopt},
        {"off a byte behind a game event", false, Message {{207, event}}, std::nullopt},
        {"behind a message of a type of fourteen bits and a size of three bytes", false,
         Message {{3000, std::string(20000, 'z')}}, std::nullopt},
        {"behind a message of a type of 34 bits", false, Message {{5000, "abc"}}, std::nullopt},
        {"before a game event among the last bits", false, std::nullopt, Message {{207, event}}},
        {"before a message of a type of 34 bits among the last bits", false, std::nullopt, Message {{5000, ""}}},
        {"compressed, on a byte", true, std::nullopt, std::nullopt},
        {"compressed, off a byte", true, Message {{17, "abc"}}, std::nullopt},
    };
    const auto x_of = [](int s, std::uint32_t t) { return static_cast<float>(100 * s) + 0.5f * static_cast<float>(t); };
    const auto demo = [&](const Case& c, std::optional<std::uint32_t> cut_at) {
        demo_writer::Options options;
        options.compress = c.compress;
        demo_writer::Match m(options);
        m.setup({{"Alice", 76561198000000001ull, 2}, {"Carol", 76561198000000003ull, 3},
                 {"Dave", 76561198000000004ull, 3}},
            {{0, 0, 64}, {100, 0, 64}, {200, 0, 64}});
        m.tick(1);
        for (std::uint32_t t = 2; t <= last_tick; ++t) {
            for (int s = 0; s < players; ++s)
                m.move(s, {x_of(s, t), 10, 64}, static_cast<float>(t % 90), 2.0f);
            if (c.lead)
                m.writer().lead_message(c.lead->first, c.lead->second);
            if (c.trail)
                m.writer().raw_message(c.trail->first, c.trail->second);
            if (cut_at == t)
                m.writer().cut_entity_data(3);
            m.tick(t);
        }
        return m.finish();
    };
    const auto path = std::filesystem::temp_directory_path()
        / ("cs2_demo_in_packet_" + std::to_string(::getpid()) + ".dem");
    const auto both_roads = [&](const std::vector<std::uint8_t>& bytes) {
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return std::array {cs2_demo::read_bytes(std::vector<std::uint8_t>(bytes)), cs2_demo::read_file(path)};
    };
    std::optional<std::string> refusal;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (auto& read : both_roads(demo(c, std::nullopt))) {
            ASSERT_TRUE(read.has_value()) << cs2_demo::describe_demo_error(read.error());
            ASSERT_EQ(read->players.size(), std::size_t(players));
            for (const auto& player : read->players) {
                const int s = player.name == "Alice" ? 0 : player.name == "Carol" ? 1 : 2;
                SCOPED_TRACE(player.name);
                std::uint32_t seen = 0;
                for (const auto& sample : player.samples) {
                    if (sample.tick < 2)
                        continue;
                    ++seen;
                    EXPECT_EQ(sample.position.x, x_of(s, sample.tick)) << "tick " << sample.tick;
                    EXPECT_NEAR(sample.yaw, static_cast<float>(sample.tick % 90), 0.01) << "tick " << sample.tick;
                }
                EXPECT_EQ(seen, last_tick - 1);
            }
        }
        for (auto& read : both_roads(demo(c, 30))) {
            ASSERT_FALSE(read.has_value());
            const auto text = cs2_demo::describe_demo_error(read.error());
            if (!refusal)
                refusal = text;
            EXPECT_EQ(text, *refusal);
        }
    }
    std::filesystem::remove(path);
}

// A packet's message longer than the buffer kept for messages is charged before its room is made; that charge goes
// back with the packet, whether the message was copied out, read where it lies, or stepped over as one the reader
// does not use: the ticks after it read with the budget holding what it held before.
TEST(Read, ALargeMessageLeavesNoChargeBehindItsPacket)
{
    const std::string big(300000, 'x');
    const std::string event = demo_writer::ProtoWriter().bytes(1, big).varint(2, 999).str();
    struct Case {
        std::string name;
        std::vector<std::pair<std::uint32_t, std::string>> leads;
    } cases[] = {
        {"stepped over", {{17, big}}},
        // A tick's first message ends at bit 30 (below tick 128); an empty message of type 1 takes 14 bits, and a
        // game event's type and length 38.
        {"a game event off a byte", {{207, event}}},
        {"a game event on a byte", {{1, ""}, {1, ""}, {207, event}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        demo_writer::Match m;
        m.setup({{"Alice", 76561198000000001ull, 2}}, {{0, 0, 64}});
        m.tick(1);
        for (std::uint32_t t = 2; t <= 20; ++t) {
            m.move(0, {static_cast<float>(t), 0, 64});
            if (t == 10) {
                for (const auto& [type, body] : c.leads)
                    m.writer().lead_message(type, body);
            }
            m.tick(t);
        }
        const auto bytes = m.finish();
        class Held final : public cs2_demo::parser::Visitor {
        public:
            explicit Held(const base::MemoryBudget& budget) : budget_(budget) {}
            void on_entity(const cs2_demo::parser::Context&, cs2_demo::parser::EntityEvent,
                           const cs2_demo::parser::Entity&) override
            {
            }
            void on_game_event(const cs2_demo::parser::Context&, const cs2_demo::parser::GameEvent&) override {}
            void on_tick_end(const cs2_demo::parser::Context& context) override { held[context.tick] = budget_.held(); }
            std::map<std::uint32_t, std::uint64_t> held;

        private:
            const base::MemoryBudget& budget_;
        };
        cs2_demo::BytesInMemory data(bytes);
        base::MemoryBudget budget("the test's read", std::uint64_t(1) << 30);
        Held visitor(budget);
        ASSERT_TRUE(cs2_demo::parser::parse(data, visitor, budget).has_value());
        ASSERT_TRUE(visitor.held.contains(9) && visitor.held.contains(20));
        EXPECT_EQ(visitor.held[10], visitor.held[9]);
        EXPECT_EQ(visitor.held[20], visitor.held[9]);
        // The charge was made while the message was handled: its budget saw it.
        EXPECT_GE(budget.peak(), visitor.held[9] + big.size());
    }
}

} // namespace

// A run over bytes that end with a tick's packet, whose entity message is the packet's last: no byte lies after it
// to be loaded, so it is read from a copy, and its tick's updates all arrive (a load past the bytes is a fault).
TEST(Read, AnEntityMessageEndingTheBytesIsReadToItsEnd)
{
    constexpr std::uint32_t last_tick = 30;
    demo_writer::Match m;
    m.setup({{"Alice", 76561198000000001ull, 2}, {"Carol", 76561198000000003ull, 3}}, {{0, 0, 64}, {100, 0, 64}});
    m.tick(1);
    for (std::uint32_t t = 2; t <= last_tick; ++t) {
        m.move(0, {static_cast<float>(t), 10, 64}, static_cast<float>(t), 2.0f);
        m.move(1, {100 + static_cast<float>(t), 10, 64}, static_cast<float>(t), 2.0f);
        m.tick(t);
    }
    const auto whole = m.finish();
    // The bytes up to the end of the last packet frame, the frames after it (the stop, the file info) left out.
    std::size_t cut = 0;
    {
        cs2_demo::BytesInMemory bytes(whole);
        cs2_demo::Frame frame;
        for (std::size_t at = 16; at < whole.size() && cs2_demo::read_frame(bytes, at, frame); at = frame.end) {
            if (frame.command == cs2_demo::parser::command::packet)
                cut = frame.end;
        }
    }
    ASSERT_GT(cut, std::size_t(16));
    ASSERT_LT(cut, whole.size());
    // Exactly as long as the bytes: a load past them is one past the memory too.
    const std::vector<std::uint8_t> ending(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
    class Updates final : public cs2_demo::parser::Visitor {
    public:
        void on_entity(const cs2_demo::parser::Context& context, cs2_demo::parser::EntityEvent event,
                       const cs2_demo::parser::Entity&) override
        {
            if (event == cs2_demo::parser::EntityEvent::updated)
                ++updated[context.tick];
        }
        void on_game_event(const cs2_demo::parser::Context&, const cs2_demo::parser::GameEvent&) override {}
        void on_tick_end(const cs2_demo::parser::Context& context) override { ended.push_back(context.tick); }
        std::map<std::uint32_t, int> updated;
        std::vector<std::uint32_t> ended;
    };
    cs2_demo::BytesInMemory data(ending);
    base::MemoryBudget budget("the test's read", std::uint64_t(1) << 30);
    Updates visitor;
    ASSERT_TRUE(cs2_demo::parser::parse(data, visitor, budget).has_value());
    ASSERT_FALSE(visitor.ended.empty());
    EXPECT_EQ(visitor.ended.back(), last_tick);
    // Both pawns moved on the last tick as on the one before it.
    EXPECT_GE(visitor.updated[last_tick], 2);
    EXPECT_EQ(visitor.updated[last_tick], visitor.updated[last_tick - 1]);
}

namespace {

// A message of a type in the long form (34 bits) with a size of four bytes, from every bit of a byte a message may
// begin on (the tick's message and none to three messages of a short type and no bytes before it): where it begins
// on the seventh, its size's last byte lies past the 57 bits that one load from its bit holds. It is stepped over
// whole, and the packet's messages after it and the ticks after its packet read as sent.
TEST(Read, AMessageOfALongTypeAndALargeSizeIsSteppedOverWhole)
{
    for (int before = 0; before < 4; ++before) {
        SCOPED_TRACE(std::to_string(before) + " short messages before it");
        demo_writer::Match m;
        m.setup({{"Alice", 76561198000000001ull, 2}}, {{0, 0, 64}});
        m.tick(1);
        for (std::uint32_t t = 2; t <= 5; ++t) {
            if (t == 3) {
                for (int n = 0; n < before; ++n)
                    m.writer().lead_message(7, "");
                m.writer().lead_message(5000, std::string((std::size_t(1) << 21) + 300, 'x'));
            }
            m.move(0, {static_cast<float>(10 * t), 10, 64}, 0.0f, 0.0f);
            m.tick(t);
        }
        const auto bytes = m.finish();
        RowsByTick<double> seen(2, [](const cs2_demo::parser::Context& context, double& x) {
            const auto* pawn = context.entity(demo_writer::Match::pawn_index(0));
            x = pawn ? pawn_x(*pawn) : -1.0;
        });
        cs2_demo::BytesInMemory data(bytes);
        base::MemoryBudget budget("the test's read", cs2_demo::memory_limit(bytes.size()));
        const auto read = cs2_demo::parser::parse(data, seen, budget);
        ASSERT_TRUE(read.has_value()) << read.error();
        for (std::uint32_t t = 2; t <= 5; ++t)
            EXPECT_NEAR(seen.seen[t], 10.0 * t, 1e-3) << "tick " << t;
    }
}

} // namespace
