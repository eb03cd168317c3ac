// VPK packages: hand-written headers and trees, and packages from the writer on disk and in memory.
#include "cs2-assets/vpk/package.h"

#include "tools/cs2_files/vpk_writer.h"

#include "platform/tests/temp_folder.h"
#include "test-support/planted_files.h"
#include "test-support/weighing.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <fstream>
#include <thread>

namespace {

namespace fs = std::filesystem;
using cs2_files::Bytes;
using cs2_files::VpkFile;

// A limit far past every file these packages hold, for the reads that are not about the limit.
constexpr std::uint64_t roomy = std::uint64_t{1} << 30;

Bytes header(std::uint32_t version, std::uint32_t tree_size)
{
    Bytes out;
    cs2_files::put_u32(out, 0x55aa1234);
    cs2_files::put_u32(out, version);
    cs2_files::put_u32(out, tree_size);
    return out;
}

// A file's 18-byte record in a directory tree: its CRC, preload size, archive, offset, length and terminator.
void put_record(Bytes& tree, std::uint32_t crc, std::uint16_t preload, std::uint16_t archive, std::uint32_t offset,
                std::uint32_t length, std::uint16_t terminator)
{
    cs2_files::put_u32(tree, crc);
    cs2_files::put_u16(tree, preload);
    cs2_files::put_u16(tree, archive);
    cs2_files::put_u32(tree, offset);
    cs2_files::put_u32(tree, length);
    cs2_files::put_u16(tree, terminator);
}

// A version 1 tree holding one file, written out by hand: extension, path, name, the 18-byte record.
Bytes one_entry_package(std::uint16_t archive, std::uint32_t offset, std::uint32_t length, std::uint16_t terminator,
                        Bytes preload = {})
{
    Bytes tree;
    for (const char* text : {"vmat_c", "Materials"})
        tree.insert(tree.end(), text, text + std::strlen(text) + 1);
    tree.insert(tree.end(), {'F', 'o', 'o', 0});
    // 0xdeadbeef: a CRC nobody checks.
    put_record(tree, 0xdeadbeef, static_cast<std::uint16_t>(preload.size()), archive, offset, length, terminator);
    cs2_files::put_bytes(tree, preload);
    tree.insert(tree.end(), {0, 0, 0});
    Bytes out = header(1, static_cast<std::uint32_t>(tree.size()));
    cs2_files::put_bytes(out, tree);
    return out;
}

std::string text_of(const std::optional<std::vector<std::uint8_t>>& bytes)
{
    return bytes ? std::string(bytes->begin(), bytes->end()) : "<none>";
}

TEST(Vpk, RefusesDamagedHeadersAndTrees)
{
    struct Case {
        const char* name;
        Bytes bytes;
        std::string error;
    };
    Bytes past_end = one_entry_package(0x7fff, 0, 5, 0xffff);
    Bytes bad_terminator = one_entry_package(0x7fff, 0, 0, 0xfffe);
    Bytes cut_record = one_entry_package(0x7fff, 0, 0, 0xffff);
    cut_record.resize(12 + 7 + 10 + 4 + 10);
    cs2_files::set_u32(cut_record, 8, static_cast<std::uint32_t>(cut_record.size() - 12));
    Bytes no_nul = header(1, 3);
    cs2_files::put_text(no_nul, "abc");
    Bytes cut_preload = one_entry_package(0x7fff, 0, 0, 0xffff, Bytes(8, 'p'));
    cs2_files::set_u32(cut_preload, 8, static_cast<std::uint32_t>(7 + 10 + 4 + 18 + 4));
    const Case cases[] = {
        {"ThreeBytes", Bytes{0x34, 0x12, 0xaa}, "pak is not a VPK"},
        {"WrongSignature", Bytes(12, 0), "pak is not a VPK"},
        {"EightBytes", Bytes{0x34, 0x12, 0xaa, 0x55, 1, 0, 0, 0}, "VPK tree truncated"},
        {"Version3", header(3, 0), "unsupported VPK version 3"},
        {"TreeOverLimit", header(2, 16777217), "pak: the VPK directory is 16777217 bytes, over the limit of 16777216"},
        {"TreePastEnd", header(1, 100), "pak: VPK tree past end of file"},
        {"StringNotTerminated", no_nul, "VPK string not terminated"},
        {"RecordCut", cut_record, "VPK tree truncated"},
        {"PreloadCut", cut_preload, "VPK tree truncated"},
        {"BadTerminator", bad_terminator, "pak: bad VPK entry terminator"},
        {"EmbeddedPastEnd", past_end, "pak: the VPK entry Materials/Foo.vmat_c reaches past the end of the data"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto package = assets::vpk::package_from_bytes("pak", c.bytes);
        ASSERT_FALSE(package);
        EXPECT_EQ(package.error().to_string(), c.error);
    }
}

TEST(Vpk, HandWrittenTreeReadsByLowerCasedName)
{
    Bytes bytes = one_entry_package(0x7fff, 2, 3, 0xffff, Bytes{'p', 'r'});
    cs2_files::put_text(bytes, "xxabc");
    auto package = assets::vpk::package_from_bytes("pak", bytes);
    ASSERT_TRUE(package) << package.error().to_string();
    EXPECT_EQ(text_of(*assets::vpk::read_entry(**package, "MATERIALS/foo.VMAT_C", roomy)), "prabc");
    EXPECT_EQ(text_of(*assets::vpk::read_entry(**package, "materials\\foo.vmat_c", roomy)), "<none>");
    EXPECT_EQ(assets::vpk::file_size(**package, "materials/foo.vmat_c"), 5u);

    // A tree of exactly the size limit passes the header check and fails only on its missing bytes.
    auto at_limit = assets::vpk::package_from_bytes("pak", header(2, 16777216));
    EXPECT_EQ(at_limit.error().to_string(), "pak: VPK tree past end of file");
}

TEST(Vpk, WrittenPackagesReadBack)
{
    platform::testing::TempFolder temp;
    Bytes big(70000);
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<std::uint8_t>(i * 31);
    std::vector<VpkFile> files{
        {"materials/dev/floor.vmat_c", Bytes(100, 1), 16},
        {"models/a.vmdl_c", big, 0, 0},
        {"models/b.vmdl_c", Bytes(20, 2), 4, 1},
        {"readme", Bytes{'h', 'i'}, 2},
        {"top.txt", Bytes{'t'}, 0},
        {"only/preload.bin", Bytes(16, 9), 16, 5}, // all in the directory: archive 5 is never opened
        {"Models/A.vmdl_c", Bytes{'l', 'a', 's', 't'}, 0, 0},
    };
    for (int version : {1, 2}) {
        SCOPED_TRACE(version);
        auto image = cs2_files::build_vpk(files, version);
        auto path = cs2_files::write_vpk(image, temp.path() / std::to_string(version), "pak01");
        auto opened = assets::vpk::open_package(path);
        ASSERT_TRUE(opened) << opened.error().to_string();
        const auto& package = **opened;
        EXPECT_EQ(package.entries().size(), 6u);
        EXPECT_EQ(*assets::vpk::read_entry(package, "materials/dev/floor.vmat_c", roomy), Bytes(100, 1));
        EXPECT_EQ(text_of(*assets::vpk::read_entry(package, "models/a.vmdl_c", roomy)), "last")
            << "the later entry wins";
        EXPECT_EQ(*assets::vpk::read_entry(package, "models/b.vmdl_c", roomy), Bytes(20, 2));
        EXPECT_EQ(text_of(*assets::vpk::read_entry(package, "README", roomy)), "hi");
        EXPECT_EQ(text_of(*assets::vpk::read_entry(package, "top.txt", roomy)), "t");
        EXPECT_EQ(*assets::vpk::read_entry(package, "only/preload.bin", roomy), Bytes(16, 9));
        EXPECT_EQ(text_of(*assets::vpk::read_entry(package, "missing", roomy)), "<none>");
    }

    // Two threads on one archive both get their bytes.
    std::vector<VpkFile> shared{{"x/big.bin", big, 0, 0}, {"x/small.bin", Bytes(20, 2), 0, 0}};
    auto path = cs2_files::write_vpk(cs2_files::build_vpk(shared), temp.path() / "threads", "pak01");
    auto package = assets::vpk::open_package(path);
    ASSERT_TRUE(package);
    std::vector<std::thread> threads;
    std::atomic<int> good = 0;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 50; ++i) {
                auto got = assets::vpk::read_entry(**package, t % 2 ? "x/big.bin" : "x/small.bin", roomy);
                good += got && *got && **got == (t % 2 ? big : Bytes(20, 2));
            }
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(good.load(), 200);
}

TEST(Vpk, ArchivesThatCannotServe)
{
    platform::testing::TempFolder temp;
    std::vector<VpkFile> files{{"a/in_archive.bin", Bytes(10, 1), 0, 3}, {"a/embedded.bin", Bytes(5, 2), 0}};
    auto image = cs2_files::build_vpk(files);

    // Not a _dir.vpk: its archives cannot be found, its embedded files still read.
    auto single = cs2_files::write_vpk(image, temp.path() / "single", "de_x", false);
    auto package = assets::vpk::open_package(single);
    ASSERT_TRUE(package);
    EXPECT_EQ(assets::vpk::read_entry(**package, "a/in_archive.bin", roomy).error().to_string(),
              "VPK entry points at an archive, but the pack isn't a _dir.vpk");
    EXPECT_EQ(*assets::vpk::read_entry(**package, "a/embedded.bin", roomy), Bytes(5, 2));
    EXPECT_EQ(assets::vpk::package_from_bytes("mem", image.directory).error().to_string(),
              "mem: the pack's files are in numbered archives, which a pack in memory can't have");

    // A _dir.vpk whose archive is missing, then too short.
    auto dir = cs2_files::write_vpk(image, temp.path() / "dir", "pak01");
    fs::remove(temp.path() / "dir/pak01_003.vpk");
    package = assets::vpk::open_package(dir);
    ASSERT_TRUE(package);
    auto missing = assets::vpk::read_entry(**package, "a/in_archive.bin", roomy);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().context, std::vector<std::string>{"opening " + (temp.path() / "dir/pak01_003.vpk").string()});
    std::ofstream(temp.path() / "dir/pak01_003.vpk") << "short";
    EXPECT_EQ(assets::vpk::read_entry(**package, "a/in_archive.bin", roomy).error().to_string(),
              "the VPK entry a/in_archive.bin reaches past the end of archive 3");

