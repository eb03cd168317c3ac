/*
 * Checks what can be told from a demo's file name alone: whether it is a demo, which service it
 * came from and under which id. The tables pair accepted names with near misses that differ in one
 * detail. Ids are compared in normalized form, so one match gives the same id however its file
 * name was spelled.
 */
#include "replay/name.h"

#include <gtest/gtest.h>

namespace {

using namespace replay::name;
using replay::MatchSource;

// The two differ only in letter case; the leading "1-" belongs to the id and is kept.
constexpr std::string_view uuid_upper = "1-0A1B2C3D-4E5F-6A7B-8C9D-0E1F2A3B4C5D";
constexpr std::string_view uuid_lower = "1-0a1b2c3d-4e5f-6a7b-8c9d-0e1f2a3b4c5d";

TEST(DemoNames, ExtensionsAreStrippedInAnyLetterCase)
{
    struct Case {
        std::string_view name;
        std::optional<std::string_view> stem;
    } cases[] = {
        { "match.DEM", "match" },
        { "x.dem.bz2", "x" },
        { "x.Dem.Zst", "x" },
        { "x.dem.gz", "x" },
        { ".dem", std::nullopt },
        { "demo.zst", std::nullopt },
        { "x.dem.gz.part", std::nullopt },
        { "", std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(strip_demo_extension(c.name), c.stem);
        // Ties both functions together: a name is a demo name exactly when a stem can be stripped
        // from it.
        EXPECT_EQ(is_demo_name(c.name), c.stem.has_value());
    }
}

TEST(DemoNames, SourcesFromFileNames)
{
    // A std::string because the cases append suffixes with +.
    const std::string faceit_upper(uuid_upper);
    struct Case {
        std::string name;
        // For match730 names the id is the first number without its leading zeros: "00358" gives
        // "358", while "000" keeps one digit and gives "0".
        std::optional<SourceFacts> facts;
    } cases[] = {
        { "match730_00358_733_185.dem.bz2", SourceFacts { MatchSource::valve, "358" } },
        { "match730_000_1.dem", SourceFacts { MatchSource::valve, "0" } },
        { "match730__1.dem", std::nullopt },
        { "match730_12a_1.dem", std::nullopt },
        { "match730_123.dem", std::nullopt }, // the number is not closed by "_"
        { faceit_upper + "-1-1.dem.gz", SourceFacts { MatchSource::faceit, std::string(uuid_lower) } },
        { faceit_upper + ".dem", SourceFacts { MatchSource::faceit, std::string(uuid_lower) } },
        { faceit_upper, std::nullopt },
        { faceit_upper + "x.dem", std::nullopt },
        { "1-0a1b2c3d4-e5f-6a7b-8c9d-0e1f2a3b4c5d.dem", std::nullopt }, // a dash moved by one place
        { "1-0a1b2c3g-4e5f-6a7b-8c9d-0e1f2a3b4c5d.dem", std::nullopt }, // not hexadecimal
        { "something.dem", std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(source_from_file_name(c.name), c.facts);
    }
}

TEST(DemoNames, FaceitDownloadNames)
{
    const std::string id(uuid_upper);
    struct Case {
        std::string name;
        // True needs the id, exactly two dash-led numbers and then .dem, .dem.gz or .dem.zst.
        bool faceit;
    } cases[] = {
        { id + "-1-1.dem.gz", true },
        { id + "-12-345.dem.zst", true },
        { id + "-1-1.dem", true },
        { id + "-1-1.dem.bz2", false }, // bzip2 names are never such downloads
        { id + "-1.dem.gz", false },
        { id + "-1-.dem.gz", false },
        { id + "-1-2-3.dem.gz", false },
        { id + "-1-1.txt", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(is_faceit_demo_name(c.name), c.faceit);
    }
    // Not a download name, but still a FACEIT match.
    EXPECT_EQ(source_from_file_name(id + "-1-1.dem.bz2")->source, MatchSource::faceit);
    const std::string name = id + "-rest";
    // No demo extension is needed here. The id comes back in lower case, and the rest keeps its
    // leading dash.
    auto split = split_faceit_id(name);
    ASSERT_TRUE(split.has_value());
    EXPECT_EQ(split->id, uuid_lower);
    EXPECT_EQ(split->rest, "-rest");
}

} // namespace
