#include "desktop/support_sources.h"

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

TEST(SupportSources, LogFilesAreTheLaunchersLogsInPathOrder)
{
    auto folder = fs::temp_directory_path() / ("support_sources_test_" + std::to_string(::getpid()));
    fs::create_directories(folder / "launcher.x.log");
    for (const auto* name : {"launcher.log", "other.log", "launcher.2026-01-02.log", "launcher.txt"})
        std::ofstream(folder / name) << "line\n";
    fs::create_symlink(folder / "launcher.log", folder / "launcher.link.log");

    desktop::SupportSources sources(folder);
    EXPECT_EQ(sources.log_files(),
              (std::vector<fs::path>{folder / "launcher.2026-01-02.log", folder / "launcher.log"}));
    EXPECT_EQ(desktop::SupportSources(folder / "missing").log_files(), std::vector<fs::path>{});
    EXPECT_EQ(desktop::SupportSources(std::nullopt).log_files(), std::vector<fs::path>{});
    // Until the launcher runs a local server, its facts are not available, never made up.
    EXPECT_FALSE(sources.diagnostics_snapshot().has_value());
    fs::remove_all(folder);
}

} // namespace
