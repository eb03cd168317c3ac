// Workshop maps: listing a library's items, reading a package's maps with entities, scripts and texts, the lump
// walk, warnings and refusals, and the script scanner.
#include "cs2-assets/workshop/workshop.h"

#include "cs2-assets/kv3/block.h"
#include "kv3_build.h"
#include "platform/tests/temp_folder.h"
#include "test-support/planted_files.h"
#include "test-support/weighing.h"
#include "tools/cs2_files/key_values_writer.h"
#include "tools/cs2_files/kv3_writer.h"
#include "tools/cs2_files/map_writer.h"
#include "tools/cs2_files/resource_writer.h"
#include "tools/cs2_files/vpk_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace {

using namespace kv3_build;
using cs2_files::Bytes;
using cs2_files::VpkFile;
namespace fs = std::filesystem;

void write_file(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

TEST(Workshop, ListsItemsNewestFirst)
{
    platform::testing::TempFolder temp;
    const fs::path library = temp.path();
    EXPECT_TRUE(assets::workshop::list_workshop_maps(assets::RealFiles(), library).empty());
    const fs::path content = library / "steamapps/workshop/content/730";
    struct Item {
        const char* id;
        std::vector<const char*> files;
        const char* publish;
    };
    const Item items[] = {
        {"45", {"45.vpk"}, "\"publish_data\" { \"title\" \"  Forty five \" \"publish_time\" \"1700000000\" }"},
        {"123", {"123.vpk", "123_dir.vpk"}, "\"Publish_Data\" { \"TITLE\" \"Both\" \"publish_time\" \"1700000000\" }"},
        {"7", {"a_000.vpk", "a_001.vpk", "a_dir.vpk"}, "\"publish_data\" { \"publish_time\" \"+1800000000\" }"},
        {"8", {"x_000.vpk"}, nullptr},
        {"9", {"_000.vpk"}, "\"publish_data\" { \"title\" \"\" \"publish_time\" \"-5\" }"},
        {"10", {"b.vpk"}, "\"publish_data\" { \"title\" \"Ten\" \"publish_time\" \"12abc\" }"},
    };
    for (const auto& item : items) {
        for (const char* file : item.files)
            write_file(content / item.id / file, "x");
        if (item.publish)
            write_file(content / item.id / "publish_data.txt", item.publish);
    }
    write_file(content / "loose.vpk", "x");
    auto maps = assets::workshop::list_workshop_maps(assets::RealFiles(), library);
    std::vector<std::string> ids, titles, files;
    for (const auto& m : maps) {
        ids.push_back(m.id);
        titles.push_back(m.title);
        files.push_back(m.path.filename().string());
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"7", "123", "45", "10", "9"}));
    EXPECT_EQ(titles, (std::vector<std::string>{"7", "Both", "Forty five", "Ten", "9"}));
    EXPECT_EQ(files, (std::vector<std::string>{"a_dir.vpk", "123.vpk", "45.vpk", "b.vpk", "_000.vpk"}));

    std::vector<assets::Cs2Install> installs{{"/a/game", "/lib/one", {}}, {"/b/game", "/lib//one/", {}}, {"/c", "/lib/two", {}}};
    EXPECT_EQ(assets::workshop::unique_libraries(installs), (std::vector<fs::path>{"/lib/one", "/lib/two"}));
}

// An item's publish data that is a pipe, a device or too long to be Steam's is passed over at once: the item is
// still listed, under its number.
TEST(Workshop, PublishDataThatCannotBeReadLeavesTheItemUnderItsNumber)
{
    for (const auto& planted : test_support::planted_files()) {
        SCOPED_TRACE(planted.name);
        platform::testing::TempFolder temp;
        const fs::path item = temp.path() / "steamapps/workshop/content/730/31";
        write_file(item / "31.vpk", "x");
        planted.plant(item / "publish_data.txt", assets::workshop::max_publish_data_bytes,
                      "\"publish_data\" { \"title\" \"Thirty one\" }");
        std::vector<assets::workshop::WorkshopMap> maps;
        EXPECT_TRUE(test_support::returns_without_waiting(item / "publish_data.txt", [&] {
            maps = assets::workshop::list_workshop_maps(assets::RealFiles(), temp.path());
        }));
        ASSERT_EQ(maps.size(), 1u);
        EXPECT_EQ(maps.front().title, "31");
    }
}

