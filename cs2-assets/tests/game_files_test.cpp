// Game file sets: lookup keys, the loose-file rule, and the lookup order over packages and loose folders.
#include "cs2-assets/game_files.h"

#include "tools/cs2_files/resource_writer.h"
#include "tools/cs2_files/vpk_writer.h"

#include "base/ascii.h"
#include "platform/tests/temp_folder.h"
#include "test-support/weighing.h"

#include <fmt/format.h>

#include <gtest/gtest.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;
using cs2_files::Bytes;

// The fixtures need byte vectors, and the copy takes the characters alone, with no terminating
// zero, so stated sizes equal the length of the literal.
Bytes text(std::string_view value)
{
    return Bytes(value.begin(), value.end());
}

std::string as_text(const base::Result<std::optional<std::vector<std::uint8_t>>, assets::AssetError>& read)
{
    if (!read)
        return "error: " + read.error().to_string();
    return *read ? std::string((*read)->begin(), (*read)->end()) : "<none>";
}

TEST(GameFiles, KeysAndLooseNames)
{
    // Backslashes become slashes, letters become lower case, and `_c` is added unless the name
    // already ends in it, so both spellings here meet at one key.
    EXPECT_EQ(assets::game_file_key("Maps\\De_Dust2\\World.vwrld"), "maps/de_dust2/world.vwrld_c");
    EXPECT_EQ(assets::game_file_key("maps/de_dust2/world.vwrld_c"), "maps/de_dust2/world.vwrld_c");
    // Names with these extensions are only lowered: "x.KV3" gives "x.kv3", not "x.kv3_c".
    for (const char* plain : {"a.txt", "x.KV3", "pak01_dir.vpk", "m.nav"})
        EXPECT_EQ(assets::game_file_key(plain), base::ascii_lower(plain));
    // Names without an extension, some shorter than the suffix itself, still get `_c`; an empty
    // name is not refused here.
    EXPECT_EQ(assets::game_file_key("x"), "x_c");
    EXPECT_EQ(assets::game_file_key("abc"), "abc_c");
    EXPECT_EQ(assets::game_file_key(""), "_c");

    for (const char* key : {"a/b.txt", "console.txt", "x-y/z_0.vmat_c"})
        EXPECT_TRUE(assets::is_loose_file_name(key)) << key;
    // Covers the empty name, characters outside the accepted set, path parts that are empty or
    // only dots, and device names, which an extension does not excuse. "A.txt" fails because the
    // rule expects a key that is already lower case.
    for (const char* key : {"", "a b", "a+b", "./x", "a//b", ".../x", "aux.txt", "lpt9.vmat_c", "nul", "A.txt", "a\\b"})
        EXPECT_FALSE(assets::is_loose_file_name(key)) << key;
}

TEST(GameFiles, LookupOrderAndRefusals)
{
    platform::testing::TempFolder temp;
    fs::path game = temp.path() / "game";
    // "shared.txt" has different content in each package, so the text that comes back shows which
    // one answered.
    cs2_files::write_vpk(cs2_files::build_vpk({{"shared.txt", text("csgo")},
                                               {"agents/models/a.vmdl_c", text("a")},
                                               {"agents/models/b.vmdl_c", text("b")}}),
                         game / "csgo", "pak01");
    cs2_files::write_vpk(cs2_files::build_vpk({{"shared.txt", text("core")}, {"core.txt", text("core only")},
                                               {"agents/models/a.vmdl_c", text("a2")}}),
                         game / "core", "pak01");
    // `std::ofstream` creates no folders, so the loose files come after the packages are written
    // to `game / "csgo"`.
    std::ofstream(game / "csgo/loose.txt") << "loose";
    std::ofstream(game / "csgo/aux.txt") << "device";

    auto base = assets::open_base_packages(game);
    ASSERT_TRUE(base) << base.error().to_string();
    // Only the directory bytes are handed over, with no archive on disk, so the content "map" has
    // to come out of them.
    auto map = assets::vpk::package_from_bytes("de_x.vpk", cs2_files::build_vpk({{"shared.txt", text("map")}}).directory);
    ASSERT_TRUE(map);
    auto files = assets::open_game_files(game, "de_x", *map, *base);
    ASSERT_TRUE(files) << files.error().to_string();
    // The upper-case name is lowered first, then the map's copy wins over those of csgo and core.
    EXPECT_EQ(as_text(assets::read_game_file(*files, "SHARED.TXT")), "map");
    EXPECT_EQ(as_text(assets::read_game_file(*files, "core.txt")), "core only");
    EXPECT_EQ(as_text(assets::read_game_file(*files, "loose.txt")), "loose");
    EXPECT_EQ(as_text(assets::read_game_file(*files, "aux.txt")), "<none>") << "a device name is never opened";
    EXPECT_EQ(as_text(assets::read_game_file(*files, "missing.txt")), "<none>");
    for (const char* name : {"../x", "/x", "\\x", "c:x", "x/../y"})
        EXPECT_EQ(as_text(assets::read_game_file(*files, name)),
                  std::string("error: refused a game file name that leaves the install: ") + name);
    // "a.vmdl_c" is in both csgo and core but is listed once.
    EXPECT_EQ(assets::list_game_files(*files, "agents/models/", ".vmdl_c"),
              (std::vector<std::string>{"agents/models/a.vmdl_c", "agents/models/b.vmdl_c"}));
    // "shared.t" and "d.txt" share the "d.t" of "shared.txt": 8 + 5 characters match a name of 10.
    EXPECT_EQ(assets::list_game_files(*files, "shared.t", "d.txt"), (std::vector<std::string>{"shared.txt"}))
        << "prefix and suffix may overlap";

    // The lookup succeeds with the map's three bytes, so the failure comes from parsing and its
    // message names the file.
    auto bad = assets::read_resource_context(*files, "shared.txt");
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error().to_string(), "parsing shared.txt: resource too short");

    // A damaged addon package fails the whole set; a missing one is fine.
    fs::create_directories(game / "csgo_community_addons/de_y");
    std::ofstream(game / "csgo_community_addons/de_y/de_y_dir.vpk") << "nope";
    auto addon = assets::open_game_files(game, "de_y", nullptr, *base);
    ASSERT_FALSE(addon);
    EXPECT_EQ(addon.error().context.front(), "opening " + (game / "csgo_community_addons/de_y/de_y_dir.vpk").string());

    // One base package is enough to open the set; the error comes only once both are gone.
    fs::remove(game / "core/pak01_dir.vpk");
    EXPECT_EQ(assets::open_base_packages(game)->size(), 1u);
    fs::remove(game / "csgo/pak01_dir.vpk");
    EXPECT_EQ(assets::open_base_packages(game).error().to_string(), "no pak01_dir.vpk under " + game.string());
}

