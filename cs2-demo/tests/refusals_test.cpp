// Damaged, cut-off and foreign files are refused with the error that says why.
#include "cs2-demo/read.h"

#include "tools/demo_writer/match.h"
#include "tools/demo_writer/shapes.h"

#include <gtest/gtest.h>
#define ZSTD_STATIC_LINKING_ONLY
#include <zstd.h>
#include <zstd_errors.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <string>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes bytes_of(std::string_view text) { return Bytes(text.begin(), text.end()); }

Bytes zstd(const Bytes& plain)
{
    Bytes out(ZSTD_compressBound(plain.size()));
    auto size = ZSTD_compress(out.data(), out.size(), plain.data(), plain.size(), 3);
    out.resize(size);
    return out;
}

// An entity message whose data is cut is refused, whether its last update repeats its class's last field paths (whose
// paths are met and values read from whole words, up to the zeros after the message) or not, wherever the data
// ends: inside the values of one of its two updates, inside its paths, or inside the step to its entity. Each cut
// of one byte up to all of both updates, with the text of the part it lands in.
TEST(Refusal, AnUpdateWhoseValuesRunPastItsDataIsRefused)
{
    const std::string values = "the demo is damaged: an entity update runs past the end of its message";
    const std::string paths = "the demo is damaged: an entity update's field paths are damaged";
    const std::string step = "the demo is damaged: an entity message runs past its end";
    struct Part {
        std::size_t last_cut; // the cuts from the part before up to this one land in it
        const std::string* text;
    };
    // From the end: the second update's values, its paths and the step to it, then the same of the first. The update
    // that is not repeated sends the health too: four bytes more of values.
    const std::vector<Part> repeated_parts = {
        {22, &values}, {33, &paths}, {34, &step}, {56, &values}, {66, &paths}, {80, &step}};
    const std::vector<Part> new_parts = {
        {26, &values}, {36, &paths}, {37, &step}, {59, &values}, {69, &paths}, {80, &step}};
    for (const bool repeated : {true, false}) {
        const auto& parts = repeated ? repeated_parts : new_parts;
        for (std::size_t cut = 1; cut <= parts.back().last_cut; ++cut) {
            SCOPED_TRACE(std::string(repeated ? "a repeated update" : "a new update") + ", bytes cut "
                + std::to_string(cut));
            demo_writer::Match m;
            m.setup({{"Alice", 76561198000000001ull, 2}, {"Carol", 76561198000000003ull, 3}},
                {{0, 0, 64}, {300, 0, 64}});
            m.tick(1);
            for (std::uint32_t t = 2; t <= 6; ++t) {
                for (int s = 0; s < 2; ++s)
                    m.move(s, {float(t + 10 * s), 0, 64}, float(t), 1.0f);
                m.tick(t);
            }
            for (int s = 0; s < 2; ++s)
                m.move(s, {50, 0, 64}, 3.0f, 1.0f);
            // A value more the class's updates did not have: its paths are not the last ones.
            if (!repeated)
                m.health(1, 90);
            m.writer().cut_entity_data(cut);
            m.tick(7);
            m.tick(8);
            auto read = cs2_demo::read_bytes(m.finish());
            ASSERT_FALSE(read.has_value());
            const auto part = std::find_if(parts.begin(), parts.end(), [cut](const Part& p) { return cut <= p.last_cut; });
            EXPECT_EQ(cs2_demo::describe_demo_error(read.error()), *part->text);
        }
    }
}

