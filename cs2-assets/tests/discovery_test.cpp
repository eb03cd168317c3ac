// The install search over fake Steam folders in a temporary folder, and the fixed rules of names and maps.
#include "cs2-assets/discovery.h"
#include "cs2-assets/game_files.h"

#include "platform/tests/scoped_env.h"
#include "platform/tests/temp_folder.h"
#include "test-support/planted_files.h"
#include "test-support/weighing.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <future>
#include <map>
#include <thread>

namespace {

namespace fs = std::filesystem;

void write_text(const fs::path& file, const std::string& text)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// An install's two required pieces, and its manifest when flags are given.
fs::path make_install(const fs::path& library, std::optional<std::string> flags,
                      const std::string& folder = "Counter-Strike Global Offensive")
{
    fs::path root = library / "steamapps/common" / folder;
    write_text(root / "game/csgo/pak01_dir.vpk", "vpk");
    fs::create_directories(root / "game/csgo/maps");
    if (flags)
        write_text(library / "steamapps/appmanifest_730.acf",
                   "\"AppState\" { \"StateFlags\" \"" + *flags + "\" \"installdir\" \"" + folder + "\" }");
    return root;
}

class FixedEnv : public assets::EnvSource {
public:
    std::map<std::string, std::string, std::less<>> values;
    std::optional<std::string> var(std::string_view name) const override
    {
        auto found = values.find(name);
        return found == values.end() ? std::nullopt : std::optional(found->second);
    }
};

// What the search logs while this lives, as "<level> <message>" lines without their line ends.
class SearchLog {
public:
    SearchLog() : sink_(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(32)), previous_(spdlog::default_logger())
    {
        auto logger = std::make_shared<spdlog::logger>("search", sink_);
        logger->set_pattern("%l %v");
        spdlog::set_default_logger(logger);
    }
    ~SearchLog() { spdlog::set_default_logger(previous_); }
    SearchLog(const SearchLog&) = delete;
    SearchLog& operator=(const SearchLog&) = delete;

    std::vector<std::string> lines() const
    {
        auto lines = sink_->last_formatted();
        for (auto& line : lines)
            while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
                line.pop_back();
        return lines;
    }

private:
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_;
    std::shared_ptr<spdlog::logger> previous_;
};

// The real files, with a registry answer of the test's choosing.
class Probe : public assets::RealFiles {
public:
    std::optional<fs::path> registry;
    std::optional<fs::path> steam_path_from_registry() const override { return registry; }
};

TEST(Discovery, ManifestStateAndInstallFolder)
{
    platform::testing::TempFolder temp;
    struct Case {
        const char* name;
        std::optional<std::string> manifest;
        std::optional<bool> busy;
        std::string installdir = "Counter-Strike Global Offensive";
    };
    const Case cases[] = {
        {"Installed", "\"AppState\" { \"StateFlags\" \"4\" \"installdir\" \"cs2\" }", false, "cs2"},
        {"BitsOutsideTheMask", "\"appstate\" { \"stateflags\" \" +6 \" }", false},
        {"UpdateRequired", "\"AppState\" { \"StateFlags\" \"1030\" }", true},
        {"Nothing", "\"AppState\" { \"StateFlags\" \"0\" }", true},
        {"HighBit", "\"AppState\" { \"StateFlags\" \"4194308\" }", true},
        {"NoManifest", std::nullopt, std::nullopt},
        {"FlagsAreAnObject", "\"AppState\" { \"StateFlags\" { } }", std::nullopt},
        {"Negative", "\"AppState\" { \"StateFlags\" \"-4\" }", std::nullopt},
        {"TooLarge", "\"AppState\" { \"StateFlags\" \"4294967296\" }", std::nullopt},
        {"FolderLeavesTheLibrary", "\"AppState\" { \"installdir\" \"../x\" }", std::nullopt},
        {"FolderIsTheParent", "\"AppState\" { \"installdir\" \"..\" }", std::nullopt},
        {"FolderIsItself", "\"AppState\" { \"installdir\" \".\" }", std::nullopt},
        {"FolderWithASlash", "\"AppState\" { \"installdir\" \"a/b\" }", std::nullopt},
        {"FolderWithABackslash", "\"AppState\" { \"installdir\" \"..\\\\x\" }", std::nullopt},
        {"FolderWithAColon", "\"AppState\" { \"installdir\" \"C:x\" }", std::nullopt},
        {"EmptyFolder", "\"AppState\" { \"installdir\" \"\" }", std::nullopt},
        // A folder's name is no longer than the system takes: a longer one names no folder.
        {"FolderLongerThanANameHolds",
         "\"AppState\" { \"installdir\" \"" + std::string(assets::longest_install_folder + 1, 'x') + "\" }",
         std::nullopt},
        {"FolderAsLongAsANameHolds",
         "\"AppState\" { \"installdir\" \"" + std::string(assets::longest_install_folder, 'x') + "\" }",
         std::nullopt, std::string(assets::longest_install_folder, 'x')},
    };
    assets::RealFiles files;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path library = temp.path() / c.name;
        fs::create_directories(library / "steamapps");
        if (c.manifest)
            write_text(library / "steamapps/appmanifest_730.acf", *c.manifest);
        auto state = assets::manifest_state(files, library);
        EXPECT_EQ(state.has_value(), c.busy.has_value());
        if (state && c.busy) {
            EXPECT_EQ(state->busy, *c.busy);
        }
        EXPECT_EQ(assets::installdir_of(files, library), c.installdir);
    }
}

