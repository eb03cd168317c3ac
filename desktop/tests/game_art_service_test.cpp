// The desktop's map pictures over synthetic installs: which install is used, its build stamp, the packages kept
// open per folder, and the radar, level and artwork pictures read out of packages and loose files.
#include "desktop/game_art/game_art_service.h"
#include "desktop/game_art/map_pictures.h"
#include "desktop/game_art/overview.h"

#include "tools/cs2_files/map_pictures.h"
#include "tools/cs2_files/texture_writer.h"
#include "tools/cs2_files/vpk_writer.h"
#include "tools/fake_cs2/install.h"

#include "platform/tests/temp_folder.h"
#include "platform/unique_fd.h"
#include "test-support/planted_files.h"
#include "test-support/weighing.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <png.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <future>
#include <iostream>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using cs2_files::Bytes;
using desktop::game_art::GameArtService;

void write_text(const fs::path& file, const std::string& text)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// An install at `root` whose game/csgo/pak01_dir.vpk holds `files`.
void make_install(const fs::path& root, const std::vector<cs2_files::VpkFile>& files,
                  std::optional<std::string> steam_inf = "PatchVersion=1.40.8.5\n")
{
    fs::path csgo = root / "game" / "csgo";
    fs::create_directories(csgo / "maps");
    cs2_files::write_vpk(cs2_files::build_vpk(files), csgo, "pak01");
    if (steam_inf)
        write_text(csgo / "steam.inf", *steam_inf);
}

std::vector<cs2_files::VpkFile> pictures(const std::string& map, std::string lower = "lower")
{
    return cs2_files::synthetic_map_pictures({.map = map, .radar_size = 64, .lower_level = std::move(lower)});
}

// A file of the numbered archive pak01_000.vpk that names its first `region` bytes, as every file of
// region_files does: one stretch of the archive read again for each of them.
cs2_files::VpkFile over_region(std::string name, std::uint32_t region)
{
    return {.name = std::move(name), .contents = {}, .archive = 0, .claimed_length = region};
}

// The pictures of `map` with an overview of "default" and `levels` levels below it ("level_0" on), each level's
// picture naming the first `region` bytes of the numbered archive.
std::vector<cs2_files::VpkFile> levels_over_one_region(const std::string& map, std::size_t levels, std::uint32_t region)
{
    auto files = pictures(map, "");
    const std::size_t overview_at = files.size() - 1;
    std::string overview = "\"" + map + "\"\n{\n\t\"pos_x\" \"-640\"\n\t\"pos_y\" \"640\"\n\t\"scale\" \"20\"\n"
                           "\t\"verticalsections\"\n\t{\n\t\t\"default\" { \"AltitudeMin\" \"-100\" \"AltitudeMax\" \"10000\" }\n";
    for (std::size_t i = 0; i < levels; ++i) {
        const std::string level = "level_" + std::to_string(i);
        overview += fmt::format("\t\t\"{}\" {{ \"AltitudeMin\" \"{}\" \"AltitudeMax\" \"{}\" }}\n", level,
                                -110 - 10 * double(i), -100 - 10 * double(i));
        files.push_back(over_region(desktop::game_art::radar_picture_name(map, level), region));
    }
    overview += "\t}\n}\n";
    files[overview_at].contents = Bytes(overview.begin(), overview.end());
    return files;
}

// The install of `files` with its numbered archive made `region` bytes long, sparse: no disk is used.
void make_region_install(const fs::path& root, const std::vector<cs2_files::VpkFile>& files, std::uint32_t region)
{
    make_install(root, files);
    fs::resize_file(root / "game/csgo/pak01_000.vpk", region);
}

// The peak memory that `read` takes, KiB.
template <typename Read> long peak_taken_by(Read read)
{
    test_support::reset_peak();
    const long before = test_support::peak_kib();
    read();
    return test_support::peak_kib() - before;
}