// An entity message with visibility bits whose last update, one of an entity that leaves the view, ends its data
// before its visibility bits: the bits after the data (here a field of the message after it, whose first bit says
// "leaves") are none of the update's, and the message is refused: past the step and the command the reader finds
// neither visibility bits nor field paths. A step to the entity of the short form and of the long. With the bits in
// its data the same update is read.
TEST(Refusal, AnUpdateLeavingTheViewWhoseBitsLieAfterItsDataIsRefused)
{
    struct Case {
        const char* name;
        Bytes data; // the step from the first entity (short: to the controller 1; long: to the pawn 100), command 0
    };
    const Case cases[] = {
        {"a short step", {0x01}},
        {"a long step", {0xA4, 0x01}},
    };
    for (const auto& c : cases) {
        for (const bool bits_in_data : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (bits_in_data ? ", its visibility bits in the data" : ""));
            auto data = c.data;
            if (bits_in_data)
                data.push_back(0x01); // leaves the view
            demo_writer::Match m;
            m.setup({{"Alice", 76561198000000001ull, 2}}, {{0, 0, 64}});
            m.tick(1);
            // One update, visibility bits, the data, then a fixed32 field whose key's first bit is 1.
            std::string body = {0x10, 0x01, char(0x80), 0x01, 0x01, 0x3A, static_cast<char>(data.size())};
            body.append(data.begin(), data.end());
            body.append({0x7D, char(0xFF), char(0xFF), char(0xFF), char(0xFF)});
            m.writer().raw_message(55, body);
            m.tick(2);
            m.tick(3);
            auto read = cs2_demo::read_bytes(m.finish());
            if (bits_in_data) {
                EXPECT_TRUE(read.has_value()) << cs2_demo::describe_demo_error(read.error());
                continue;
            }
            ASSERT_FALSE(read.has_value());
            EXPECT_EQ(cs2_demo::describe_demo_error(read.error()),
                "the demo is damaged: an entity update's field paths are damaged");
        }
    }
}

// An update one short step past the entity table's end, with the paths of the class of the update before it, whose
// updates repeat them: refused as an update of an entity that does not exist, as any other update of such an entity
// is, with visibility bits and without. The entity before it is the table's last, far past the others, so that the
// table has no room past its end either.
TEST(Refusal, AnUpdateWithTheKeptPathsPastTheEntityTableIsRefused)
{
    for (const bool pvs : {false, true}) {
        SCOPED_TRACE(pvs ? "visibility bits" : "no visibility bits");
        demo_writer::Options options;
        options.visibility_bits = pvs;
        demo_writer::Match m(options);
        m.setup({{"Alice", 76561198000000001ull, 2}}, {{0, 0, 64}});
        constexpr std::uint32_t last = 1000;
        m.writer().create(last, "CCSPlayerPawn", 1, demo_writer::position_props({0, 0, 64}));
        m.tick(1);
        const auto moved = [](std::uint32_t t) {
            auto props = demo_writer::position_props({float(t), 0, 64});
            props.push_back({"m_fFlags", std::int64_t {1}});
            return props;
        };
        for (std::uint32_t t = 2; t <= 6; ++t) {
            m.writer().update(last, moved(t));
            m.tick(t);
        }
        // Two more behind it: the update past the end is not the message's last, whose room is looked at apart.
        m.writer().update(last, moved(7));
        for (const std::uint32_t past : {5, 9, 13})
            m.writer().update_as(last + past, "CCSPlayerPawn", moved(7));
        m.tick(7);
        m.tick(8);
        auto read = cs2_demo::read_bytes(m.finish());
        ASSERT_FALSE(read.has_value());
        EXPECT_EQ(cs2_demo::describe_demo_error(read.error()),
            "the demo is damaged: an update names the entity 1005 that does not exist");
    }
}

// An update of an entity that leaves the view, or a removal, followed by the fields of an update that repeats its
// class's kept paths (here the message's last entry, whose bits after it are none of its entries), after an update
// that kept those paths in the same message or with none before it: the fields are none of the entity's. The entity
// that left keeps the position it had, and the one removed has no sample at that tick.
TEST(Refusal, FieldsAfterAHeadOfAnotherKindAreNoneOfItsUpdate)
{
    for (const bool leaves : {true, false}) {
        for (const bool kept_before : {true, false}) {
            SCOPED_TRACE(std::string(leaves ? "leaves the view" : "removed")
                + (kept_before ? ", the kept paths met before it" : ""));
            demo_writer::Options options;
            options.visibility_bits = leaves;
            demo_writer::Match m(options);
            m.setup({{"Alice", 76561198000000001ull, 2}, {"Carol", 76561198000000003ull, 3}},
                {{0, 0, 64}, {300, 0, 64}});
            m.tick(1);
            const auto moved = [](std::uint32_t t) {
                auto props = demo_writer::position_props({float(t), 0, 64});
                props.push_back({"m_angEyeAngles", demo_writer::Vec3 {1.0f, float(t), 0}});
                props.push_back({"m_fFlags", std::int64_t {1}});
                return props;
            };
            for (std::uint32_t t = 2; t <= 6; ++t) {
                for (int s = 0; s < 2; ++s)
                    m.writer().update(demo_writer::Match::pawn_index(s), moved(t));
                m.tick(t);
            }
            if (kept_before)
                m.writer().update(demo_writer::Match::pawn_index(0), moved(7));
            // The fields of Carol's update as the writer sends them, its simulation time among them.
            auto fields = moved(7);
            fields.push_back({"m_flSimulationTime", 7.0f / 64});
            if (leaves)
                m.writer().leave(demo_writer::Match::pawn_index(1), fields);
            else
                m.writer().remove(demo_writer::Match::pawn_index(1), fields);
            m.tick(7);
            m.tick(8);
            auto read = cs2_demo::read_bytes(m.finish());
            ASSERT_TRUE(read.has_value()) << cs2_demo::describe_demo_error(read.error());
            ASSERT_EQ(read->players.size(), 2u);
            std::optional<cs2_demo::PlayerSample> carol;
            for (const auto& sample : read->players[1].samples)
                if (sample.tick == 7)
                    carol = sample;
            if (leaves) {
                ASSERT_TRUE(carol.has_value());
                EXPECT_EQ(carol->position.x, 6.0f);
            } else {
                EXPECT_FALSE(carol.has_value());
            }
        }
    }
}

