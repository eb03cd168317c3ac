// CS2's display mode from "cs2_video.txt" files below a temporary home folder.
#include "desktop/game/display.h"

#include "platform/tests/temp_folder.h"

#include "test-support/planted_files.h"
#include "test-support/weighing.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using desktop::game::display::DisplayMode;

// One video file text and the mode it must give. The name becomes part of the test's name, so it
// has to be unique and made of letters, digits or underscores.
struct Case {
    const char* name;
    std::string text;
    DisplayMode expected;
};

// "1" means fullscreen unless the minimise value is exactly "0", so "00" still gives Fullscreen;
// "0" means windowed whatever the minimise value; anything else is Unknown. Blanks around a value
// are dropped, so " 1 " counts as "1". A line counts only with a quoted key and a quoted value,
// followed at most by a comment without quotes. Of two lines with the same key the later wins: "0"
// and then "1" gives Fullscreen.
const Case cases[] = {
    {"FullscreenMinimises", "\"setting.fullscreen\" \"1\"\n\"setting.fullscreen_min_on_focus_loss\" \"1\"\n",
     DisplayMode::Fullscreen},
    {"FullscreenWithoutMinimiseKey", "\"setting.fullscreen\" \"1\"\n", DisplayMode::Fullscreen},
    {"FullscreenStaysUp", "\"setting.fullscreen\" \"1\"\n\"setting.fullscreen_min_on_focus_loss\" \"0\"\n",
     DisplayMode::Windowed},
    {"FullscreenOtherMinimiseText", "\"setting.fullscreen\" \"1\"\n\"setting.fullscreen_min_on_focus_loss\" \"00\"\n",
     DisplayMode::Fullscreen},
    {"Windowed", "\"setting.fullscreen\" \"0\"\n\"setting.fullscreen_min_on_focus_loss\" \"1\"\n",
     DisplayMode::Windowed},
    {"NoFullscreenKey", "\"setting.fullscreen_min_on_focus_loss\" \"0\"\n", DisplayMode::Unknown},
    {"EmptyValue", "\"setting.fullscreen\" \"\"\n", DisplayMode::Unknown},
    {"OtherDigit", "\"setting.fullscreen\" \"2\"\n", DisplayMode::Unknown},
    {"TwoCharacters", "\"setting.fullscreen\" \"10\"\n", DisplayMode::Unknown},
    {"ValueTrimmed", "\"setting.fullscreen\" \" 1 \"\n", DisplayMode::Fullscreen},
    {"WholeVideoFile",
     "\"video.cfg\"\r\n{\r\n\t\"Version\"\t\t\"16\"\r\n\t\"setting.fullscreen\"\t\t\"1\"\r\n"
     "\t\"setting.fullscreen_min_on_focus_loss\"\t\t\"0\"\r\n}\r\n",
     DisplayMode::Windowed},
    {"CommentAfterValue", "\"setting.fullscreen\" \"0\" // a window\n", DisplayMode::Windowed},
    {"OtherTextAfterValueIgnored", "\"setting.fullscreen\" \"0\" x\n", DisplayMode::Unknown},
    {"FifthQuoteIgnored", "\"setting.fullscreen\" \"0\" // \"x\n", DisplayMode::Unknown},
    {"TextBetweenIgnored", "\"setting.fullscreen\" = \"0\"\n", DisplayMode::Unknown},
    {"LastValueCounts", "\"setting.fullscreen\" \"0\"\n\"setting.fullscreen\" \"1\"\n", DisplayMode::Fullscreen},
    {"KeyMatchedExactly", "\"Setting.Fullscreen\" \"1\"\n", DisplayMode::Unknown},
    {"InvalidUtf8StillRead", "\"title\" \"\xff\xfe\"\n\"setting.fullscreen\" \"1\"\n", DisplayMode::Fullscreen},
    {"DamagedValue", "\"setting.fullscreen\" \"1\xff\"\n", DisplayMode::Unknown},
};

class VideoConfig : public ::testing::TestWithParam<Case> {};

