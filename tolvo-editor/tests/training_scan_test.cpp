// The Workshop scan and its cache, the choices of found and picked packages, picked files as Workshop items, the
// import read, and Workshop ids in pasted links.
#include "tolvo-editor/services/files/training_scan.h"
#include "tolvo-editor/services/files/folders.h"

#include "platform/tests/temp_folder.h"
#include "tools/cs2_files/training_map.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using namespace editor::training_maps;

// Runs the Workshop scan on throwaway Steam libraries and checks what it reports, what it leaves
// in its cache file and when it reads a package again. run_scan gathers the scan's events into one
// Scanned, which the tests then compare with the cache file on disk. Scans within a test build on
// each other, because each one starts from the cache the one before it left. The last two tests
// call the helpers around the scan directly: choices, picked files, the import read and pasted
// ids.
struct Scanned {
    std::vector<FoundTrainingMap> found;
    std::vector<std::string> failures;
    // A count rather than a flag, so that a scan that ended twice would show as 2.
    int done = 0;
};

// The callbacks write to locals by reference, so this works only with a scan that has sent its
// events by the time it returns.
Scanned run_scan(const ScanInputs& inputs)
{
    Scanned out;
    int repaints = 0;
    scan(
        [&](TrainingScanEvent event) {
            // The event arrives by value, so the found map can be moved out of it. Whatever is
            // neither ScanFound nor ScanFailed counts as the end.
            if (auto* f = std::get_if<ScanFound>(&event))
                out.found.push_back(std::move(f->found));
            else if (auto* failed = std::get_if<ScanFailed>(&event))
                out.failures.push_back(failed->text);
            else
                ++out.done;
        },
        [&] { ++repaints; }, inputs);
    // A lower bound only: the scan may ask for more repaints than it sends end events.
    EXPECT_GE(repaints, out.done);
    return out;
}