    auto absent = assets::vpk::open_package(temp.path() / "none_dir.vpk");
    ASSERT_FALSE(absent);
    EXPECT_EQ(absent.error().context, std::vector<std::string>{"opening " + (temp.path() / "none_dir.vpk").string()});
}

// An archive that is a pipe with no writer or a device, left by a damaged install or another user, fails the reads of
// its files at once, and holds up no read of another archive or a later read of the same: its open waits for nothing
// and is made under no lock that other reads need.
TEST(Vpk, AnArchiveThatIsNoRegularFileIsRefusedWithoutWaiting)
{
    for (const auto& planted : test_support::planted_files()) {
        if (planted.name != "Fifo" && planted.name != "LinkToDevZero")
            continue; // an archive has no limit of its own: the files it holds are met by theirs
        SCOPED_TRACE(planted.name);
        platform::testing::TempFolder temp;
        auto dir = cs2_files::write_vpk(cs2_files::build_vpk({{"a/first.bin", Bytes(10, 1), 0, 0},
                                                              {"a/second.bin", Bytes(12, 2), 0, 0},
                                                              {"b/other.bin", Bytes(20, 3), 0, 1}}),
                                        temp.path(), "pak01");
        const fs::path archive = temp.path() / "pak01_000.vpk";
        planted.plant(archive, 0, "");
        auto package = assets::vpk::open_package(dir);
        ASSERT_TRUE(package);

        for (const char* name : {"a/first.bin", "a/second.bin"}) {
            base::Result<std::optional<std::vector<std::uint8_t>>, assets::AssetError> read =
                std::optional<std::vector<std::uint8_t>>();
            EXPECT_TRUE(test_support::returns_without_waiting(archive, [&] {
                read = assets::vpk::read_entry(**package, name, roomy);
            })) << name;
            ASSERT_FALSE(read) << name;
            EXPECT_EQ(read.error().to_string(), "opening " + archive.string() + ": not a regular file");
        }
        auto other = assets::vpk::read_entry(**package, "b/other.bin", roomy);
        ASSERT_TRUE(other) << other.error().to_string();
        EXPECT_EQ(*other, Bytes(20, 3));

        // The same in place of the package's directory file.
        const fs::path planted_dir = temp.path() / "other_dir.vpk";
        planted.plant(planted_dir, 0, "");
        base::Result<std::shared_ptr<const assets::vpk::Package>, assets::AssetError> opened = nullptr;
        EXPECT_TRUE(test_support::returns_without_waiting(planted_dir, [&] {
            opened = assets::vpk::open_package(planted_dir);
        }));
        ASSERT_FALSE(opened);
        EXPECT_EQ(opened.error().to_string(), "opening " + planted_dir.string() + ": not a regular file");
    }
}