// An entity message that names updates but holds no entity data (no field for it, or an empty one) is refused as one
// that runs past its end, with no byte loaded from data it does not have, with visibility bits and without.
TEST(Refusal, AnEntityMessageWithUpdatesAndNoDataIsRefused)
{
    for (const bool pvs : {false, true}) {
        for (const bool empty_field : {false, true}) {
            SCOPED_TRACE(std::string(pvs ? "visibility bits" : "no visibility bits")
                + (empty_field ? ", an empty data field" : ", no data field"));
            demo_writer::Match m;
            m.setup({{"Alice", 76561198000000001ull, 2}}, {{0, 0, 64}});
            m.tick(1);
            std::string body = {0x10, 0x03};
            if (pvs)
                body.append({char(0x80), 0x01, 0x01});
            if (empty_field)
                body.append({0x3A, 0x00});
            m.writer().raw_message(55, body);
            m.tick(2);
            m.tick(3);
            auto read = cs2_demo::read_bytes(m.finish());
            ASSERT_FALSE(read.has_value());
            EXPECT_EQ(cs2_demo::describe_demo_error(read.error()),
                "the demo is damaged: an entity message runs past its end");
        }
    }
}

const Bytes& small_demo()
{
    static const Bytes demo = demo_writer::bomb_defused();
    return demo;
}

Bytes damaged_middle(const Bytes& demo)
{
    // A frame header in the middle that claims more bytes than the file holds; the file-info frame is intact.
    auto copy = demo;
    std::uint32_t info = 0;
    std::memcpy(&info, copy.data() + 8, 4);
    auto at = static_cast<std::size_t>(info / 2);
    // Walk frames to find one that starts near the middle.
    std::size_t frame = 16;
    while (frame < at) {
        std::size_t p = frame;
        std::uint32_t values[3] = {};
        for (auto& v : values) {
            int shift = 0;
            while (copy[p] & 0x80) {
                v |= static_cast<std::uint32_t>(copy[p++] & 0x7F) << shift;
                shift += 7;
            }
            v |= static_cast<std::uint32_t>(copy[p++]) << shift;
        }
        auto next = p + values[2];
        if (next >= at) {
            // Break the size varint of this frame: a five-byte size past the end.
            copy[frame] = 7;
            break;
        }
        frame = next;
    }
    std::size_t p = frame + 1;
    while (copy[p] & 0x80)
        ++p;
    ++p; // after the tick
    copy.erase(copy.begin() + static_cast<std::ptrdiff_t>(p), copy.begin() + static_cast<std::ptrdiff_t>(p + 1));
    copy.insert(copy.begin() + static_cast<std::ptrdiff_t>(p), {0xFF, 0xFF, 0xFF, 0x7F});
    // The file grew by three bytes: the file-info frame moved.
    std::memcpy(copy.data() + 8, &(info += 3), 4);
    return copy;
}

Bytes with_build(int build, int protocol)
{
    demo_writer::Options options;
    options.build = build;
    options.protocol = protocol;
    return demo_writer::bomb_defused(options);
}

struct Case {
    std::string name;
    std::function<Bytes()> input;
    std::string expected; // the error's text
};