TEST(Discovery, LibrariesOfALibraryList)
{
    platform::testing::TempFolder temp;
    fs::path steam = temp.path() / "prefix/drive_c/Program Files (x86)/Steam";
    fs::path with_cs2 = temp.path() / "with";
    fs::path without_cs2 = temp.path() / "without";
    fs::path without_but_manifest = temp.path() / "manifest";
    for (const auto& folder : {steam, with_cs2, without_cs2, without_but_manifest / "steamapps"})
        fs::create_directories(folder);
    write_text(without_but_manifest / "steamapps/appmanifest_730.acf", "\"AppState\" {}");
    fs::create_directories(temp.path() / "prefix/drive_c/Games/Lib");
    std::string list = "\"LibraryFolders\" {\n"
                       " \"contentstatsid\" \"-123\"\n"
                       " \"1\" \"" + with_cs2.string() + "\"\n"
                       " \"2\" { \"path\" \"" + without_cs2.string() + "\" \"apps\" { \"440\" \"1\" } }\n"
                       " \"3\" { \"path\" \"" + without_but_manifest.string() + "\" \"apps\" { } }\n"
                       " \"4\" { \"path\" \"C:\\\\Games\\\\Lib\" }\n"
                       " \"5\" { \"path\" \"D:\\\\Games\\\\Other\" }\n"
                       " \"6\" { \"path\" \"" + with_cs2.string() + "//.\" }\n"
                       " \"7\" { \"path\" \"/nowhere\" }\n"
                       " \"8\" { \"apps\" { \"730\" \"1\" } }\n"
                       " \"9\" { \"path\" { } \"path\" \"" + without_cs2.string() + "\" }\n"
                       "}\n";
    write_text(steam / "steamapps/libraryfolders.vdf", list);
    std::vector<fs::path> expected{steam, with_cs2, without_but_manifest, temp.path() / "prefix/drive_c/Games/Lib"};
    EXPECT_EQ(assets::steam_libraries(assets::RealFiles(), steam), expected);
}

// Each library of a list is compared with those taken before it, and each is searched for an install after: a list
// within its size that named 170,000 libraries inside a Wine prefix (none is tested for existence there) held the
// search for more than ten minutes. The first ones are taken, the rest left out with a word in the log.
TEST(Discovery, ALibraryListNamingMoreLibrariesThanSteamHasKeepsTheFirst)
{
    platform::testing::TempFolder temp;
    fs::path steam = temp.path() / "prefix/drive_c/Steam";
    fs::create_directories(steam / "steamapps");
    const std::size_t listed = assets::most_steam_libraries + 3;
    std::string list = "\"libraryfolders\" {\n";
    for (std::size_t i = 0; i < listed; ++i)
        list += " \"" + std::to_string(i) + "\" { \"path\" \"C:\\\\L" + std::to_string(i) + "\" }\n";
    list += "}\n";
    write_text(steam / "steamapps/libraryfolders.vdf", list);
    SearchLog log;
    auto libraries = assets::steam_libraries(assets::RealFiles(), steam);
    ASSERT_EQ(libraries.size(), 1 + assets::most_steam_libraries);
    EXPECT_EQ(libraries[0], steam);
    EXPECT_EQ(libraries[1], temp.path() / "prefix/drive_c/L0");
    EXPECT_EQ(libraries.back(),
              temp.path() / "prefix/drive_c" / ("L" + std::to_string(assets::most_steam_libraries - 1)));
    EXPECT_EQ(log.lines(), std::vector<std::string>{
        "warning steam.files: a library list names more libraries than a Steam folder holds; the first are taken file="
        + (steam / "steamapps/libraryfolders.vdf").string() + " most=256 left_out=3"});
}