// A package's directory may state up to 4 GiB for one file, and an archive can be that long as a sparse file on no
// disk: the stated length meets the lookup's limit before any room is made, as a loose file's size does.
TEST(GameFiles, AFileLongerThanItsLimitIsRefusedBeforeItsRoomIsMade)
{
    WEIGHS_MEMORY();
    platform::testing::TempFolder temp;
    fs::path game = temp.path() / "game";
    cs2_files::VpkFile claimed{"resource/overviews/de_x.txt", Bytes(16, 'x'), 0, 0};
    // The directory now states 4294967295 bytes for an entry made from 16.
    claimed.claimed_length = 0xffffffffu;
    cs2_files::VpkFile honest{"resource/overviews/de_y.txt", text("sixteen bytes ok"), 0, 1};
    cs2_files::write_vpk(cs2_files::build_vpk({claimed, honest}), game / "csgo", "pak01");
    // At 4294967312 bytes the archive is longer than the stated length, so the limit has to refuse
    // the entry, not an archive that is too short.
    fs::resize_file(game / "csgo/pak01_000.vpk", (std::uintmax_t{4} << 30) + 16);
    std::ofstream(game / "csgo/loose.txt") << "seventeen bytes!!";
    auto base = assets::open_base_packages(game);
    ASSERT_TRUE(base) << base.error().to_string();
    auto files = assets::open_game_files(game, "de_x", nullptr, *base);
    ASSERT_TRUE(files);

    struct Case {
        const char* name;
        std::uint64_t limit;
        std::string read;
    };
    // The limit is inclusive: 16 bytes pass at 16 and fail at 15, and the loose file of 17 bytes
    // fails at 16.
    const Case cases[] = {
        {"resource/overviews/de_x.txt", assets::max_game_file_bytes,
         fmt::format("error: the VPK entry resource/overviews/de_x.txt is 4294967295 bytes, over the limit of {}",
                     assets::max_game_file_bytes)},
        {"resource/overviews/de_y.txt", 16, "sixteen bytes ok"},
        {"resource/overviews/de_y.txt", 15,
         "error: the VPK entry resource/overviews/de_y.txt is 16 bytes, over the limit of 15"},
        {"loose.txt", 16, "error: could not read " + (game / "csgo/loose.txt").string() + ": File too large"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(fmt::format("{} within {}", c.name, c.limit));
        // The peak is reset and noted right before the read, so memory taken by the fixtures does
        // not count towards the 8 MiB allowed.
        test_support::reset_peak();
        const long before = test_support::peak_kib();
        auto read = assets::read_game_file(*files, c.name, c.limit);
        EXPECT_LT(test_support::peak_kib() - before, 8 * 1024) << "KiB of peak memory taken";
        EXPECT_EQ(as_text(read), c.read);
    }
}

TEST(GameFiles, ResourcesFromTheSet)
{
    platform::testing::TempFolder temp;
    fs::path game = temp.path() / "game";
    Bytes resource = cs2_files::build_resource({{"DATA", Bytes(8, 1)}});
    cs2_files::write_vpk(cs2_files::build_vpk({{"materials/x.vmat_c", resource}}), game / "csgo", "pak01");
    auto base = assets::open_base_packages(game);
    ASSERT_TRUE(base);
    auto files = assets::open_game_files(game, "de_x", nullptr, *base);
    ASSERT_TRUE(files);
    // The name is turned into the key "materials/x.vmat_c", which is how the package stores it.
    auto read = assets::read_resource_context(*files, "Materials/X.vmat");
    ASSERT_TRUE(read && *read);
    EXPECT_EQ((*read)->blocks.size(), 1u);
    // The outer dereference needs a successful result: a resource that is not there is an empty
    // optional, not an error.
    EXPECT_FALSE(*assets::read_resource_context(*files, "materials/y.vmat"));
}

} // namespace