struct Decoded {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    Bytes rgba;
};
Decoded decode(const std::string& png)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    EXPECT_TRUE(png_image_begin_read_from_memory(&image, png.data(), png.size()));
    image.format = PNG_FORMAT_RGBA;
    Decoded out{image.width, image.height, Bytes(PNG_IMAGE_SIZE(image))};
    EXPECT_TRUE(png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr));
    return out;
}

std::shared_ptr<ports::MemorySetup> chosen(const fs::path& folder)
{
    ports::ServerSetup setup;
    setup.cs2_root = folder;
    return std::make_shared<ports::MemorySetup>(setup);
}

// The log lines written while it lives.
class CapturedLog {
public:
    CapturedLog() : sink_(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(32)), previous_(spdlog::default_logger())
    {
        spdlog::set_default_logger(std::make_shared<spdlog::logger>("captured", sink_));
    }
    ~CapturedLog() { spdlog::set_default_logger(previous_); }
    std::string text() const
    {
        std::string all;
        for (const auto& line : sink_->last_formatted())
            all += line;
        return all;
    }

private:
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_;
    std::shared_ptr<spdlog::logger> previous_;
};

// An install at `root` without steam.inf, whose shared packages were last written at a fixed time: the stamp that
// names its build when steam.inf names none.
std::string install_of_known_time(const fs::path& root)
{
    make_install(root, {}, std::nullopt);
    fs::path pak = root / "game/csgo/pak01_dir.vpk";
    fs::last_write_time(pak, std::chrono::file_clock::from_sys(std::chrono::sys_seconds(std::chrono::seconds(1700000000))));
    return "1700000000-" + std::to_string(fs::file_size(pak));
}

TEST(GameArtStamp, PatchVersionElseTheSharedPackagesTimeAndSize)
{
    platform::testing::TempFolder temp;
    fs::path root = temp.path() / "cs2";
    const std::string time_stamp = install_of_known_time(root);
    fs::path pak = root / "game/csgo/pak01_dir.vpk";
    struct Case {
        const char* name;
        std::optional<std::string> steam_inf;
        std::string stamp;
    };
    const Case cases[] = {
        {"Version", "ClientVersion=2000\r\n   PatchVersion=  1.40.8.5  \r\nProductName=csgo\n", "1.40.8.5"},
        {"FirstEmptyFallsBack", "PatchVersion=\nPatchVersion=1.2\n", time_stamp},
        {"KeyCaseMatters", "patchversion=1.2\n", time_stamp},
        {"NoFile", std::nullopt, time_stamp},
        // A file that is not text names no version: its bytes would make a stamp that names no cache folder.
        {"NotText", std::string("PatchVersion=\x80\x81\x82\n"), time_stamp},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(root / "game/csgo/steam.inf");
        if (c.steam_inf)
            write_text(root / "game/csgo/steam.inf", *c.steam_inf);
        EXPECT_EQ(desktop::game_art::install_stamp(root), c.stamp);
    }
    fs::remove(pak);
    EXPECT_EQ(desktop::game_art::install_stamp(root), std::nullopt);
}

// A steam.inf that is a pipe (whose plain open waits for a writer), a link to an endless device or a file over its
// limit names no version: the stamp falls back to the shared packages' at once, and the log says why.
TEST(GameArtStamp, ASteamInfThatIsNoSmallRegularFileFallsBackAtOnce)
{
    platform::testing::TempFolder temp;
    fs::path root = temp.path() / "cs2";
    const std::string time_stamp = install_of_known_time(root);
    const fs::path steam_inf = root / "game/csgo/steam.inf";
    for (const auto& planted : test_support::planted_files()) {
        SCOPED_TRACE(planted.name);
        planted.plant(steam_inf, desktop::game_art::steam_inf_limit, "PatchVersion=1.40.8.5\n");
        CapturedLog log;
        std::optional<std::string> stamp;
        EXPECT_TRUE(test_support::returns_without_waiting(steam_inf,
                                                          [&] { stamp = desktop::game_art::install_stamp(root); }));
        EXPECT_EQ(stamp, time_stamp);
        EXPECT_NE(log.text().find("game_art.stamp: steam.inf cannot be read"), std::string::npos) << log.text();
    }
}