TEST(Discovery, SearchKeepsEachInstallOnceReadyFirst)
{
    platform::testing::TempFolder temp;
    fs::path home = temp.path() / "home";
    fs::path steam = home / ".local/share/Steam";
    fs::path other = temp.path() / "other";
    fs::path third = temp.path() / "third";
    auto busy = make_install(steam, "1030");
    auto ready = make_install(other, "4", "cs2");
    auto unknown = make_install(third, std::nullopt);
    write_text(steam / "steamapps/libraryfolders.vdf", "\"libraryfolders\" { \"0\" { \"path\" \"" + steam.string() +
                                                           "\" } \"1\" \"" + third.string() + "\" \"2\" \"" +
                                                           other.string() + "\" }");
    // ~/.steam/steam is the same Steam folder again, reached through a link.
    fs::create_directories(home / ".steam");
    fs::create_directory_symlink(steam, home / ".steam/root");

    Probe probe;
    FixedEnv env;
    auto found = assets::find_install_records(probe, assets::HostKind::Linux, home, env);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].game_root, ready);
    // Found first through the link, and kept in that form.
    EXPECT_EQ(found[1].game_root, home / ".steam/root/steamapps/common/Counter-Strike Global Offensive");
    EXPECT_EQ(fs::canonical(found[1].game_root), fs::canonical(busy));
    EXPECT_TRUE(found[1].manifest_state && found[1].manifest_state->busy);
    EXPECT_EQ(fs::canonical(found[2].game_root), fs::canonical(unknown));
    EXPECT_FALSE(found[2].manifest_state);
    EXPECT_EQ(found[2].library, third);

    EXPECT_TRUE(assets::find_install_records(probe, assets::HostKind::Linux, std::nullopt, env).empty());
}

// The real files, counting the reads of library lists; the first read waits until the test lets it go, so that the
// callers the test starts meanwhile arrive while a search runs.
class HeldProbe : public Probe {
public:
    std::shared_future<void> release;
    mutable std::atomic<int> list_reads{0};
    std::optional<std::string> read_text(const fs::path& path, std::uintmax_t limit) const override
    {
        if (path.filename() == "libraryfolders.vdf" && list_reads.fetch_add(1) == 0)
            release.wait();
        return Probe::read_text(path, limit);
    }
};

// Pages asking at once for the installs share one search, so that Steam's files are read once (each read can hold
// up to 64 MiB of nodes: 16 at once held a gigabyte); one asking after it ended searches again.
TEST(Discovery, CallersArrivingTogetherShareOneSearch)
{
    platform::testing::TempFolder temp;
    fs::path home = temp.path() / "home";
    fs::path steam = home / ".local/share/Steam";
    auto ready = make_install(steam, "4");
    write_text(steam / "steamapps/libraryfolders.vdf",
               "\"libraryfolders\" { \"0\" { \"path\" \"" + steam.string() + "\" } }");
    std::promise<void> go;
    HeldProbe probe;
    probe.release = go.get_future().share();
    FixedEnv env;
    assets::SharedInstallSearch search;

    constexpr int callers = 16;
    std::atomic<int> started{0};
    std::vector<std::future<std::vector<assets::Cs2Install>>> answers;
    for (int i = 0; i < callers; ++i)
        answers.push_back(std::async(std::launch::async, [&] {
            ++started;
            return search.find(probe, assets::HostKind::Linux, home, env);
        }));
    // Every caller's thread runs and is a step from the search when the first read is let go, and has long arrived
    // after the pause; one that had not would search again after.
    while (probe.list_reads.load() == 0 || started.load() < callers)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    go.set_value();
    for (auto& answer : answers) {
        auto found = answer.get();
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].game_root, ready);
    }
    EXPECT_EQ(probe.list_reads.load(), 1) << "each caller read the library list";

    // Asked again once the search has ended: the files are read again, never a stale answer.
    EXPECT_EQ(search.find(probe, assets::HostKind::Linux, home, env).size(), 1u);
    EXPECT_EQ(probe.list_reads.load(), 2);
}