// A Workshop folder of more items than the listing takes, as a probe shows it: every item a folder with a package
// under its number, the first with a title as long as its publish data allows.
class CrowdedWorkshop : public assets::RealFiles {
public:
    fs::path content;
    std::size_t items = 0;
    std::string title;

    bool is_dir(const fs::path& path) const override { return path.parent_path() == content; }
    bool is_file(const fs::path& path) const override
    {
        const fs::path item = path.parent_path();
        return item.parent_path() == content && path.filename() == item.filename().string() + ".vpk";
    }
    std::optional<std::string> read_text(const fs::path& path, std::uintmax_t) const override
    {
        if (path == content / "1000" / "publish_data.txt")
            return "\"publish_data\" { \"title\" \"" + title + "\" }";
        return std::nullopt;
    }
    std::vector<fs::path> list_dir(const fs::path& path, std::size_t) const override
    {
        std::vector<fs::path> entries;
        if (path == content)
            for (std::size_t i = 0; i < items; ++i)
                entries.push_back(content / std::to_string(1000 + i));
        return entries;
    }
};

// A library's Workshop folder is listed as far as the most a library holds, each item's folder as far as the most
// it is looked at for, and a title is kept to the length Steam gives one: before, a folder of any number of items,
// each with a title as long as its publish data allows, was kept whole.
TEST(Workshop, ItemsAndTitlesKeepToTheirLimits)
{
    CrowdedWorkshop probe;
    probe.content = "/steam/steamapps/workshop/content/730";
    probe.items = assets::workshop::most_workshop_items + 2;
    // The title runs past the limit with a character of two bytes across it, which is not cut in half.
    probe.title = std::string(assets::workshop::longest_workshop_title - 1, 't') + "\xc3\xa9" + "tail";
    auto maps = assets::workshop::list_workshop_maps(probe, "/steam");
    EXPECT_EQ(maps.size(), assets::workshop::most_workshop_items);
    auto titled = std::find_if(maps.begin(), maps.end(), [](const auto& m) { return m.id == "1000"; });
    ASSERT_NE(titled, maps.end());
    EXPECT_EQ(titled->title, probe.title.substr(0, assets::workshop::longest_workshop_title - 1));

    // The real listing stops at the most it is asked for.
    platform::testing::TempFolder temp;
    for (int i = 0; i < 5; ++i)
        write_file(temp.path() / ("n" + std::to_string(i)), "x");
    EXPECT_EQ(assets::RealFiles().list_dir(temp.path(), 3).size(), 3u);
    EXPECT_EQ(assets::RealFiles().list_dir(temp.path(), 10).size(), 5u);
}

Bytes resource_of(const Value& data)
{
    return cs2_files::data_resource(data);
}

Value lump(std::vector<std::string> classes, std::vector<std::string> children = {})
{
    assets::kv3::Array entities, child_list;
    for (const auto& c : classes)
        entities.push_back(obj({{"m_keyValuesData", blob(cs2_files::KeyValuesWriter().text("classname", c).build())}}));
    for (const auto& c : children)
        child_list.push_back(text(c));
    return obj({{"m_entityKeyValues", Value(std::move(entities))}, {"m_childLumps", Value(std::move(child_list))}});
}

Bytes inner_package(std::vector<VpkFile> files)
{
    return cs2_files::build_vpk(files, 2).directory;
}