TEST(GameArtService, TheChosenFolderWinsAndDetectionRunsOnce)
{
    platform::testing::TempFolder temp;
    fs::path found = temp.path() / "found";
    make_install(found, pictures("de_test"));
    std::atomic<int> searches = 0;
    auto detector = [&]() -> std::optional<fs::path> {
        ++searches;
        return found;
    };

    // A chosen folder without CS2 gives nothing, and nothing is searched.
    GameArtService chosen_empty(chosen(temp.path() / "empty"), detector);
    EXPECT_EQ(chosen_empty.package_stamp(), std::nullopt);
    EXPECT_EQ(chosen_empty.install_folder(), std::nullopt);
    EXPECT_EQ(searches, 0);

    GameArtService detected(std::make_shared<ports::MemorySetup>(), detector);
    EXPECT_EQ(detected.package_stamp(), "1.40.8.5");
    EXPECT_EQ(detected.install_folder(), found);
    EXPECT_TRUE(detected.radar("de_test"));
    EXPECT_EQ(searches, 1);

    GameArtService nothing_found(nullptr, [&]() -> std::optional<fs::path> {
        ++searches;
        return std::nullopt;
    });
    EXPECT_EQ(nothing_found.package_stamp(), std::nullopt);
    EXPECT_EQ(nothing_found.package_stamp(), std::nullopt);
    EXPECT_EQ(searches, 2);
}

TEST(GameArtService, DetectionFindsTheInstallOfTheHomeFoldersSteam)
{
    platform::testing::TempFolder temp;
    fs::path root = fake_cs2::make_steam_library(temp.path() / ".local/share/Steam", "/bin/true").value();
    const char* home = std::getenv("HOME");
    std::string earlier = home ? home : "";
    ::setenv("HOME", temp.path().c_str(), 1);
    auto found = desktop::game_art::detect_install();
    if (home)
        ::setenv("HOME", earlier.c_str(), 1);
    else
        ::unsetenv("HOME");
    ASSERT_TRUE(found);
    EXPECT_TRUE(fs::equivalent(*found, root));
    GameArtService service(nullptr, [&] { return found; });
    EXPECT_EQ(service.package_stamp(), fake_cs2::patch_version);
}

TEST(GameArtService, PackagesStayOpenUntilTheFolderChanges)
{
    platform::testing::TempFolder temp;
    fs::path first = temp.path() / "first", second = temp.path() / "second";
    make_install(first, pictures("de_test"), "PatchVersion=1\n");
    make_install(second, pictures("de_test"), "PatchVersion=2\n");
    auto setup = chosen(first);
    GameArtService service(setup, nullptr);
    auto opened = service.open_install_packages();
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->stamp, "1");
    EXPECT_EQ(opened->archives.size(), 1u);

    // CS2 updated while the launcher runs: the stamp stays until the folder changes.
    write_text(first / "game/csgo/steam.inf", "PatchVersion=1b\n");
    EXPECT_EQ(service.open_install_packages(), opened);

    ASSERT_TRUE(setup->save_cs2_root(second));
    EXPECT_EQ(service.package_stamp(), "2");
    ASSERT_TRUE(setup->save_cs2_root(first));
    EXPECT_EQ(service.package_stamp(), "1b");
    // The earlier holder keeps its packages alive.
    EXPECT_EQ(opened->stamp, "1");
}