const std::string cut = "the demo is cut off: the file ends before the recording does";
const std::string not_demo = "not a CS2 demo (.dem)";
const std::string broken = "its messages do not follow one another";

std::string unknown(int build, int protocol, const std::string& detail)
{
    return "the demo is from a game build this reader does not know (build " + std::to_string(build) + ", version "
        + std::to_string(protocol) + "; the newest it has read is build 10955, version 14194): " + detail;
}

// An older demo is said against the oldest build read, so that it doesn't read as one too new.
std::string unknown_old(int build, int protocol, const std::string& detail)
{
    return "the demo is from a game build this reader does not know (build " + std::to_string(build) + ", version "
        + std::to_string(protocol) + "; the oldest it has read is build 10072, version 14011): " + detail;
}

class Refusal : public testing::TestWithParam<Case> {};

TEST_P(Refusal, GivesItsError)
{
    auto input = GetParam().input();
    auto read = cs2_demo::read_bytes(std::vector<std::uint8_t>(input));
    ASSERT_FALSE(read.has_value());
    EXPECT_EQ(cs2_demo::describe_demo_error(read.error()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Files, Refusal,
    testing::ValuesIn(std::vector<Case> {
        {"Empty", [] { return Bytes {}; }, not_demo},
        {"SixBytes", [] { return bytes_of("PBDEMS"); }, not_demo},
        {"Csgo", [] { return bytes_of("HL2DEMO\0 and more"); }, "this is a CS:GO demo; only CS2 demos can be imported"},
        {"Text", [] { return bytes_of("just some text, long enough"); }, not_demo},
        {"MagicOnly", [] { return Bytes {'P', 'B', 'D', 'E', 'M', 'S', '2', 0, 0, 0, 0, 0, 0, 0, 0, 0}; }, cut},
        {"MagicInCutZstd",
            [] {
                auto packed = zstd(Bytes {'P', 'B', 'D', 'E', 'M', 'S', '2', 0});
                packed.pop_back();
                return packed;
            },
            cut},
        {"LastFramesMissing",
            [] {
                auto demo = small_demo();
                demo.resize(demo.size() * 2 / 3);
                return demo;
            },
            cut},
        {"OneByteShort",
            [] {
                auto demo = small_demo();
                demo.pop_back();
                return demo;
            },
            cut},
        {"ZstdCutInTheMiddle",
            [] {
                auto packed = zstd(small_demo());
                packed.resize(packed.size() / 2);
                return packed;
            },
            cut},
        {"ZstdReservedBit",
            [] {
                auto packed = zstd(small_demo());
                packed[4] |= 0x08; // the frame header's reserved bit
                return packed;
            },
            "the demo is damaged: zstd: " + std::string(ZSTD_getErrorName(static_cast<std::size_t>(-ZSTD_error_frameParameter_unsupported)))},
        {"BrokenMiddle", [] { return damaged_middle(small_demo()); }, "the demo is damaged: " + broken},
        {"BrokenMiddleNewerBuild", [] { return damaged_middle(with_build(10956, 14000)); },
            unknown(10956, 14000, broken)},
        {"BrokenMiddleNewerProtocol", [] { return damaged_middle(with_build(10000, 14195)); },
            unknown(10000, 14195, broken)},
        // Older than the oldest build read: what fails may be the build's own format, not damage.
        {"BrokenMiddleOlderBuild", [] { return damaged_middle(with_build(10071, 14100)); },
            unknown_old(10071, 14100, broken)},
        {"BrokenMiddleOlderProtocol", [] { return damaged_middle(with_build(10900, 14010)); },
            unknown_old(10900, 14010, broken)},
    }),
    [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

TEST(Refusal, WholeZstdDemoReads)
{
    auto read = cs2_demo::read_bytes(zstd(small_demo()));
    ASSERT_TRUE(read.has_value()) << cs2_demo::describe_demo_error(read.error());
    EXPECT_EQ(read->players.size(), 4u);
}

TEST(Refusal, MissingFileGivesIo)
{
    auto read = cs2_demo::read_file("/nonexistent/folder/match.dem");
    ASSERT_FALSE(read.has_value());
    EXPECT_EQ(cs2_demo::describe_demo_error(read.error()), "the demo file could not be read: No such file or directory");
}

} // namespace