// Another local user can make a shared library's files, or a damaged install the library list, a pipe with no
// writer or a link to an endless device: each is refused at once with its reason in the log, and the search goes on
// with the other libraries and Steam folders.
TEST(Discovery, SteamFilesThatCannotBeReadAreLeftOutAndTheSearchGoesOn)
{
    for (const auto& planted : test_support::planted_files()) {
        for (const std::string place : {"library list", "manifest"}) {
            SCOPED_TRACE(planted.name + " as the " + place);
            platform::testing::TempFolder temp;
            fs::path home = temp.path() / "home";
            fs::path steam = home / ".local/share/Steam";
            fs::path own = make_install(home / ".steam/steam", std::string("4"));
            fs::path shared = temp.path() / "shared";
            fs::path in_shared = make_install(shared, std::string("4"));
            fs::path other = temp.path() / "other";
            fs::path in_other = make_install(other, std::string("4"), "cs2");
            const std::string list = "\"libraryfolders\" { \"0\" { \"path\" \"" + shared.string() +
                                     "\" \"apps\" { \"730\" \"1\" } } \"1\" { \"path\" \"" + other.string() +
                                     "\" \"apps\" { \"730\" \"1\" } } }";
            write_text(steam / "steamapps/libraryfolders.vdf", list);

            fs::path file = place == "manifest" ? shared / "steamapps/appmanifest_730.acf"
                                                : steam / "steamapps/libraryfolders.vdf";
            const std::uintmax_t limit = place == "manifest" ? assets::max_app_manifest_bytes
                                                             : assets::max_library_list_bytes;
            const std::string good = place == "manifest" ? "\"AppState\" { \"StateFlags\" \"4\" }" : list;
            planted.plant(file, limit, good);

            SearchLog log;
            Probe probe;
            FixedEnv env;
            std::vector<assets::Cs2Install> found;
            EXPECT_TRUE(test_support::returns_without_waiting(
                file, [&] { found = assets::find_install_records(probe, assets::HostKind::Linux, home, env); }));

            std::vector<fs::path> roots;
            for (const auto& install : found)
                roots.push_back(install.game_root);
            // Without its manifest the shared library's install is still found, under the usual folder name, but
            // Steam's word on it is unknown: it goes after the ready ones.
            const std::vector<fs::path> expected_roots = place == "manifest"
                                                             ? std::vector<fs::path>{own, in_other, in_shared}
                                                             : std::vector<fs::path>{own};
            EXPECT_EQ(roots, expected_roots);
            if (place == "manifest" && found.size() == 3) {
                EXPECT_FALSE(found[2].manifest_state);
            }
            const bool by_kind = planted.name == "Fifo" || planted.name == "LinkToDevZero";
            const std::string reason = by_kind ? "could not open " + file.string() + ": not a regular file"
                                               : "could not read " + file.string() + ": File too large";
            const auto lines = log.lines();
            const std::string expected = "warning steam.files: a file of Steam's is refused and left out error=" +
                                         reason + " limit=" + std::to_string(limit);
            EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end())
                << "the log holds: " << (lines.empty() ? "nothing" : lines.front());
        }
    }
}

// The search of the running program looks where Steam keeps its folders on this computer's kind of system.
TEST(Discovery, TheInstallsOfThisComputerAreFoundInItsOwnSteamFolders)
{
    platform::testing::TempFolder temp;
    fs::path home = temp.path() / "home";
    fs::path root = make_install(home / ".steam/steam", std::string("4"));
    const char* previous = std::getenv("HOME");
    std::string kept = previous ? previous : "";
    ::setenv("HOME", home.c_str(), 1);
    auto found = assets::find_installs();
    if (previous)
        ::setenv("HOME", kept.c_str(), 1);
    else
        ::unsetenv("HOME");
    EXPECT_EQ(found, std::vector<fs::path>{root});
}