TEST(Workshop, ReadsAPackage)
{
    platform::testing::TempFolder temp;
    // Map "aim": the world names two lumps; the first lists itself and a child; the second is missing.
    std::vector<VpkFile> aim{
        {"maps/aim/world.vwrld_c", resource_of(obj({{"m_entityLumps", arr({text("Maps\\Aim\\Entities\\Default_Ents.vents"), text("maps/aim/gone.vents")})}}))},
        {"maps/aim/entities/default_ents.vents_c", resource_of(lump({"info_target"}, {"maps/aim/entities/default_ents.vents", "maps/aim/child.vents"}))},
        {"maps/aim/child.vents_c", resource_of(lump({"logic_relay", "game_text"}))},
        {"scripts/vscripts/inner.vts_c", cs2_files::build_resource({{"DATA", Bytes{'x', 0, 1}}, {"STAT", Bytes(4, 0)}}, 1)},
        {"cfg/maps/aim.cfg", Bytes{0xEF, 0xBB, 0xBF, 'b', 'o', 't', 0x01, '\n'}},
    };
    // Map "bad": its world is damaged, and so is its default lump. Map "none": the world names no lump.
    std::vector<VpkFile> bad{{"maps/bad/world.vwrld_c", Bytes(8, 1)}, {"maps/bad/entities/default_ents.vents_c", Bytes(3, 0)}};
    std::vector<VpkFile> none{{"maps/none/world.vwrld_c", resource_of(obj({}))}};
    // Map "old": no world, so the default lump stands in.
    std::vector<VpkFile> old{{"maps/old/entities/default_ents.vents_c", resource_of(lump({"prop_static"}))}};
    const std::string script = "var spots = [[100, -200.5, 64], {x: 1, y: 2, z: 3}]; say('hi', \"a\\n\");";
    std::vector<VpkFile> outer{
        {"maps/aim.vpk", inner_package(aim)},
        {"maps/bad.vpk", inner_package(bad)},
        {"maps/none.vpk", inner_package(none)},
        {"maps/old.vpk", inner_package(old)},
        {"maps/sub/x.vpk", inner_package(old)},
        {"maps/aim.txt", Bytes{0xFF, 0xFE, 'H', 0, 'i', 0, 0x00, 0xD8, '!'}},
        {"scripts/vscripts/outer.vjs_c", cs2_files::build_resource({{"DATA", cs2_files::encode_kv3(obj({{"m_source", text(script)}, {"x", text("short")}}), {})}}, 1)},
    };
    const auto path = cs2_files::write_vpk(cs2_files::build_vpk(outer, 2), temp.path(), "item", false);
    auto maps = assets::workshop::read_workshop_map(path);
    ASSERT_TRUE(maps) << maps.error().to_string();
    ASSERT_EQ(maps->size(), 2u);

    const auto& a = (*maps)[0];
    EXPECT_EQ(a.name, "aim");
    std::vector<std::string> classes;
    for (const auto& e : a.entities)
        classes.push_back(e.classname);
    // The world's lumps from the last: the missing one warns, then the default lump and its child.
    EXPECT_EQ(classes, (std::vector<std::string>{"info_target", "logic_relay", "game_text"}));
    ASSERT_EQ(a.scripts.size(), 2u);
    EXPECT_EQ(a.scripts[0].name, "scripts/vscripts/outer.vjs_c");
    EXPECT_EQ(a.scripts[0].strings, (std::vector<std::string>{"hi", "a\n"}));
    EXPECT_EQ(a.scripts[0].positions, (std::vector<std::array<double, 3>>{{100, -200.5, 64}, {1, 2, 3}}));
    EXPECT_EQ(a.scripts[1].strings, std::vector<std::string>{}); // the longest run of text bytes is "x"
    ASSERT_EQ(a.text_files.size(), 2u);
    EXPECT_EQ(a.text_files[0].name, "maps/aim.txt");
    EXPECT_EQ(a.text_files[0].text, "Hi\xEF\xBF\xBD");
    EXPECT_EQ(a.text_files[1].text, "bot\n");
    const std::vector<std::string> failures{
        "maps/bad.vpk: no entity lump could be read (maps/bad/world.vwrld_c: resource too short; "
        "maps/bad/entities/default_ents.vents_c: resource too short)",
        "maps/none.vpk: no entity lump could be read (the world names none)"};
    std::vector<std::string> expected{"maps/aim/gone.vents_c: not in the pack"};
    expected.insert(expected.end(), failures.begin(), failures.end());
    EXPECT_EQ(a.warnings, expected);

    const auto& o = (*maps)[1];
    EXPECT_EQ(o.name, "old");
    ASSERT_EQ(o.entities.size(), 1u);
    EXPECT_EQ(o.text_files.size(), 0u);
    EXPECT_EQ(o.warnings, failures);
}