TEST(GameArtService, InstallsWithoutTheirPackages)
{
    platform::testing::TempFolder temp;
    fs::path root = temp.path() / "cs2";
    // Only game/core/pak01_dir.vpk: one archive.
    fs::create_directories(root / "game/core");
    cs2_files::write_vpk(cs2_files::build_vpk(pictures("de_test")), root / "game/core", "pak01");
    write_text(root / "game/csgo/steam.inf", "PatchVersion=7\n");
    GameArtService service(chosen(root), nullptr);
    auto opened = service.open_install_packages();
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->archives.size(), 1u);
    EXPECT_TRUE(service.radar("de_test"));

    // A stamp but neither package: a warning, and nothing.
    fs::remove_all(root / "game/core");
    ASSERT_TRUE(chosen(root)->save_cs2_root(root));
    CapturedLog log;
    GameArtService without(chosen(root), nullptr);
    EXPECT_FALSE(without.open_install_packages());
    EXPECT_NE(log.text().find("the CS2 install's packages could not be opened error=no pak01_dir.vpk under "),
              std::string::npos)
        << log.text();
}

TEST(GameArtService, RadarWithItsPlacementAndLevels)
{
    platform::testing::TempFolder temp;
    fs::path root = temp.path() / "cs2";
    make_install(root, pictures("de_test"));
    GameArtService service(chosen(root), nullptr);

    auto radar = service.radar("de_test");
    ASSERT_TRUE(radar);
    EXPECT_EQ(radar->info.width, 64u);
    EXPECT_EQ(radar->info.height, 64u);
    EXPECT_EQ(radar->info.origin, (std::array<double, 2>{-640, 640}));
    EXPECT_EQ(radar->info.scale, 20);
    std::vector<ports::RadarLevel> levels{{"default", -100, 10000}, {"lower", -10000, -100}};
    EXPECT_EQ(radar->info.levels, levels);
    Decoded picture = decode(radar->png);
    EXPECT_EQ(picture.rgba, cs2_files::radar_pixels(64, false));

    // The lower level's texture is plain RGBA: decoded and written as PNG.
    auto lower = service.radar_level("de_test", "lower");
    ASSERT_TRUE(lower);
    EXPECT_EQ(decode(*lower).rgba, cs2_files::radar_pixels(64, true));
    EXPECT_EQ(service.radar_level("de_test", "default"), radar->png);
    EXPECT_FALSE(service.radar_level("de_test", "upper"));
    EXPECT_FALSE(service.radar("de_other"));

    auto art = service.artwork("de_test");
    ASSERT_TRUE(art);
    EXPECT_EQ(decode(*art).width, 640u);
}

TEST(GameArtService, LevelsWithoutPicturesAndBrokenOverviews)
{
    platform::testing::TempFolder temp;
    fs::path root = temp.path() / "cs2";
    auto files = pictures("de_test");
    // Without the lower level's picture only "default" stays.
    files.erase(files.begin() + 1);
    // A map whose scale is no number has no radar; one without sections has the single level "default".
    auto bad = pictures("de_bad", "");
    bad.back().contents = cs2_files::Bytes{'"', 's', 'c', 'a', 'l', 'e', '"', ' ', '"', '0', '"', '\n'};
    auto flat = pictures("de_flat", "");
    files.insert(files.end(), bad.begin(), bad.end());
    files.insert(files.end(), flat.begin(), flat.end());
    make_install(root, files);
    GameArtService service(chosen(root), nullptr);

    auto radar = service.radar("de_test");
    ASSERT_TRUE(radar);
    ASSERT_EQ(radar->info.levels.size(), 1u);
    EXPECT_EQ(radar->info.levels[0].name, "default");
    EXPECT_FALSE(service.radar("de_bad"));
    auto flat_radar = service.radar("de_flat");
    ASSERT_TRUE(flat_radar);
    EXPECT_EQ(flat_radar->info.levels, (std::vector<ports::RadarLevel>{{"default", -16384, 16384}}));
}

