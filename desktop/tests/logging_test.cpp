// The launcher's log set-up: daily files in the logs folder, of which the folder keeps at most seven.
#include "desktop/logging.h"

#include "base/daily_file_sink.h"
#include "base/file.h"
#include "platform/tests/temp_folder.h"

#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(LauncherLogging, TheLogsFolderKeepsAtMostSevenDailyFiles)
{
    platform::testing::TempFolder temp;
    fs::path logs = temp.path() / "logs";
    fs::create_directories(logs);
    // Eight files of earlier days, created newest name first: the two created first are the oldest.
    std::vector<std::string> created;
    for (int day = 8; day >= 1; --day) {
        created.push_back("launcher.2000-01-0" + std::to_string(day) + ".log");
        base::write_file_atomic(logs / created.back(), "old\n", "tmp").value();
        std::this_thread::sleep_for(10ms);
    }

    auto previous = spdlog::default_logger();
    auto installed = desktop::init_logging(logs);
    spdlog::set_default_logger(previous);
    ASSERT_TRUE(installed.has_value()) << installed.error().to_string();

    std::set<std::string> left;
    for (const auto& entry : fs::directory_iterator(logs))
        left.insert(entry.path().filename().string());
    EXPECT_EQ(left.size(), 7u);
    EXPECT_FALSE(left.count(created[0]));
    EXPECT_FALSE(left.count(created[1]));
    for (std::size_t i = 2; i < created.size(); ++i)
        EXPECT_TRUE(left.count(created[i])) << created[i];
    EXPECT_TRUE(left.count(base::daily_file_name("launcher", "log", std::chrono::system_clock::now())));
}

} // namespace