TEST(Discovery, SteamFoldersOfEachHost)
{
    platform::testing::TempFolder temp;
    Probe probe;
    probe.registry = temp.path() / "registry";
    FixedEnv env;
    env.values["ProgramFiles(x86)"] = "C:\\PF86";
    auto windows = assets::steam_roots(probe, assets::HostKind::Windows, std::nullopt, env);
    ASSERT_EQ(windows.size(), 2u + 72u);
    EXPECT_EQ(windows[0], temp.path() / "registry");
    EXPECT_EQ(windows[1], fs::path("C:\\PF86") / "Steam");
    EXPECT_EQ(windows[2], fs::path("C:\\") / "SteamLibrary");
    EXPECT_EQ(windows.back(), fs::path("Z:\\") / "Games" / "Steam");

    fs::path home = temp.path() / "home";
    EXPECT_EQ(assets::steam_roots(probe, assets::HostKind::Linux, home, env).front(), home / ".steam/steam");
    fs::create_directories(home / ".wine/drive_c/users");
    fs::create_directories(home / "Library/Application Support/CrossOver/Bottles/b1");
    auto mac = assets::steam_roots(probe, assets::HostKind::Mac, home, env);
    std::vector<fs::path> expected{
        home / "Library/Application Support/Steam",
        home / "Library/Application Support/CrossOver/Bottles/b1/drive_c/Program Files (x86)/Steam",
        home / "Library/Application Support/CrossOver/Bottles/b1/drive_c/Program Files/Steam",
        home / ".wine/drive_c/Program Files (x86)/Steam",
        home / ".wine/drive_c/users/drive_c/Program Files (x86)/Steam",
        home / "Library/Containers/com.isaacmarovitz.Whisky/Bottles/Program Files (x86)/Steam",
        home / "Games/Heroic/Prefixes/Program Files (x86)/Steam"};
    EXPECT_EQ(mac, expected);
}

TEST(Discovery, RegistryToolOutput)
{
    EXPECT_EQ(assets::registry_value_of("\r\nHKEY_CURRENT_USER\\Software\\Valve\\Steam\r\n"
                                        "    SteamPath    REG_SZ    c:/program files (x86)/steam\r\n\r\n"),
              "c:\\program files (x86)\\steam");
    EXPECT_EQ(assets::registry_value_of("x REG_SZ  a REG_SZ b\nREG_SZ second"), "a");
    EXPECT_EQ(assets::registry_value_of("ERROR: The system was unable to find the specified registry key"), std::nullopt);
}

// A program that answers to the registry tool's name on PATH is read no further than Windows' tool prints, and is
// not asked for the other keys once it went past that: before, all it printed was kept (a tool printing without end
// grew the search until its memory ran out), and every key asked it again.
TEST(Discovery, ARegistryToolThatAnswersPastItsLimitsIsEndedAndNotAskedAgain)
{
    WEIGHS_MEMORY();
    platform::testing::TempFolder temp;
    const fs::path asked = temp.path() / "asked";
    write_text(temp.path() / "bin/reg", "#!/bin/sh\necho x >> '" + asked.string() + "'\nexec head -c 67108864 /dev/zero\n");
    fs::permissions(temp.path() / "bin/reg", fs::perms::owner_all);
    platform::testing::ScopedEnv env;
    env.set("PATH", (temp.path() / "bin").string() + ":/usr/bin:/bin");
    SearchLog log;
    test_support::reset_peak();
    const long before = test_support::peak_kib();
    EXPECT_EQ(assets::steam_path_from_registry(), std::nullopt);
    EXPECT_LT(test_support::peak_kib() - before, 16 * 1024) << "KiB";
    std::ifstream lines(asked);
    EXPECT_EQ(std::count(std::istreambuf_iterator<char>(lines), {}, '\n'), 1);
    EXPECT_EQ(log.lines(), std::vector<std::string>{
        "warning steam.registry: the registry tool is not asked further: its answer is longer than 65536 bytes program="
        + (temp.path() / "bin/reg").string()});
}

// One that does not end in its time is ended, and not asked again, whether it keeps its output open or not:
// before, the search waited for it without end.
TEST(Discovery, ARegistryToolThatDoesNotEndInItsTimeIsEndedAndNotAskedAgain)
{
    for (const char* ending : {"exec sleep 30", "exec >&-; exec sleep 30"}) {
        SCOPED_TRACE(ending);
        platform::testing::TempFolder temp;
        const fs::path asked = temp.path() / "asked";
        write_text(temp.path() / "bin/reg", "#!/bin/sh\necho x >> '" + asked.string() + "'\n" + ending + "\n");
        fs::permissions(temp.path() / "bin/reg", fs::perms::owner_all);
        platform::testing::ScopedEnv env;
        env.set("PATH", (temp.path() / "bin").string() + ":/usr/bin:/bin");
        SearchLog log;
        EXPECT_EQ(assets::steam_path_from_registry(std::chrono::milliseconds(1000)), std::nullopt);
        std::ifstream lines(asked);
        EXPECT_EQ(std::count(std::istreambuf_iterator<char>(lines), {}, '\n'), 1);
        EXPECT_EQ(log.lines(), std::vector<std::string>{
            "warning steam.registry: the registry tool is not asked further: it did not end within 1000 ms program="
            + (temp.path() / "bin/reg").string()});
    }
}