TEST(GameArtService, ArtworkFromLaterFoldersLooseFilesAndAddons)
{
    platform::testing::TempFolder temp;
    fs::path root = temp.path() / "cs2";
    make_install(root, pictures("de_test"));
    // Artwork only in the 1080p folder, as a loose file.
    auto loose = pictures("de_loose");
    const auto& art = loose[2];
    ASSERT_NE(art.name.find("/360p/"), std::string::npos);
    fs::path art_file = root / "game/csgo/panorama/images/map_icons/screenshots/1080p/de_loose_png.vtex_c";
    fs::create_directories(art_file.parent_path());
    std::ofstream(art_file, std::ios::binary).write(reinterpret_cast<const char*>(art.contents.data()),
                                                    static_cast<std::streamsize>(art.contents.size()));
    // A community map's own package, and one whose package is broken.
    fs::path addons = root / "game/csgo_community_addons";
    fs::create_directories(addons / "de_addon");
    cs2_files::write_vpk(cs2_files::build_vpk(pictures("de_addon")), addons / "de_addon", "de_addon");
    write_text(addons / "de_broken/de_broken_dir.vpk", "no package");

    GameArtService service(chosen(root), nullptr);
    auto found = service.artwork("de_loose");
    ASSERT_TRUE(found);
    EXPECT_EQ(decode(*found).width, 640u);
    EXPECT_TRUE(service.radar("de_addon"));
    EXPECT_TRUE(service.radar_level("de_addon", "lower"));
    CapturedLog log;
    EXPECT_FALSE(service.radar("de_broken"));
    EXPECT_NE(log.text().find("the map's packages could not be opened error=opening "), std::string::npos) << log.text();
    EXPECT_NE(log.text().find("map=de_broken"), std::string::npos) << log.text();
}

TEST(GameArtService, BrokenPicturesAreLoggedAndGiveNothing)
{
    platform::testing::TempFolder temp;
    fs::path root = temp.path() / "cs2";
    auto files = pictures("de_test");
    // The radar's PNG loses its end chunk.
    cs2_files::TextureFile broken;
    broken.format_code = 16;
    broken.levels = {Bytes{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 0}};
    files[0].contents = cs2_files::build_texture(broken);
    make_install(root, files);
    GameArtService service(chosen(root), nullptr);
    CapturedLog log;
    EXPECT_FALSE(service.radar("de_test"));
    EXPECT_NE(log.text().find("the map's radar holds a broken PNG error=the texture's PNG is cut short or is no PNG "
                              "map=de_test"),
              std::string::npos)
        << log.text();
}

// Pictures whose size alone would take gigabytes are refused with a line saying what was refused, and answered as
// missing: de_dust2's radar is one DXT1 level of 32768 x 32768 packed into 16 KB (it took the launcher to 6 GB), and
// de_mirage's artwork a PNG whose header says 20000 x 20000 (a web view takes 1.6 GB to show it).
TEST(GameArtService, PicturesTooLargeToShowAreRefusedAndLogged)
{
    WEIGHS_MEMORY();
    platform::testing::TempFolder temp;
    fs::path root = temp.path() / "cs2";
    auto files = pictures("de_dust2");
    cs2_files::TextureFile radar;
    radar.format_code = 1;
    radar.width = radar.height = 32768;
    files[0].contents = cs2_files::run_packed_texture(radar, std::uint64_t{8192} * 8192 * 8);
    auto mirage = pictures("de_mirage");
    ASSERT_NE(mirage[2].name.find("/360p/de_mirage_png.vtex_c"), std::string::npos);
    mirage[2].contents = cs2_files::png_texture(cs2_files::png_claiming(20000, 20000), 20000, 20000);
    files.insert(files.end(), mirage.begin(), mirage.end());
    make_install(root, files);
    GameArtService service(chosen(root), nullptr);
    ASSERT_TRUE(service.open_install_packages());

    CapturedLog log;
    std::optional<ports::MapRadar> radar_read;
    std::optional<std::string> level_read, art_read;
    const long taken = peak_taken_by([&] {
        radar_read = service.radar("de_dust2");
        level_read = service.radar_level("de_dust2", "default");
        art_read = service.artwork("de_mirage");
    });
    std::cout << "hostile radar and artwork: " << taken << " KiB of peak memory; log:\n" << log.text();
    EXPECT_FALSE(radar_read);
    EXPECT_FALSE(level_read);
    EXPECT_FALSE(art_read);
    EXPECT_NE(log.text().find("game_art.radar: the map's radar is too large to show error=texture of 32768x32768 has "
                              "no level of at most 4096 pixels a side map=de_dust2"),
              std::string::npos)
        << log.text();
    EXPECT_NE(log.text().find("game_art.artwork: the map's artwork is too large to show error=the texture's PNG is "
                              "20000x20000 pixels, more than the 67108864 bytes a picture may take map=de_mirage"),
              std::string::npos)
        << log.text();
    EXPECT_LT(taken, 32 * 1024) << "KiB of peak memory taken to refuse the pictures";
    // The maps' other pictures are still shown.
    EXPECT_TRUE(service.radar("de_mirage"));
    EXPECT_TRUE(service.artwork("de_dust2"));
}

} // namespace