TEST_P(VideoConfig, GivesTheMode)
{
    // Only the text is judged here; the search for the file is tested by the fixture below.
    EXPECT_EQ(desktop::game::display::mode_from_video_config(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Lines, VideoConfig, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Builds Steam folders below a temporary home and asks for the mode they give. The members are
// initialised in the order they are declared, so the home must stay above the roots that are
// computed from it.
class DisplayModeSearch : public ::testing::Test {
protected:
    fs::path config_of(const fs::path& root, const std::string& account)
    {
        return root / "userdata" / account / "730" / "local" / "cfg" / "cs2_video.txt";
    }

    // The time is set last, after the temporary stream has closed at the end of its statement; a
    // later write would replace it with the current time.
    void write(const fs::path& file, const std::string& text, fs::file_time_type written)
    {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
        fs::last_write_time(file, written);
    }

    // Searches the disk on each call, so a test can add files between two calls.
    DisplayMode mode() { return desktop::game::display::display_mode(roots); }

    platform::testing::TempFolder home;
    // The tests use the first two entries, so at least two roots have to come back.
    std::vector<fs::path> roots = desktop::game::display::steam_roots(home.path());
    // Taken once per test, so ages such as one and two hours are measured from the same moment.
    fs::file_time_type now = fs::file_time_type::clock::now();
};

TEST_F(DisplayModeSearch, NoConfigurationIsUnknown)
{
    EXPECT_EQ(mode(), DisplayMode::Unknown);
    // An account folder without a configuration below it must count like no account at all.
    fs::create_directories(roots[0] / "userdata" / "1");
    EXPECT_EQ(mode(), DisplayMode::Unknown);
}

TEST_F(DisplayModeSearch, NewestAccountAcrossRootsDecides)
{
    write(config_of(roots[0], "111"), "\"setting.fullscreen\" \"1\"\n", now - std::chrono::hours(2));
    // One hour old against two: the second root's file wins, so neither the order of the roots nor
    // the first file found decides.
    write(config_of(roots[1], "222"), "\"setting.fullscreen\" \"0\"\n", now - std::chrono::hours(1));
    EXPECT_EQ(mode(), DisplayMode::Windowed);
    // Now the newest file lies in the first root, and the answer changes with it.
    write(config_of(roots[0], "333"), "\"setting.fullscreen\" \"1\"\n", now);
    EXPECT_EQ(mode(), DisplayMode::Fullscreen);
}

TEST_F(DisplayModeSearch, FoldersAndLinksAreNoCandidates)
{
    // The only regular file is also the oldest, so either of the newer entries below would change
    // the answer if it were counted.
    write(config_of(roots[0], "111"), "\"setting.fullscreen\" \"0\"\n", now - std::chrono::hours(1));
    // Makes a folder with the configuration file's own name.
    fs::create_directories(config_of(roots[0], "222"));
    fs::path target = home.path() / "elsewhere.txt";
    write(target, "\"setting.fullscreen\" \"1\"\n", now);
    fs::create_directories(config_of(roots[1], "333").parent_path());
    // The link's target is a valid, newer file that says fullscreen; following it would give
    // Fullscreen instead of Windowed.
    fs::create_symlink(target, config_of(roots[1], "333"));
    EXPECT_EQ(mode(), DisplayMode::Windowed);
}

// A pipe, a link to an endless device or a file longer than any the game writes, as the only configuration: it tells
// nothing, at once and with little memory, and the log names the file passed over; one at the limit is read.
TEST_F(DisplayModeSearch, WhatIsNoVideoConfigTellsNothing)
{
    WEIGHS_MEMORY();
    const std::string fullscreen = "\"setting.fullscreen\" \"1\"\n";
    const fs::path file = config_of(roots[0], "111");
    for (const auto& planted : test_support::planted_files()) {
        SCOPED_TRACE(planted.name);
        planted.plant(file, desktop::game::display::video_config_limit, fullscreen);
        std::ostringstream log;
        auto previous = spdlog::default_logger();
        auto capture =
            std::make_shared<spdlog::logger>("capture", std::make_shared<spdlog::sinks::ostream_sink_mt>(log));
        // A new logger drops debug messages by default; lowering the level lets the notice be
        // caught at that level too.
        capture->set_level(spdlog::level::debug);
        spdlog::set_default_logger(capture);
        test_support::reset_peak();
        // Read after the reset, so the difference below is what the search itself adds to the
        // peak.
        const long before = test_support::peak_kib();
        // Starts as a mode the search must not give, so the check for Unknown also fails if the
        // search never returned a value.
        DisplayMode found = DisplayMode::Fullscreen;
        EXPECT_TRUE(test_support::returns_without_waiting(file, [&] { found = mode(); }));
        // The peak is in KiB, so the bound is 8 MiB.
        EXPECT_LT(test_support::peak_kib() - before, 8 * 1024) << "KiB taken";
        // Put back before the pass ends, because the capturing logger writes into a stream that is
        // destroyed with it.
        spdlog::set_default_logger(previous);
        EXPECT_EQ(found, DisplayMode::Unknown);
        EXPECT_NE(log.str().find(file.string()), std::string::npos) << log.str();
    }
    // Padded to exactly the limit, this file must still be read: the limit itself is allowed, and
    // only longer files are passed over.
    test_support::write_padded(file, fullscreen, desktop::game::display::video_config_limit);
    EXPECT_EQ(mode(), DisplayMode::Fullscreen);
}

TEST_F(DisplayModeSearch, SameRootNamedTwiceIsHarmless)
{
    write(config_of(roots[0], "111"), "\"setting.fullscreen\" \"1\"\n", now);
    // The same file is met twice with the same time, and the tie must still give its mode.
    EXPECT_EQ(desktop::game::display::display_mode({roots[0], roots[0]}), DisplayMode::Fullscreen);
}

} // namespace