TEST(Discovery, ResolvingAFolder)
{
    platform::testing::TempFolder temp;
    fs::path library = temp.path() / "Lib";
    fs::path root = make_install(library, "4");
    fs::path steam = temp.path() / "Steam";
    write_text(steam / "steamapps/libraryfolders.vdf", "\"libraryfolders\" { \"1\" \"" + library.string() + "\" }");
    for (const fs::path& start : {root, root / "game/csgo", library, library / "steamapps", steam}) {
        SCOPED_TRACE(start.string());
        auto found = assets::find_cs2(start);
        ASSERT_TRUE(found);
        EXPECT_EQ(fs::canonical(*found), fs::canonical(root));
    }
    EXPECT_EQ(assets::find_cs2(temp.path() / "elsewhere"), std::nullopt);
}

TEST(Discovery, MapsOfAnInstall)
{
    platform::testing::TempFolder temp;
    fs::path root = temp.path();
    for (const char* name : {"de_dust2.vpk", "cs_office.vpk", "ar_baggage.vpk", "dz_blacksite.vpk", "gd_rialto.vpk",
                             "de_dust2_vanity.vpk", "de_x_preview.vpk", "ar_workshop_preview.vpk",
                             "cs_lobby_mapveto.vpk", "de_graphics_settings.vpk", "de_x.VPK", "xx.vpk", "de_x.vpk.bak",
                             ".vpk"})
        write_text(assets::maps_folder(root) / name, "");
    std::vector<std::string> expected{"ar_baggage", "cs_office", "de_dust2", "dz_blacksite", "gd_rialto"};
    EXPECT_EQ(assets::list_maps(root), expected);
    EXPECT_TRUE(assets::list_maps(root / "none").empty());
    // A map's package, reached from the game folder below the root.
    EXPECT_EQ(assets::game_map_package_path(root / "game", "de_x"), assets::maps_folder(root) / "de_x.vpk");
    EXPECT_EQ(assets::game_map_package_path(root / "game", "../x"), std::nullopt);
}

// The maps folder is listed as far as the most maps an install lists: the game ships some tens, and each one named
// is kept and shown in the editor's list; a folder of any number was kept whole before.
TEST(Discovery, AMapsFolderOfMoreMapsThanAnInstallHasListsTheMost)
{
    platform::testing::TempFolder temp;
    for (std::size_t i = 0; i < assets::most_listed_maps + 5; ++i)
        write_text(assets::maps_folder(temp.path()) / ("de_m" + std::to_string(i) + ".vpk"), "");
    SearchLog log;
    EXPECT_EQ(assets::list_maps(temp.path()).size(), assets::most_listed_maps);
    EXPECT_EQ(log.lines(), std::vector<std::string>{
        "warning steam.files: the maps folder lists more maps than an install has; the others are left out folder="
        + assets::maps_folder(temp.path()).string() + " most=1024"});
}

TEST(Discovery, SafeNamesAndPathEquality)
{
    for (const char* name : {"de_dust2", "", "a/b", "./a", "a//b"})
        EXPECT_TRUE(assets::is_safe_game_name(name)) << name;
    for (const char* name : {"/a", "\\a", "c:x", "..", "a/../b", "a\\..\\b"})
        EXPECT_FALSE(assets::is_safe_game_name(name)) << name;

    EXPECT_TRUE(assets::same_path("c:\\Steam\\", "C:/Steam"));
    EXPECT_TRUE(assets::same_path("/a//b/./c/", "/a/b/c"));
    EXPECT_TRUE(assets::same_path("./a", "./a/."));
    EXPECT_FALSE(assets::same_path("/a/B", "/a/b"));
    EXPECT_FALSE(assets::same_path("/a", "a"));
}

} // namespace