namespace {

constexpr std::uint32_t mib = 1u << 20;

// An overview of 400 levels below "default", every level's picture naming the same stretch of a sparse archive: the
// radar keeps the first levels and learns from the package's directory whether their pictures are there and short
// enough to show, reading none of them (each was read whole to see that it exists: 400 levels over 512 MiB took 170 s
// of a core, and every other map's pictures waited behind it).
TEST(GameArtService, ManyLevelsOverOneRegionAreCutAndLookedUpNotRead)
{
    WEIGHS_MEMORY();
    using desktop::game_art::max_radar_levels;
    struct Case {
        const char* name;
        std::uint32_t region;
        std::size_t levels; // "default" with the levels whose pictures may be shown
    };
    const Case cases[] = {
        {"PicturesTooLongToShow", 512 * mib, 1},
        {"PicturesWithinTheLimit", 64 * mib, max_radar_levels},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::testing::TempFolder temp;
        fs::path root = temp.path() / "cs2";
        make_region_install(root, levels_over_one_region("de_many", 400, c.region), c.region);
        GameArtService service(chosen(root), nullptr);
        ASSERT_TRUE(service.open_install_packages());

        CapturedLog log;
        std::optional<ports::MapRadar> radar;
        const long taken = peak_taken_by([&] { radar = service.radar("de_many"); });
        std::cout << c.name << ": " << taken << " KiB of peak memory; log:\n" << log.text();
        ASSERT_TRUE(radar);
        const auto& levels = radar->info.levels;
        ASSERT_EQ(levels.size(), c.levels);
        EXPECT_EQ(levels.front(), (ports::RadarLevel{"default", -100, 10000}));
        EXPECT_EQ(levels.back().name, c.levels == 1 ? "default" : "level_" + std::to_string(c.levels - 2));
        EXPECT_NE(log.text().find("game_art.radar: the map's overview has more levels than a radar shows; the first "
                                  + std::to_string(max_radar_levels) + " are kept map=de_many"),
                  std::string::npos)
            << log.text();
        EXPECT_LT(taken, 32 * 1024) << "KiB of peak memory taken to list the levels";
    }
}

// Files whose directory entries name more than what they hold may take are refused from the directory, with a line
// saying why, before a byte is read: a level's picture and the artwork over the 512 MiB stretch of a sparse archive,
// and an overview text over it (read whole, then cut into tokens, it took over a gigabyte).
TEST(GameArtService, FilesLongerThanWhatTheyHoldMayTakeAreRefusedUnread)
{
    WEIGHS_MEMORY();
    platform::testing::TempFolder temp;
    fs::path root = temp.path() / "cs2";
    const std::uint32_t region = 512 * mib;
    auto files = levels_over_one_region("de_many", 3, region);
    auto art = std::find_if(files.begin(), files.end(), [](const auto& file) { return file.name.find("/360p/") != std::string::npos; });
    ASSERT_NE(art, files.end());
    *art = over_region(art->name, region);
    auto vast = pictures("de_vast", "");
    vast.back() = over_region(vast.back().name, region);
    files.insert(files.end(), vast.begin(), vast.end());
    make_region_install(root, files, region);
    GameArtService service(chosen(root), nullptr);
    ASSERT_TRUE(service.open_install_packages());

    CapturedLog log;
    std::optional<std::string> level, artwork;
    std::optional<ports::MapRadar> radar;
    const long taken = peak_taken_by([&] {
        level = service.radar_level("de_many", "level_1");
        artwork = service.artwork("de_many");
        radar = service.radar("de_vast");
    });
    std::cout << "long files: " << taken << " KiB of peak memory; log:\n" << log.text();
    EXPECT_FALSE(level);
    EXPECT_FALSE(artwork);
    EXPECT_FALSE(radar);
    const std::string too_long = fmt::format(
        "is too large to show error=the texture's file is {} bytes, more than the {} bytes a map picture's file may "
        "take map=de_many",
        region, desktop::game_art::max_picture_file_bytes);
    EXPECT_NE(log.text().find("game_art.radar: the map's radar " + too_long), std::string::npos) << log.text();
    EXPECT_NE(log.text().find("game_art.artwork: the map's artwork " + too_long), std::string::npos) << log.text();
    EXPECT_NE(log.text().find(fmt::format("game_art.radar: the map's overview could not be read error=the overview is "
                                          "{} bytes, more than the {} bytes an overview may take map=de_vast",
                                          region, desktop::game_art::max_overview_bytes)),
              std::string::npos)
        << log.text();
    EXPECT_LT(taken, 32 * 1024) << "KiB of peak memory taken to refuse the files";
    // The map's own radar is still shown, with "default" alone: its levels' pictures are too long to show.
    auto many = service.radar("de_many");
    ASSERT_TRUE(many);
    EXPECT_EQ(many->info.levels.size(), 1u);
}

} // namespace