// A directory may claim up to 4 GiB for a file kept in an archive; the claim is met by the archive's length before
// any room is made for it, so a damaged or planted one costs no memory.
TEST(Vpk, AnArchivedFileLongerThanItsArchiveIsRefusedBeforeItsRoomIsMade)
{
    WEIGHS_MEMORY();
    platform::testing::TempFolder temp;
    VpkFile file{"a/claimed.bin", Bytes(16, 1), 0, 0};
    file.claimed_length = 1u << 30;
    auto package = assets::vpk::open_package(cs2_files::write_vpk(cs2_files::build_vpk({file}), temp.path(), "pak01"));
    ASSERT_TRUE(package);
    test_support::reset_peak();
    const long before = test_support::peak_kib();
    auto read = assets::vpk::read_entry(**package, "a/claimed.bin", roomy);
    EXPECT_LT(test_support::peak_kib() - before, 8 * 1024) << "KiB of peak memory taken";
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error().to_string(), "the VPK entry a/claimed.bin reaches past the end of archive 0");
}

// Tree strings are byte strings: one that is not UTF-8 keeps its place in the walk (its bad bytes become U+FFFD in
// the name), so the records and names after it are read in step.
// Every file of a folder is kept by its whole name: a long folder name shared by many files is refused once the names
// come to more than the limit, before a copy of the folder's name is kept for each (here 6,000 files in a folder of
// 64 KiB took 384 MiB of names from a directory of 180 KB).
TEST(Vpk, FileNamesTogetherMeetTheirLimit)
{
    WEIGHS_MEMORY();
    Bytes tree;
    auto string = [&](const std::string& text) { tree.insert(tree.end(), text.c_str(), text.c_str() + text.size() + 1); };
    string("vmat_c");
    string(std::string(64 * 1024, 'p'));
    for (int i = 0; i < 6000; ++i) {
        string("f" + std::to_string(i));
        put_record(tree, 0, 0, 0x7fff, 0, 0, 0xffff);
    }
    for (int end = 0; end < 3; ++end) // the ends of the names, the folders and the extensions
        string("");
    Bytes bytes = header(1, static_cast<std::uint32_t>(tree.size()));
    cs2_files::put_bytes(bytes, tree);
    tree.clear();
    test_support::reset_peak();
    const long before = test_support::peak_kib();
    auto package = assets::vpk::package_from_bytes("pak", bytes);
    // The names up to the limit, and their lower-cased copies on the way.
    EXPECT_LT(test_support::peak_kib() - before, static_cast<long>(assets::vpk::max_tree_name_bytes / 1024 + 64 * 1024))
        << "KiB of peak memory taken";
    ASSERT_FALSE(package);
    EXPECT_EQ(package.error().to_string(),
              fmt::format("pak: the VPK directory's file names come to more than {} bytes", assets::vpk::max_tree_name_bytes));
}