// Reads in binary so that the line ends compare byte for byte. A file that can't be opened gives
// an empty string.
std::string read_all(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(TrainingScan, FindsTheLibrarysItemsAndKeepsTheirSummariesInTheCache)
{
    platform::testing::TempFolder temp;
    const fs::path library = temp.path() / "Steam";
    const fs::path package = cs2_files::write_training_item(library, "3141592653", "Smokes for practice");
    ScanInputs inputs;
    // The scan is told only the game's folder, three levels below the library, and has to find the
    // Workshop item from there, since the Steam search is off.
    inputs.cs2_folder = library / "steamapps" / "common" / "Counter-Strike Global Offensive";
    inputs.search_steam = false;
    inputs.known_maps = {"de_mirage", "de_dust2"};
    inputs.cache_file = temp.path() / "config" / "training-maps.json";
    // The flag is shared through the pointer, so a later store reaches the scan without new
    // inputs.
    inputs.cancel = std::make_shared<std::atomic<bool>>(false);

    Scanned first = run_scan(inputs);
    EXPECT_EQ(first.done, 1);
    ASSERT_EQ(first.found.size(), 1u);
    EXPECT_EQ(first.found[0].map.id, "3141592653");
    EXPECT_EQ(first.found[0].map.title, "Smokes for practice");
    // The 3 counts zeduvas: read_for_import gets three from the same map in a later test.
    const Summary expected{{{"mf_smokes_mirage", "de_mirage", 3, 1}}};
    EXPECT_EQ(std::get<Summary>(first.found[0].found), expected);
    const std::string saved = read_all(inputs.cache_file);
    EXPECT_TRUE(saved.starts_with("{\n  \"version\": 1,\n  \"editor\": \"0.1.0\",\n  \"entries\": [")) << saved;
    EXPECT_FALSE(fs::exists(temp.path() / "config" / "training-maps.json.tmp"));

    // A stamped entry is taken from the cache without reading the package: a changed summary in the file shows.
    Cache cache = load_cache(inputs.cache_file);
    ASSERT_EQ(cache.entries.size(), 1u);
    // Only the result is replaced; path and stamp stay, so the entry still matches the package.
    // Reading the package again would give a Summary instead of this text.
    cache.entries[0].found = std::string("from the cache");
    ASSERT_TRUE(store_cache(inputs.cache_file, cache));
    Scanned second = run_scan(inputs);
    ASSERT_EQ(second.found.size(), 1u);
    EXPECT_EQ(std::get<std::string>(second.found[0].found), "from the cache");

    // The package changed: it is read again.
    std::ofstream(package, std::ios::app | std::ios::binary) << "more";
    // The appended bytes change the package's size but not what is read from it, so a Summary
    // replaces the planted text.
    Scanned third = run_scan(inputs);
    ASSERT_EQ(third.found.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<Summary>(third.found[0].found));

    // A cancelled scan reads nothing and still ends with Done.
    inputs.cancel->store(true);
    Scanned cancelled = run_scan(inputs);
    EXPECT_TRUE(cancelled.found.empty());
    EXPECT_EQ(cancelled.done, 1);

    // No roots: nothing is listed and the cache loses its entries.
    inputs.cancel->store(false);
    // The cancel flag had to be cleared first, or the empty result would come from the
    // cancellation instead of from having nowhere to look.
    inputs.cs2_folder.reset();
    Scanned none = run_scan(inputs);
    EXPECT_TRUE(none.found.empty());
    EXPECT_EQ(none.done, 1);
    // The package is still on disk; its entry goes because this scan didn't list it.
    EXPECT_TRUE(load_cache(inputs.cache_file).entries.empty());
}

// A package last changed before 1970 has no stamp to compare with: it is read on every scan and never cached.
TEST(TrainingScan, APackageChangedBefore1970IsReadEachTimeAndNeverCached)
{
    platform::testing::TempFolder temp;
    const fs::path library = temp.path() / "Steam";
    const fs::path package = cs2_files::write_training_item(library, "3141592653", "Smokes for practice");
    // The file clock may count from another epoch than the system clock, so the date is converted
    // first. Midnight of 31 December 1969 is 86400 seconds before 1970 in UTC.
    const auto before_1970 =
        std::chrono::file_clock::from_sys(std::chrono::sys_seconds(std::chrono::sys_days(std::chrono::year(1969) / 12 / 31)));
    fs::last_write_time(package, before_1970);
    EXPECT_FALSE(pack_stamp(std::vector<fs::path>{package}).has_value());

    ScanInputs inputs;
    inputs.cs2_folder = library / "steamapps" / "common" / "Counter-Strike Global Offensive";
    inputs.search_steam = false;
    inputs.known_maps = {"de_mirage"};
    inputs.cache_file = temp.path() / "config" / "training-maps.json";
    inputs.cancel = std::make_shared<std::atomic<bool>>(false);
    // The second pass would catch an entry that the first one had left behind.
    for (int scan = 0; scan < 2; ++scan) {
        SCOPED_TRACE(scan);
        const Scanned scanned = run_scan(inputs);
        ASSERT_EQ(scanned.found.size(), 1u);
        EXPECT_TRUE(std::holds_alternative<Summary>(scanned.found[0].found));
        EXPECT_TRUE(load_cache(inputs.cache_file).entries.empty());
    }
}

// A cache file far beyond any the import writes is not read into memory: the scan starts from an empty cache.
TEST(TrainingScan, AnOversizedCacheFileIsNotUsed)
{
    platform::testing::TempFolder temp;
    const fs::path file = temp.path() / "training-maps.json";
    Cache cache;
    cache.entries.push_back({"/packs/a.vpk", 10, 20, std::string("unreadable")});
    ASSERT_TRUE(store_cache(file, cache));
    ASSERT_EQ(load_cache(file).entries.size(), 1u);
    // Trailing blanks keep the JSON valid, and the load just before shows that the text was
    // usable, so only the size can explain the empty cache.
    std::ofstream(file, std::ios::app | std::ios::binary) << std::string(editor::settings::cache_file_limit, ' ');
    EXPECT_TRUE(load_cache(file).entries.empty());
}

TEST(TrainingScan, TheSteamSearchLooksWhereSteamKeepsItsLibraryOnThisSystem)
{
    platform::testing::TempFolder temp;
    // Steam's own library on Linux, holding CS2 and the Workshop item; nothing names the CS2 folder.
    const fs::path library = temp.path() / ".local" / "share" / "Steam";
    const fs::path game = library / "steamapps" / "common" / "Counter-Strike Global Offensive";
    fs::create_directories(game / "game" / "csgo" / "maps");
    std::ofstream(game / "game" / "csgo" / "pak01_dir.vpk") << "vpk";
    cs2_files::write_training_item(library, "3141592653", "Smokes for practice");
    const char* home = std::getenv("HOME");
    // Copied before setenv, which may invalidate the pointer getenv gave. An empty optional
    // remembers that HOME wasn't set, so that it is removed again afterwards.
    const std::optional<std::string> saved_home = home ? std::optional<std::string>(home) : std::nullopt;
    ::setenv("HOME", temp.path().c_str(), 1);
    ScanInputs inputs;
    inputs.search_steam = true;
    inputs.known_maps = {"de_mirage"};
    inputs.cache_file = temp.path() / "config" / "training-maps.json";
    inputs.cancel = std::make_shared<std::atomic<bool>>(false);
    const Scanned scanned = run_scan(inputs);
    // HOME is put back before the first ASSERT: one that returned early would leave the temporary
    // home to later tests in this process.
    if (saved_home)
        ::setenv("HOME", saved_home->c_str(), 1);
    else
        ::unsetenv("HOME");
    ASSERT_EQ(scanned.found.size(), 1u);
    EXPECT_EQ(scanned.found[0].map.id, "3141592653");
}

TEST(TrainingScan, ChoicesPickedFilesAndTheImportRead)
{
    // Map a has only spawns, b only zeduvas and c neither, so c is the one to be dropped.
    const FoundTrainingMap scanned{Summary{{{"a", "de_mirage", 0, 2}, {"b", std::nullopt, 3, 0}, {"c", std::nullopt, 0, 0}}},
                                   {"77", "Scanned", "/lib/77/pack.vpk"}};
    // The same package spelled with a doubled slash. Paths compare by their parts, so this equals
    // the scanned path and must not list its maps twice.
    const FoundTrainingMap picked{scanned.found, {"77", "Scanned", "/lib//77/pack.vpk"}};
    const FoundTrainingMap broken{std::string("unreadable"), {"78", "Broken", "/lib/78/x.vpk"}};
    auto choices = import_choices({picked}, {broken, scanned});
    ASSERT_EQ(choices.size(), 2u); // one per map, the empty map dropped, zeduvas first
    EXPECT_EQ(choices[0].map, "b");
    EXPECT_EQ(choices[1].map, "a");
    EXPECT_TRUE(package_choices(broken).empty());

    struct File {
        const char* path;
        const char* id;
        const char* title;
    };
    // The first two rows take the scanned title, the second by its id alone. A file named by its
    // own id is titled after that id. A lower-case _dir is cut off, while _DIR stays as a word.
    // Names that aren't valid UTF-8 get a general title, yet 4242 is still taken from the folder.
    const File files[] = {
        {"/lib//77/pack.vpk", "77", "Scanned"},
        {"/x/77/other.vpk", "77", "Scanned"},
        {"/x/123456789/123456789.vpk", "123456789", "Workshop item 123456789"},
        {"/x/maps/my_smoke_map_dir.vpk", "", "my smoke map"},
        {"/x/maps/mymap_DIR.vpk", "", "mymap DIR"},
        {"/x/maps/\xff\xfe_map.vpk", "", "training map"},
        {"/x/4242/\xc3.vpk", "4242", "training map"},
    };
    for (const File& f : files) {
        SCOPED_TRACE(f.path);
        const auto map = workshop_map_for_file(f.path, {scanned});
        EXPECT_EQ(map.id, f.id);
        EXPECT_EQ(map.title, f.title);
        // Even where id and title come from the scan, the path remains the picked one:
        // /x/77/other.vpk isn't exchanged for the scanned package.
        EXPECT_EQ(map.path, fs::path(f.path));
    }

    platform::testing::TempFolder temp;
    const fs::path package = cs2_files::write_training_item(temp.path(), "9", "Nine");
    auto reading = read_for_import(package, "mf_smokes_mirage", "Nine", {"de_mirage"});
    ASSERT_TRUE(reading) << reading.error();
    EXPECT_EQ(reading->zeduvas.size(), 3u);
    // The package itself can be read here; only the map asked for isn't in it.
    EXPECT_EQ(read_for_import(package, "gone", "Nine", {}).error(), "the pack has no map gone any more");
    EXPECT_FALSE(read_for_import(temp.path() / "missing.vpk", "x", "", {}));
}

TEST(TrainingScan, WorkshopIdsInPastedText)
{
    // Ids of 21 and 25 digits are refused, not shortened, and 12ab doesn't give 12. Where both
    // &id=5 and ?id=7 occur, the 7 is taken. In a link without a query the last path part counts,
    // with one closing slash allowed.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"  1234567890 ", "1234567890"},
        {"123456789012345678901", std::nullopt},
        {"https://steamcommunity.com/sharedfiles/filedetails/?id=3141&searchtext=", "3141"},
        {"x?a=1&id=5&b=2?id=7", "7"},
        {"https://example.com/items/123/", "123"},
        {"abc", std::nullopt},
        {"12ab", std::nullopt},
        {"a/b/", std::nullopt},
        {"?id=1234567890123456789012345", std::nullopt},
        {"?id=x", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, id] : cases)
        EXPECT_EQ(parse_workshop_id(text), id) << text;
}

} // namespace