TEST(Workshop, RefusesPackages)
{
    platform::testing::TempFolder temp;
    auto write = [&](const std::string& stem, std::vector<VpkFile> files) {
        return cs2_files::write_vpk(cs2_files::build_vpk(files, 2), temp.path(), stem, false);
    };
    auto only_sub = write("sub", {{"maps/sub/x.vpk", Bytes(4, 0)}, {"maps/.vpk", Bytes(4, 0)}});
    auto broken = write("broken", {{"maps/a.vpk", Bytes(10, 0)}});
    struct Case {
        const char* name;
        fs::path path;
        std::string error;
    };
    const Case cases[] = {
        {"Missing", temp.path() / "nothing.vpk", "reading " + (temp.path() / "nothing.vpk").string() + ": "},
        {"NoMap", only_sub, only_sub.string() + " has no map in it (no maps/<name>.vpk)"},
        {"NoMapReadable", broken, "no map in " + broken.string() + " could be read: maps/a.vpk: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto read = assets::workshop::read_workshop_map(c.path);
        ASSERT_FALSE(read);
        EXPECT_TRUE(read.error().to_string().starts_with(c.error)) << read.error().to_string();
    }
}

TEST(Workshop, KeepsAHundredWarnings)
{
    platform::testing::TempFolder temp;
    assets::kv3::Array names;
    for (int i = 0; i < 150; ++i)
        names.push_back(text("maps/w/l" + std::to_string(i) + ".vents"));
    std::vector<VpkFile> inner{{"maps/w/world.vwrld_c", resource_of(obj({{"m_entityLumps", Value(std::move(names))}}))},
                               {"maps/w/entities/default_ents.vents_c", resource_of(lump({"x"}))}};
    inner.push_back({"maps/w/l0.vents_c", resource_of(lump({"a"}))});
    auto path = cs2_files::write_vpk(cs2_files::build_vpk({{"maps/w.vpk", inner_package(inner)}}, 2), temp.path(), "w", false);
    auto maps = assets::workshop::read_workshop_map(path);
    ASSERT_TRUE(maps) << maps.error().to_string();
    ASSERT_EQ((*maps)[0].warnings.size(), 101u);
    EXPECT_EQ((*maps)[0].warnings.back(), "\u2026and 49 more");
}

// A package on disk whose one file, kept in archive 0, is `size` bytes by its directory: the archive is a sparse file
// that long, so a reader that trusted the claim would take it all.
fs::path claiming_package(const fs::path& folder, const std::string& name, std::uint32_t size)
{
    VpkFile file{name, Bytes(16, 0), 0, 0};
    file.claimed_length = size;
    auto path = cs2_files::write_vpk(cs2_files::build_vpk({file}, 2), folder, "claim");
    fs::resize_file(folder / "claim_000.vpk", size);
    return path;
}

// A lump resource of exactly `size` bytes: the lump, then a block of filler.
Bytes lump_of_size(const Value& data, std::size_t size)
{
    const Bytes kv3 = cs2_files::encode_kv3(data, {});
    const std::size_t head = cs2_files::build_resource({{"DATA", kv3}, {"PADS", {}}}, 0).size();
    return cs2_files::build_resource({{"DATA", kv3}, {"PADS", Bytes(size - head, 0)}}, 0);
}

// Refuses, reading `name` from `package`, with the error `expected`, taking less than `most_kib` of memory doing it.
void refused_cheaply(const assets::vpk::Package& package, const std::string& name, const std::string& expected,
                     long most_kib = 8 * 1024)
{
    test_support::reset_peak();
    const long before = test_support::peak_kib();
    auto read = assets::workshop::read_data_value(package, name);
    EXPECT_LT(test_support::peak_kib() - before, most_kib) << "KiB of peak memory taken";
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error().to_string(), expected);
}

