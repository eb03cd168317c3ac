/*
 * Runs init_logging against temporary folders and checks what reaches the daily file. A successful
 * call replaces spdlog's process-wide default logger, and the tests then log through the plain
 * spdlog functions and read the file back with todays_file(). The default logger, the level and
 * SPDLOG_LEVEL are global to the process, so the fixture clears the variable first and resets all
 * three after each test.
 */
#include "base/log.h"

#include "base/daily_file_sink.h"
#include "base/file.h"
#include "base/tests/temp_folder.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <spdlog/spdlog.h>
#include <string>

namespace {

// Far above any file these tests read back.
constexpr std::uintmax_t test_file_limit = std::uintmax_t{64} << 20;

namespace fs = std::filesystem;

class InitLogging : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous_ = spdlog::default_logger();
        ::unsetenv("SPDLOG_LEVEL");
    }
    void TearDown() override
    {
        spdlog::set_default_logger(previous_);
        // The level is set after the old logger is back, so that it applies to that logger too. It
        // returns to info, not to a saved value.
        spdlog::set_level(spdlog::level::info);
        ::unsetenv("SPDLOG_LEVEL");
    }

    static base::LogOptions launcher_options(fs::path folder)
    {
        return { .folder = std::move(folder), .prefix = "launcher", .suffix = "log" };
    }

    static std::string todays_file(const fs::path& folder)
    {
        // Buffered lines must be on disk before the file is read. A file that can't be read yields
        // a "<missing ...>" text instead of an error, so a failing check prints the name it looked
        // for.
        spdlog::default_logger()->flush();
        auto name = base::daily_file_name("launcher", "log", std::chrono::system_clock::now());
        return base::read_file(folder / name, test_file_limit).value_or("<missing " + name + ">");
    }

    base::testing::TempFolder temp_ { "base-log" };
    // Refers into temp_, so it must stay declared after it.
    const fs::path& folder_ = temp_.path();
    std::shared_ptr<spdlog::logger> previous_;
};

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

TEST_F(InitLogging, LinesLandInTodaysFileInANewFolder)
{
    // Neither "data" nor "logs" exists yet, so init_logging has to create both levels.
    auto logs = folder_ / "data" / "logs";
    ASSERT_TRUE(base::init_logging(launcher_options(logs)).has_value());
    spdlog::info("server.start: the server is ready port={}", 27015);
    spdlog::debug("server.start: below the default level");

    std::string text = todays_file(logs);
    EXPECT_TRUE(contains(text, "info [")) << text;
    EXPECT_TRUE(contains(text, "server.start: the server is ready port=27015\n")) << text;
    EXPECT_FALSE(contains(text, "below the default level")) << text;
    // One entry in the folder means that no second file was made beside today's.
    EXPECT_EQ(std::distance(fs::directory_iterator(logs), fs::directory_iterator()), 1);
}

TEST_F(InitLogging, SpdlogLevelOverridesTheDefault)
{
    struct Case {
        const char* name;
        std::optional<std::string> env;
        spdlog::level::level_enum default_level;
        bool debug, info, warn; // which lines reach the file
    };
    // The variable wins in both directions: "debug" lowers a warn default, and "error" raises an
    // info default until even the warn line is dropped. A level name that isn't known, or a
    // setting for another logger such as "http=debug", leaves the default in force.
    const Case cases[] = {
        { "unset", std::nullopt, spdlog::level::warn, false, false, true },
        { "lower", "debug", spdlog::level::warn, true, true, true },
        { "higher", "error", spdlog::level::info, false, false, false },
        { "unknown level", "chatty", spdlog::level::warn, false, false, true },
        { "other logger only", "http=debug", spdlog::level::warn, false, false, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.env)
            ::setenv("SPDLOG_LEVEL", c.env->c_str(), 1);
        else
            ::unsetenv("SPDLOG_LEVEL");
        // Each case logs into its own folder, as a shared daily file would still hold the lines of
        // earlier cases.
        auto logs = folder_ / c.name;
        auto options = launcher_options(logs);
        options.default_level = c.default_level;
        ASSERT_TRUE(base::init_logging(options).has_value());
        spdlog::debug("test.level: a debug line");
        spdlog::info("test.level: an info line");
        spdlog::warn("test.level: a warn line");

        std::string text = todays_file(logs);
        EXPECT_EQ(contains(text, "a debug line"), c.debug) << text;
        EXPECT_EQ(contains(text, "an info line"), c.info) << text;
        EXPECT_EQ(contains(text, "a warn line"), c.warn) << text;
    }
}

TEST_F(InitLogging, UnusableFolderOrFileIsAnErrorAndKeepsTheLogger)
{
    // A regular file can't have a folder below it, so creating "plain-file/logs" fails whatever
    // the user's rights.
    std::ofstream(folder_ / "plain-file") << "x";
    // A folder where today's file should be: opening it for writing fails even for root.
    fs::create_directories(
        folder_ / "occupied" / base::daily_file_name("launcher", "log", std::chrono::system_clock::now()));
    struct Case {
        const char* name;
        fs::path folder;
        const char* operation;
    };
    const Case cases[] = {
        { "folder under a file", folder_ / "plain-file" / "logs", "create folder" },
        { "file taken by a folder", folder_ / "occupied", "open" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Compared by pointer below: after a failure the very same logger object must still be
        // installed, so that the program can go on logging.
        auto before = spdlog::default_logger();
        auto result = base::init_logging(launcher_options(c.folder));
        ASSERT_FALSE(result.has_value());
        EXPECT_EQ(result.error().operation, c.operation);
        EXPECT_TRUE(contains(result.error().to_string(), "could not " + std::string(c.operation)))
            << result.error().to_string();
        EXPECT_EQ(spdlog::default_logger(), before);
    }
}

} // namespace