TEST(Vpk, NonTextNamesKeepTheWalkInStep)
{
    Bytes tree;
    auto string = [&](std::initializer_list<std::uint8_t> bytes) {
        tree.insert(tree.end(), bytes);
        tree.push_back(0);
    };
    auto file = [&](std::initializer_list<std::uint8_t> name, std::uint8_t preload) {
        string(name);
        put_record(tree, 0, 1, 0x7fff, 0, 0, 0xffff);
        tree.push_back(preload);
    };
    string({'t', 'x', 't'});
    string({' '});
    file({'a'}, '!');
    file({0xff, 0xfe}, '?');
    file({'b'}, '+');
    string({});
    string({});
    string({0xe9, 't'}); // Latin-1, not UTF-8
    string({'d'});
    file({'c'}, '#');
    string({});
    string({});
    string({});
    Bytes bytes = header(1, static_cast<std::uint32_t>(tree.size()));
    cs2_files::put_bytes(bytes, tree);
    auto package = assets::vpk::package_from_bytes("pak", bytes);
    ASSERT_TRUE(package) << package.error().to_string();
    EXPECT_EQ(package.value()->entries().size(), 4u);
    EXPECT_EQ(text_of(*assets::vpk::read_entry(**package, "a.txt", roomy)), "!");
    EXPECT_EQ(text_of(*assets::vpk::read_entry(**package, "\xef\xbf\xbd\xef\xbf\xbd.txt", roomy)), "?");
    EXPECT_EQ(text_of(*assets::vpk::read_entry(**package, "b.txt", roomy)), "+");
    EXPECT_EQ(text_of(*assets::vpk::read_entry(**package, "d/c.\xef\xbf\xbdt", roomy)), "#");
}

} // namespace