// A lump's size stands in the package's directory: one of max_lump_bytes is read, one byte more is refused before
// any of it is read.
TEST(Workshop, ALumpIsMetByItsStoredSizeBeforeItIsRead)
{
    WEIGHS_MEMORY();
    using assets::workshop::max_lump_bytes;
    platform::testing::TempFolder temp;
    const std::string name = "maps/m/entities/default_ents.vents_c";
    {
        auto path = cs2_files::write_vpk(cs2_files::build_vpk({{name, lump_of_size(lump({"info_target"}), max_lump_bytes)}}, 2),
                                         temp.path() / "at", "at");
        auto package = assets::vpk::open_package(path);
        ASSERT_TRUE(package) << package.error().to_string();
        ASSERT_EQ(assets::vpk::file_size(**package, name), max_lump_bytes);
        auto read = assets::workshop::read_data_value(**package, name);
        ASSERT_TRUE(read) << read.error().to_string();
        ASSERT_TRUE(*read);
        EXPECT_EQ((*read)->get("m_entityKeyValues").as_list().size(), 1u);
    }
    auto package = assets::vpk::open_package(claiming_package(temp.path() / "over", name, max_lump_bytes + 1));
    ASSERT_TRUE(package) << package.error().to_string();
    refused_cheaply(**package, name, "67108865 bytes, over the limit of 67108864");
}

// What a lump decompresses to stands in its KV3 header: one decoding to max_lump_bytes is read, one to a byte more
// is refused before it is decoded.
TEST(Workshop, ALumpIsMetByItsDecompressedSizeBeforeItIsDecoded)
{
    WEIGHS_MEMORY();
    using assets::workshop::max_lump_bytes;
    const cs2_files::Kv3Options zstd{.compression = cs2_files::Kv3Compression::Zstd};
    auto lump_decoding_to = [&](std::uint64_t size) {
        auto block = [&](std::size_t filler) {
            return cs2_files::encode_kv3(obj({{"m_entityKeyValues", arr({})}, {"filler", blob(std::vector<std::uint8_t>(filler, 'a'))}}), zstd);
        };
        // The filler blob is all but a few bytes of what the block decodes to; those few are found by trying.
        std::uint64_t filler = size;
        Bytes kv3 = block(filler);
        for (int tries = 0; tries < 4 && *assets::kv3::decoded_size(kv3) != size; ++tries) {
            filler = filler + size - *assets::kv3::decoded_size(kv3);
            kv3 = block(filler);
        }
        EXPECT_EQ(*assets::kv3::decoded_size(kv3), size);
        return cs2_files::build_resource({{"DATA", kv3}}, 0);
    };
    const std::string name = "maps/m/entities/default_ents.vents_c";
    auto at = assets::vpk::package_from_bytes("at", cs2_files::build_vpk({{name, lump_decoding_to(max_lump_bytes)}}, 2).directory);
    ASSERT_TRUE(at);
    auto read = assets::workshop::read_data_value(**at, name);
    ASSERT_TRUE(read) << read.error().to_string();
    ASSERT_TRUE(*read);
    const auto* filler = (*read)->get("filler").get_if<assets::kv3::Bytes>();
    ASSERT_TRUE(filler);
    EXPECT_GT((*filler)->size(), max_lump_bytes - 1024);
    auto over = assets::vpk::package_from_bytes("over", cs2_files::build_vpk({{name, lump_decoding_to(max_lump_bytes + 1)}}, 2).directory);
    ASSERT_TRUE(over);
    refused_cheaply(**over, name, "67108865 bytes decompressed, over the limit of 67108864");
}

// A lump holds at most max_lump_values values, each charged before it is read (a typed array its whole count): a
// lump of that many is read, one of a value more is refused before its array is.
TEST(Workshop, ALumpHoldsAtMostItsValueCount)
{
    WEIGHS_MEMORY();
    using assets::workshop::max_lump_values;
    const std::string name = "maps/m/entities/default_ents.vents_c";
    // The lump's object, its array and the array's numbers.
    auto package_of = [&](std::uint64_t values) {
        assets::kv3::Object members;
        members.push_back({assets::kv3::make_text("m_entityKeyValues"),
                           Value(assets::kv3::Array(values - 2, Value(std::int64_t(1))))});
        const Bytes kv3 = cs2_files::encode_kv3(Value(std::move(members)),
                                                {.format = cs2_files::Kv3Format::V4, .compression = cs2_files::Kv3Compression::Zstd});
        auto package = assets::vpk::package_from_bytes(name, cs2_files::build_vpk({{name, cs2_files::build_resource({{"DATA", kv3}}, 0)}}, 2).directory);
        EXPECT_TRUE(package);
        return std::move(*package);
    };
    {
        auto at = package_of(max_lump_values);
        auto read = assets::workshop::read_data_value(*at, name);
        ASSERT_TRUE(read) << read.error().to_string();
        ASSERT_TRUE(*read);
        EXPECT_EQ((*read)->get("m_entityKeyValues").as_list().size(), max_lump_values - 2);
    }
    // The block's buffers are decoded before its values are counted (within max_lump_bytes: here 16 MiB), but none
    // of the 32-byte values, 128 MiB of them, is made.
    refused_cheaply(*package_of(max_lump_values + 1), name, "KV3 block holds more values than its size allows", 64 * 1024);
}

