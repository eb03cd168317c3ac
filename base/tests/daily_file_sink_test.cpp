/*
 * Checks a log sink that writes one file for each UTC day, against real files in a temporary
 * folder. Messages are built with times of their own, so a test can cross midnight without
 * waiting. The tests cover the choice of file by a message's time, the pruning of old files when
 * the sink is opened, and the size limit of a day's file, also across a second opening.
 */
#include "base/daily_file_sink.h"

#include "base/file.h"
#include "base/tests/temp_folder.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <spdlog/details/log_msg.h>
#include <string>
#include <thread>

namespace {

// Far above any file these tests read back.
constexpr std::uintmax_t test_file_limit = std::uintmax_t{64} << 20;

namespace fs = std::filesystem;
using namespace std::chrono;
using namespace std::chrono_literals;

class DailyFileSinkTest : public ::testing::Test {
protected:
    // The names of the folder's entries, links and folders included; links are listed without
    // being followed, so a dangling one still counts.
    std::set<std::string> names() const
    {
        std::set<std::string> all;
        for (const auto& entry : fs::directory_iterator(folder_))
            all.insert(entry.path().filename().string());
        return all;
    }

    // Must stay ahead of folder_, which refers to the path inside it: members are initialised in
    // the order they are declared.
    base::testing::TempFolder temp_ { "base-daily" };
    const fs::path& folder_ = temp_.path();
};

TEST(DailyFileName, UsesTheUtcDay)
{
    // Midnight UTC at the start of the day: 23:59:59 later is still the 7th, and 24 hours later is
    // the 8th.
    auto day = sys_days { 2025y / March / 7 };
    EXPECT_EQ(base::daily_file_name("launcher", "log", day), "launcher.2025-03-07.log");
    EXPECT_EQ(base::daily_file_name("launcher", "log", day + 23h + 59min + 59s), "launcher.2025-03-07.log");
    EXPECT_EQ(base::daily_file_name("launcher", "log", day + 24h), "launcher.2025-03-08.log");
}

TEST_F(DailyFileSinkTest, EachLineGoesToTheFileOfItsDay)
{
    auto sink = base::DailyFileSink::open({ .folder = folder_, .prefix = "launcher", .suffix = "log" });
    ASSERT_TRUE(sink.has_value()) << sink.error().to_string();
    (*sink)->set_pattern("%v");
    auto today = floor<days>(system_clock::now());
    // Gives the message an explicit time, which is what must pick the file, not the clock at the
    // moment of the call.
    auto log_at = [&](system_clock::time_point when, const char* text) {
        (*sink)->log(spdlog::details::log_msg(when, {}, "", spdlog::level::info, text));
    };
    log_at(today + 1h, "first day");
    log_at(today + days(1) + 1min, "after midnight");
    log_at(today + days(1) + 2min, "same new day");

    // The sink is still open here, so lines must be readable from the file without closing it
    // first.
    auto first = base::read_file(folder_ / base::daily_file_name("launcher", "log", today), test_file_limit);
    auto second = base::read_file(folder_ / base::daily_file_name("launcher", "log", today + days(1)), test_file_limit);
    ASSERT_TRUE(first.has_value() && second.has_value());
    EXPECT_EQ(*first, "first day\n");
    EXPECT_EQ(*second, "after midnight\nsame new day\n");
}

TEST_F(DailyFileSinkTest, OpeningPrunesTheOldestFilesByCreationTime)
{
    // existing is how many old files are there before the sink opens, removed how many of them
    // must be gone afterwards.
    struct Case {
        int existing;
        int removed;
    };
    // The limit of 7 counts the file of today that opening adds: 6 old files make 7 and all stay,
    // 7 make 8 and one goes, 9 make 10 and three go.
    for (Case c : { Case { 5, 0 }, Case { 6, 0 }, Case { 7, 1 }, Case { 9, 3 } }) {
        SCOPED_TRACE("existing " + std::to_string(c.existing));
        fs::remove_all(folder_);
        // A folder whose name fits the prefix and suffix; like notes.log, which lacks the prefix,
        // it must be neither counted nor removed.
        fs::create_directories(folder_ / "launcher.folder.log");
        base::write_file_atomic(folder_ / "notes.log", "not ours", "notes.tmp").value();
        // Created newest name first, so that the creation order is the reverse of the name order.
        std::vector<std::string> created;
        for (int i = c.existing; i >= 1; --i) {
            created.push_back("launcher.2000-01-0" + std::to_string(i) + ".log");
            base::write_file_atomic(folder_ / created.back(), "old", "tmp").value();
            fs::last_write_time(folder_ / created.back(), fs::file_time_type::clock::now());
            // Keeps the creation times apart, so that which file is oldest is never a tie.
            std::this_thread::sleep_for(10ms);
        }
        // Fits the name pattern too, and points at the oldest file. It must stay even when that
        // file is pruned and the link leads nowhere.
        fs::create_symlink(folder_ / created.front(), folder_ / "launcher.link.log");

        auto sink
            = base::DailyFileSink::open({ .folder = folder_, .prefix = "launcher", .suffix = "log", .max_files = 7 });
        ASSERT_TRUE(sink.has_value()) << sink.error().to_string();

        auto left = names();
        // created runs from oldest to newest, so the first c.removed entries are the ones to go.
        // With 7 files that is 2000-01-07, the latest by name.
        for (int i = 0; i < c.existing; ++i)
            EXPECT_EQ(left.count(created[i]), i < c.removed ? 0u : 1u) << created[i];
        EXPECT_TRUE(left.count("notes.log") && left.count("launcher.folder.log") && left.count("launcher.link.log"));
        // Nothing has been logged yet, so opening alone must have made today's file.
        EXPECT_TRUE(left.count(base::daily_file_name("launcher", "log", system_clock::now())));
    }
}

// A flood of lines fills a day's file up to its limit and no further: the last line says the file is full, later
// lines of the day go nowhere, and the next day's file takes lines again. A start that appends to a full file
// leaves it within the limit.
TEST_F(DailyFileSinkTest, ADaysFileStopsAtItsLimitWithALastLineSayingSo)
{
    constexpr std::uint64_t limit = 4096;
    auto today = floor<days>(system_clock::now());
    // A file that cannot be read comes back as an empty text, which the checks on its contents
    // then fail.
    auto file_of = [&](system_clock::time_point day) {
        return base::read_file(folder_ / base::daily_file_name("launcher", "log", day), 1 << 20).value_or("");
    };
    // 99 characters and the line feed make 100 bytes a line, so 1000 lines are far more than the
    // 4096 allowed.
    const std::string line(99, 'x');
    {
        auto sink = base::DailyFileSink::open(
            { .folder = folder_, .prefix = "launcher", .suffix = "log", .max_file_bytes = limit });
        ASSERT_TRUE(sink.has_value()) << sink.error().to_string();
        (*sink)->set_pattern("%v");
        for (int i = 0; i < 1000; ++i)
            (*sink)->log(spdlog::details::log_msg(today + 1h, {}, "", spdlog::level::err, line));
        (*sink)->log(spdlog::details::log_msg(today + days(1) + 1h, {}, "", spdlog::level::info, "next day"));
    }
    std::string full = file_of(today);
    EXPECT_LE(full.size(), limit);
    // The file may fall short of the limit by less than one line and one closing notice, each with
    // its line feed; a larger gap would mean that lines were dropped too early.
    EXPECT_GT(full.size(), limit - line.size() - 1 - base::log_full_text(limit).size() - 1);
    // The leading line feed shows that the notice stands on a line of its own, after a whole line.
    EXPECT_TRUE(full.ends_with("\n" + base::log_full_text(limit) + "\n")) << full.substr(full.size() - 300);
    EXPECT_TRUE(full.starts_with(line + "\n"));
    EXPECT_EQ(file_of(today + days(1)), "next day\n");

    auto again = base::DailyFileSink::open(
        { .folder = folder_, .prefix = "launcher", .suffix = "log", .max_file_bytes = limit });
    ASSERT_TRUE(again.has_value());
    (*again)->set_pattern("%v");
    // Another 10,000 bytes for the same day, offered to a sink that did not itself see the file
    // fill up.
    for (int i = 0; i < 100; ++i)
        (*again)->log(spdlog::details::log_msg(today + 2h, {}, "", spdlog::level::err, line));
    EXPECT_LE(file_of(today).size(), limit);
}

// With no limit set, a file takes every line.
TEST_F(DailyFileSinkTest, ALimitOfZeroKeepsEveryLine)
{
    auto sink = base::DailyFileSink::open(
        { .folder = folder_, .prefix = "launcher", .suffix = "log", .max_file_bytes = 0 });
    ASSERT_TRUE(sink.has_value());
    (*sink)->set_pattern("%v");
    // One time for all the lines, so that a midnight during the loop cannot split them over two
    // files.
    auto now = system_clock::now();
    for (int i = 0; i < 200; ++i)
        (*sink)->log(spdlog::details::log_msg(now, {}, "", spdlog::level::info, std::string(99, 'y')));
    auto text = base::read_file(folder_ / base::daily_file_name("launcher", "log", now), 1 << 20);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(text->size(), 200u * 100u);
}

} // namespace