namespace {

// A request opening the install's packages holds no lock the others need: while one waits in the open of a package
// that is a pipe nobody writes to, another asking meanwhile answers nothing once its wait is over (every request
// queued for ever behind the first, and every picture answered 408).
TEST(GameArtService, ARequestOpeningThePackagesHoldsNoOtherBehindIt)
{
    using namespace std::chrono_literals;
    platform::testing::TempFolder temp;
    fs::path root = temp.path() / "cs2";
    write_text(root / "game/csgo/steam.inf", "PatchVersion=1\n");
    const fs::path pipe = root / "game/csgo/pak01_dir.vpk";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    GameArtService service(chosen(root), nullptr, 200ms);

    auto first = std::async(std::launch::async, [&] { return service.package_stamp(); });
    auto second = std::async(std::launch::async, [&] { return service.package_stamp(); });
    // One of the two may wait on the pipe; the other answers within its wait of 200 ms (60 s leaves a loaded machine
    // its time).
    const auto until = std::chrono::steady_clock::now() + 60s;
    bool one_answered = false;
    while (!one_answered && std::chrono::steady_clock::now() < until)
        one_answered = first.wait_for(10ms) == std::future_status::ready
                       || second.wait_for(10ms) == std::future_status::ready;
    // A writer lets an open of the pipe return, now or later; the empty package is then refused.
    platform::UniqueFd writer(::open(pipe.c_str(), O_RDWR | O_CLOEXEC));
    EXPECT_TRUE(writer.valid());
    EXPECT_TRUE(one_answered) << "both requests still wait";
    EXPECT_EQ(first.get(), std::nullopt);
    EXPECT_EQ(second.get(), std::nullopt);
}

} // namespace
