// The game art cache in front of the map art port: answers kept in memory and on disk per build stamp, negative
// answers, the removal of earlier builds' folders, the level filter, the addresses, and one slow read at a time.
#include "core/game_art/disk_cache.h"
#include "core/game_art/radar_info.h"
#include "core/game_art/readers.h"

#include "core/cards/set_cards.h"

#include "platform/tests/temp_folder.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

namespace {

namespace fs = std::filesystem;
using game_art::GameArtCache;

// A port whose answers a test sets, counting its picture calls.
class FakeArt : public ports::MapArt {
public:
    // The folder names that the tests expect below game-cache come from this value.
    std::optional<std::string> stamp = "1.40.8.5";
    std::map<std::string, std::string> art;
    std::map<std::string, ports::MapRadar> radars;
    std::map<std::string, std::string> levels; // "<map>.<level>"
    // Atomic because one test loads from several threads at once. The plain fields are set before
    // those threads start.
    std::atomic<int> artwork_calls = 0;
    std::atomic<int> radar_calls = 0;
    std::atomic<int> level_calls = 0;
    std::chrono::milliseconds delay { 0 };
    // Makes artwork and radar throw; radar_level does not look at it.
    bool throws = false;

    std::optional<std::string> package_stamp() override { return stamp; }
    std::optional<std::string> artwork(std::string_view map) override
    {
        // Counted before the wait and the throw, so a read that fails still counts as a call.
        ++artwork_calls;
        std::this_thread::sleep_for(delay);
        if (throws)
            throw std::runtime_error("decoder fault");
        auto found = art.find(std::string(map));
        return found == art.end() ? std::nullopt : std::optional(found->second);
    }
    std::optional<ports::MapRadar> radar(std::string_view map) override
    {
        ++radar_calls;
        if (throws)
            throw std::runtime_error("decoder fault");
        auto found = radars.find(std::string(map));
        return found == radars.end() ? std::nullopt : std::optional(found->second);
    }
    std::optional<std::string> radar_level(std::string_view map, std::string_view level) override
    {
        ++level_calls;
        auto found = levels.find(std::string(map) + "." + std::string(level));
        return found == levels.end() ? std::nullopt : std::optional(found->second);
    }
    std::optional<fs::path> install_folder() override { return std::nullopt; }
};

// Reads in binary mode, so the bytes are compared without newline translation. A missing file
// gives an empty string, which fails a comparison with the expected content.
std::string read_text(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces spdlog's default logger with one that keeps the last 32 messages, and puts the earlier
// logger back on destruction. The default logger belongs to the whole process, so objects of this
// type have to be destroyed in the reverse order of their creation.
class CapturedLog {
public:
    CapturedLog()
        : sink_(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(32))
        , previous_(spdlog::default_logger())
    {
        spdlog::set_default_logger(std::make_shared<spdlog::logger>("captured", sink_));
    }
    ~CapturedLog() { spdlog::set_default_logger(previous_); }
    std::string text() const
    {
        std::string all;
        // The formatted messages already end in a line break, so they are joined without a
        // separator.
        for (const auto& line : sink_->last_formatted())
            all += line;
        return all;
    }

private:
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_;
    std::shared_ptr<spdlog::logger> previous_;
};

ports::MapRadar nuke_radar()
{
    // The single default level made here is replaced by two that meet at height -495: "default"
    // above it and "lower" below it.
    auto info = ports::RadarInfo::with_default_level(1024, 1024, { -3453, 2887 }, 7);
    info.levels = { { "default", -495, 10000 }, { "lower", -10000, -495 } };
    return { "radar-png", info };
}

TEST(GameArtReaders, TheNameRuleComesBeforeThePort)
{
    auto port = std::make_shared<FakeArt>();
    port->art["de_dust2"] = "art";
    port->art["cs_office"] = "office";
    GameArtCache cache(port, std::nullopt);
    EXPECT_TRUE(game_art::load_picture(cache, "de_dust2"));
    EXPECT_TRUE(game_art::load_picture(cache, "cs_office"));
    // These names bring capitals, a dash, no characters at all, 65 characters, a path step and a
    // dot. The accepted names above show that lower-case letters, digits and underscores pass.
    for (const std::string& name :
        std::vector<std::string> { "De_Dust2", "de-dust2", "", std::string(65, 'a'), "../x", "de.dust2" }) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(game_art::load_picture(cache, name));
        EXPECT_FALSE(game_art::load_radar(cache, name));
    }
    // Two calls for the two accepted names: the refused ones were answered without asking the
    // port.
    EXPECT_EQ(port->artwork_calls, 2);
    EXPECT_EQ(port->radar_calls, 0);
}

TEST(GameArtReaders, MemoryOnlyWithoutAFolderAndNothingWithoutAStamp)
{
    auto port = std::make_shared<FakeArt>();
    port->art["de_dust2"] = "art";
    {
        GameArtCache cache(port, std::nullopt);
        EXPECT_EQ(*game_art::load_picture(cache, "de_dust2").value(), "art");
        EXPECT_EQ(*game_art::load_picture(cache, "de_dust2").value(), "art");
        EXPECT_FALSE(game_art::load_picture(cache, "de_nuke"));
        EXPECT_FALSE(game_art::load_picture(cache, "de_nuke"));
        EXPECT_EQ(port->artwork_calls, 2) << "one question per map and stamp, also for none";
    }
    // A new cache without a folder starts empty, so de_dust2 is read a third time.
    GameArtCache restarted(port, std::nullopt);
    EXPECT_TRUE(game_art::load_picture(restarted, "de_dust2"));
    EXPECT_EQ(port->artwork_calls, 3);

    port->stamp.reset();
    // Without a stamp there is no build to keep an answer for, so loads and addresses give nothing
    // and the call count stays at 3, although the port still holds the art.
    GameArtCache no_stamp(port, std::nullopt);
    EXPECT_FALSE(game_art::load_picture(no_stamp, "de_dust2"));
    EXPECT_FALSE(game_art::load_radar(no_stamp, "de_dust2"));
    EXPECT_EQ(game_art::radar_png_url(no_stamp, "de_nuke"), std::nullopt);
    EXPECT_EQ(game_art::radar_json_url(no_stamp, "de_nuke"), std::nullopt);
    EXPECT_EQ(game_art::radar_level_url(no_stamp, "de_nuke", "lower"), std::nullopt);
    EXPECT_EQ(port->artwork_calls, 3);
}

TEST(GameArtReaders, PicturesAreKeptOnDiskPerStamp)
{
    platform::testing::TempFolder temp;
    auto port = std::make_shared<FakeArt>();
    port->art["de_mirage"] = "mirage-png";
    auto cache = game_art::cache_dir(port, temp.path());
    fs::path folder = temp.path() / "game-cache" / "1.40.8.5" / "maps";
    EXPECT_TRUE(game_art::load_picture(*cache, "de_mirage"));
    EXPECT_FALSE(game_art::load_picture(*cache, "de_nuke"));
    EXPECT_EQ(read_text(folder / "de_mirage.png"), "mirage-png");
    EXPECT_TRUE(fs::exists(folder / "de_nuke.none"));
    // The marker's name is the whole answer; the file has no content.
    EXPECT_EQ(fs::file_size(folder / "de_nuke.none"), 0u);

    // The next run reads the files and does not ask the port again, for the picture nor for the none.
    port->art["de_nuke"] = "now there";
    // A second cache object over the same folder stands for a restart: its memory is empty, so
    // what it knows without the port comes from disk.
    auto next_run = game_art::cache_dir(port, temp.path());
    EXPECT_EQ(*game_art::load_picture(*next_run, "de_mirage").value(), "mirage-png");
    EXPECT_FALSE(game_art::load_picture(*next_run, "de_nuke"));
    EXPECT_EQ(port->artwork_calls, 2);

    // A new build: new keys, a new folder, and the folders of other builds go at its first picture read.
    port->stamp = "1.40.9.0";
    fs::create_directories(temp.path() / "game-cache" / "1.40.7.0");
    // A plain file among the build folders. It stays, and the last two checks expect a log message
    // that names it.
    std::ofstream(temp.path() / "game-cache" / "notes.txt") << "kept";
    CapturedLog log;
    // The same cache object sees the new stamp without a restart. Its remembered de_mirage belongs
    // to the old stamp, so the port is asked a third time.
    EXPECT_EQ(*game_art::load_picture(*next_run, "de_mirage").value(), "mirage-png");
    EXPECT_EQ(port->artwork_calls, 3);
    EXPECT_TRUE(fs::exists(temp.path() / "game-cache" / "1.40.9.0" / "maps" / "de_mirage.png"));
    EXPECT_FALSE(fs::exists(temp.path() / "game-cache" / "1.40.8.5"));
    EXPECT_FALSE(fs::exists(temp.path() / "game-cache" / "1.40.7.0"));
    EXPECT_TRUE(fs::exists(temp.path() / "game-cache" / "notes.txt"));
    EXPECT_NE(log.text().find("an old game cache folder could not be removed"), std::string::npos) << log.text();
    EXPECT_NE(log.text().find("notes.txt"), std::string::npos) << log.text();
}

TEST(GameArtReaders, RadarsAreFilteredKeptAndReadAgainWhenTheirFilesBreak)
{
    platform::testing::TempFolder temp;
    auto port = std::make_shared<FakeArt>();
    port->radars["de_nuke"] = nuke_radar();
    auto odd = nuke_radar();
    // Neither name passes the level filter: one has a capital, the other a dash. With no level
    // left, a single "default" from -16384 to 16384 takes their place.
    odd.info.levels = { { "Upper", 0, 1 }, { "lower-2", 0, 1 } };
    port->radars["de_odd"] = odd;
    auto cache = game_art::cache_dir(port, temp.path());
    fs::path folder = temp.path() / "game-cache" / "1.40.8.5" / "radar";

    auto radar = game_art::load_radar(*cache, "de_nuke");
    ASSERT_TRUE(radar);
    EXPECT_EQ((*radar)->info, nuke_radar().info);
    EXPECT_EQ(read_text(folder / "de_nuke.png"), "radar-png");
    // The exact text matters because a later run parses what an earlier one wrote. Width and
    // height are integers; the other numbers are written with a decimal part.
    EXPECT_EQ(read_text(folder / "de_nuke.json"),
        R"({"width":1024,"height":1024,"origin":[-3453.0,2887.0],"scale":7.0,"levels":[)"
        R"({"name":"default","min_z":-495.0,"max_z":10000.0},{"name":"lower","min_z":-10000.0,"max_z":-495.0}]})");
    auto filtered = game_art::load_radar(*cache, "de_odd");
    ASSERT_TRUE(filtered);
    EXPECT_EQ((*filtered)->info.levels, (std::vector<ports::RadarLevel> { { "default", -16384, 16384 } }));
    EXPECT_FALSE(game_art::load_radar(*cache, "de_none"));
    EXPECT_TRUE(fs::exists(folder / "de_none.none"));
    // One call each for de_nuke, de_odd and de_none; the missing radar counts as well.
    EXPECT_EQ(port->radar_calls, 3);

    // A later run reads the files; a broken JSON file makes it ask the port and write both files again.
    std::ofstream(folder / "de_odd.json") << "{broken";
    auto next_run = game_art::cache_dir(port, temp.path());
    EXPECT_EQ((*game_art::load_radar(*next_run, "de_nuke"))->info, nuke_radar().info);
    EXPECT_FALSE(game_art::load_radar(*next_run, "de_none"));
    // Still 3: de_nuke came from its two files and de_none from its marker.
    EXPECT_EQ(port->radar_calls, 3);
    EXPECT_TRUE(game_art::load_radar(*next_run, "de_odd"));
    EXPECT_EQ(port->radar_calls, 4);
    // The file held "{broken" before the load, so parsing it now proves that it was written again.
    EXPECT_TRUE(game_art::parse_radar_info(read_text(folder / "de_odd.json")));
}

TEST(GameArtReaders, WhatItsReaderTakesIsKeptAndWhatItWouldRefuseIsShownButNotKept)
{
    // A radar of `count` levels with names of 64 letters; the most whose description the reader takes.
    auto radar_of = [](std::size_t count) {
        // Starts from a valid radar and replaces only the levels, so the size of the description
        // depends on `count` alone.
        auto radar = nuke_radar();
        radar.info.levels.clear();
        for (std::size_t i = 0; i < count; ++i) {
            std::string name = std::to_string(i);
            // Pads the number to 64 characters, which keeps the names distinct: 1 gives "1aaa...",
            // 10 gives "10aa...".
            name.resize(64, 'a');
            radar.info.levels.push_back({name, -1e300, 1e300});
        }
        return radar;
    };
    std::size_t most_levels = 0;
    // Tries one level more than the count reached so far. When the loop ends, most_levels still
    // fits the limit and most_levels + 1 does not, which gives the two radar cases below.
    // Searching for the number keeps the test right when the limit or the JSON layout changes.
    while (game_art::to_json(radar_of(most_levels + 1).info).value().size() <= game_art::radar_info_limit)
        ++most_levels;
    // The limit itself is the longest picture that is kept, so the cases use exactly this length
    // and one byte more.
    const std::size_t picture = static_cast<std::size_t>(game_art::picture_file_limit);
    struct Case {
        const char* name;
        std::string artwork;
        std::optional<ports::MapRadar> radar;
        bool kept;
    };
    const Case cases[] = {
        {"the longest picture", std::string(picture, 'p'), std::nullopt, true},
        {"a picture one byte longer", std::string(picture + 1, 'p'), std::nullopt, false},
        {"the most levels", "", radar_of(most_levels), true},
        {"one level more", "", radar_of(most_levels + 1), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::testing::TempFolder temp;
        auto port = std::make_shared<FakeArt>();
        const fs::path stamp = temp.path() / "game-cache" / "1.40.8.5";
        CapturedLog log;
        // Each run has a new cache with an empty memory, while the port is shared, so its counters
        // add up over both runs.
        for (int run = 0; run < 2; ++run) {
            auto cache = game_art::cache_dir(port, temp.path());
            if (c.radar) {
                port->radars["de_x"] = *c.radar;
                auto radar = game_art::load_radar(*cache, "de_x");
                ASSERT_TRUE(radar);
                // The caller gets the full radar in both runs, too large or not. The limit decides
                // only whether it is written to disk.
                EXPECT_EQ((*radar)->info, c.radar->info);
            } else {
                port->art["de_x"] = c.artwork;
                auto artwork = game_art::load_picture(*cache, "de_x");
                ASSERT_TRUE(artwork);
                EXPECT_EQ(**artwork, c.artwork);
            }
        }
        // Kept, the second run reads the files; else it asks the game's files again, and nothing is left behind.
        EXPECT_EQ(port->artwork_calls + port->radar_calls, c.kept ? 1 : 2);
        for (const fs::path& file :
             {stamp / "maps" / "de_x.png", stamp / "radar" / "de_x.png", stamp / "radar" / "de_x.json"}) {
            std::error_code ec;
            const auto size = fs::file_size(file, ec);
            // A missing file sets ec and passes; only files that exist are measured. The radar's
            // picture has the same limit as a map picture, its JSON a limit of its own.
            EXPECT_TRUE(ec || size <= (file.extension() == ".json" ? game_art::radar_info_limit
                                                                   : game_art::picture_file_limit)) << file;
        }
        if (!c.kept) {
            // An answer that was not kept has to leave a message that names the limit, since the
            // caller sees no difference.
            EXPECT_NE(log.text().find("more than the"), std::string::npos) << log.text();
        }
    }
}

TEST(GameArtReaders, LevelsAreKeptLikePictures)
{
    platform::testing::TempFolder temp;
    auto port = std::make_shared<FakeArt>();
    port->levels["de_nuke.lower"] = "lower-png";
    auto cache = game_art::cache_dir(port, temp.path());
    EXPECT_EQ(*game_art::load_radar_level(*cache, "de_nuke", "lower").value(), "lower-png");
    EXPECT_EQ(*game_art::load_radar_level(*cache, "de_nuke", "lower").value(), "lower-png");
    EXPECT_FALSE(game_art::load_radar_level(*cache, "de_nuke", "upper"));
    // Three loads, two calls: the second "lower" came from memory, and the missing "upper" was
    // asked for once.
    EXPECT_EQ(port->level_calls, 2);
    fs::path folder = temp.path() / "game-cache" / "1.40.8.5" / "radar";
    EXPECT_EQ(read_text(folder / "de_nuke.lower.png"), "lower-png");
    EXPECT_TRUE(fs::exists(folder / "de_nuke.upper.none"));
    // The two results are separate: `found` says that an answer is remembered for this stamp, map
    // and level, and an empty value beside it says that the answer was none.
    auto [found, value] = game_art::lookup_radar_level({ "1.40.8.5", "de_nuke", "upper" }, *cache);
    EXPECT_TRUE(found);
    EXPECT_FALSE(value);
}

TEST(GameArtReaders, AWriteFailureIsLoggedAndThePictureStillShows)
{
    platform::testing::TempFolder temp;
    auto port = std::make_shared<FakeArt>();
    port->art["de_dust2"] = "art";
    port->radars["de_dust2"] = nuke_radar();
    // The cache folder's place is taken by a file: nothing can be created below it.
    std::ofstream(temp.path() / "game-cache") << "in the way";
    auto cache = game_art::cache_dir(port, temp.path());
    CapturedLog log;
    // Both kinds are loaded because a picture and a radar each log a failed write with a message
    // of their own.
    EXPECT_TRUE(game_art::load_picture(*cache, "de_dust2"));
    EXPECT_TRUE(game_art::load_radar(*cache, "de_dust2"));
    EXPECT_NE(log.text().find("a decoded game picture could not be kept"), std::string::npos) << log.text();
    EXPECT_NE(log.text().find("a decoded radar could not be kept"), std::string::npos) << log.text();
}

TEST(GameArtReaders, AFailedReadIsLoggedAndRememberedAsNothing)
{
    auto port = std::make_shared<FakeArt>();
    port->art["de_dust2"] = "art";
    port->throws = true;
    // No folder, so the failure can be remembered only in this object's memory.
    GameArtCache cache(port, std::nullopt);
    CapturedLog log;
    EXPECT_FALSE(game_art::load_picture(cache, "de_dust2"));
    EXPECT_FALSE(game_art::load_radar(cache, "de_dust2"));
    // The exception ends inside the loader: its text goes to the log and the caller just gets no
    // picture.
    EXPECT_NE(log.text().find("reading a game picture panicked error=decoder fault"), std::string::npos) << log.text();
    EXPECT_NE(log.text().find("reading a radar panicked error=decoder fault"), std::string::npos) << log.text();
    port->throws = false;
    // The port works again, yet the answer is still none and the count stays at 1: for the same
    // stamp, a failed read is not tried again by this cache.
    EXPECT_FALSE(game_art::load_picture(cache, "de_dust2"));
    EXPECT_EQ(port->artwork_calls, 1);
}

TEST(GameArtReaders, RequestsAtTheSameMomentCauseOneRead)
{
    auto port = std::make_shared<FakeArt>();
    port->art["de_dust2"] = "art";
    // Keeps the first read open long enough for the other threads to arrive during it. A thread
    // that starts later finds the answer in memory, so a slow machine does not change the expected
    // count.
    port->delay = std::chrono::milliseconds(100);
    GameArtCache cache(port, std::nullopt);
    std::vector<std::thread> readers;
    std::atomic<int> answered = 0;
    for (int i = 0; i < 4; ++i)
        readers.emplace_back([&] {
            if (game_art::load_picture(cache, "de_dust2"))
                ++answered;
        });
    // The threads use the cache and the counter by reference, so they have to end before the
    // checks and before these locals go.
    for (auto& reader : readers)
        reader.join();
    // The threads that waited get the picture too, not a none because a read was already under
    // way.
    EXPECT_EQ(answered, 4);
    EXPECT_EQ(port->artwork_calls, 1);
}

TEST(GameArtReaders, AddressesCarryTheSafeStamp)
{
    auto port = std::make_shared<FakeArt>();
    port->stamp = "2024/05 build";
    port->art["de_mirage"] = "art";
    GameArtCache cache(port, std::nullopt);
    // The slash and the space in the stamp each become an underscore. The port holds no radar for
    // de_nuke, and the address is given all the same.
    EXPECT_EQ(game_art::radar_png_url(cache, "de_nuke"), "/game/maps/de_nuke/radar.png?b=2024_05_build");
    // The default level has no address of its own; it shares the one of the whole radar, without a
    // level parameter.
    EXPECT_EQ(game_art::radar_level_url(cache, "de_nuke", "default"), "/game/maps/de_nuke/radar.png?b=2024_05_build");
    EXPECT_EQ(game_art::radar_level_url(cache, "de_nuke", "lower"),
        "/game/maps/de_nuke/radar.png?level=lower&b=2024_05_build");
    EXPECT_EQ(game_art::radar_json_url(cache, "de_nuke"), "/game/maps/de_nuke/radar.json?b=2024_05_build");

    // One card for each outcome: a map with art gets an address, a map without art loses its old
    // value, and a card without a map is left as it is.
    std::vector<training::sets::SetCard> cards(3);
    cards[0].map = "de_mirage";
    cards[1].map = "de_nuke";
    cards[1].art = "stale";
    cards[2].art = "kept";
    game_art::map_art_url(cache, cards);
    EXPECT_EQ(cards[0].art, "/game/maps/de_mirage/art.png?b=2024_05_build");
    EXPECT_EQ(cards[1].art, std::nullopt);
    EXPECT_EQ(cards[2].art, "kept");
}

TEST(GameArtReaders, AStampThatNamesNoFolderKeepsToMemory)
{
    platform::testing::TempFolder temp;
    auto port = std::make_shared<FakeArt>();
    // Used as a folder name, this would lead from game-cache up to its parent.
    port->stamp = "..";
    port->art["de_dust2"] = "art";
    auto cache = game_art::cache_dir(port, temp.path());
    EXPECT_TRUE(game_art::load_picture(*cache, "de_dust2"));
    // Not even the cache folder itself is created, although the picture was read and given.
    EXPECT_FALSE(fs::exists(temp.path() / "game-cache"));
}

} // namespace