// A text file or a script is met by its size in the package's directory: one of max_text_bytes is read, one of a
// byte more is left out with a warning before any of it is read.
TEST(Workshop, TextFilesAndScriptsAreMetByTheirSizeBeforeTheyAreRead)
{
    WEIGHS_MEMORY();
    using assets::workshop::max_text_bytes;
    platform::testing::TempFolder temp;
    struct Case {
        const char* name;
        std::string file;
        std::uint8_t fill;
    };
    const Case cases[] = {
        {"Description", "maps/m.txt", 'a'},
        {"Config", "cfg/maps/m.cfg", 'a'},
        {"Script", "scripts/vscripts/s.vjs_c", 0},
    };
    auto files_read = [](const assets::vpk::Package& package, std::vector<std::string>& warnings) {
        return assets::workshop::read_text_files(package, "m", warnings).size() + assets::workshop::read_scripts(package, warnings).size();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = temp.path() / c.name;
        {
            auto at = assets::vpk::open_package(
                cs2_files::write_vpk(cs2_files::build_vpk({{c.file, Bytes(max_text_bytes, c.fill)}}, 2), folder / "at", "at"));
            ASSERT_TRUE(at) << at.error().to_string();
            std::vector<std::string> warnings;
            EXPECT_EQ(files_read(**at, warnings), 1u);
            EXPECT_EQ(warnings, std::vector<std::string>{});
        }
        auto over = assets::vpk::open_package(claiming_package(folder / "over", c.file, max_text_bytes + 1));
        ASSERT_TRUE(over) << over.error().to_string();
        std::vector<std::string> warnings;
        test_support::reset_peak();
        const long before = test_support::peak_kib();
        EXPECT_EQ(files_read(**over, warnings), 0u);
        EXPECT_LT(test_support::peak_kib() - before, 8 * 1024) << "KiB of peak memory taken";
        EXPECT_EQ(warnings, std::vector<std::string>{c.file + ": 33554433 bytes, over the limit of 33554432"});
    }
}

TEST(Workshop, ScansScripts)
{
    struct Case {
        const char* source;
        std::vector<std::array<double, 3>> positions;
    };
    const Case cases[] = {
        {"[100, -200.5, 64]", {{100, -200.5, 64}}},
        {"a -5, 6, 7", {{5, 6, 7}}},
        {"[1, 2, 3, 4]", {}},
        {"{x: 1, y: 2, z: 3}", {{1, 2, 3}}},
        {"{\"x\": 1 \"y\": 2 'z': 3}", {{1, 2, 3}}},
        {"f(0x10, 2, 3) // 4, 5, 6\n/* 7, 8, 9 */", {{16, 2, 3}}},
        {"p = -0x10, .5, 1e2;", {{-16, 0.5, 100}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        std::string s = c.source;
        auto scan = assets::workshop::scan_script("s", std::span(reinterpret_cast<const std::uint8_t*>(s.data()), s.size()));
        EXPECT_EQ(scan.positions, c.positions);
    }
    std::string s = "'' `a\\tb` \"unterminated";
    auto scan = assets::workshop::scan_script("s", std::span(reinterpret_cast<const std::uint8_t*>(s.data()), s.size()));
    EXPECT_EQ(scan.strings, (std::vector<std::string>{"", "a\tb", "unterminated"}));
    EXPECT_EQ(assets::workshop::compiled_name("A\\B.vents"), "a/b.vents_c");
    EXPECT_EQ(assets::workshop::compiled_name("x_c"), "x_c");
    EXPECT_EQ(assets::workshop::compiled_name("c"), "c_c");
    EXPECT_EQ(assets::workshop::longest_string(arr({text("ab"), obj({{"k", text("cd")}, {"l", text("efg")}})})), "efg");
}

} // namespace
