// The hostile demos in the real launcher: each of them, plain and zstd-packed, in the CS2 install's replays folder,
// found by "Check folders" and read by the launcher's own demo reader. The launcher lives, its peak stays under
// 1 GB, and every demo is shown as not read, its refusal in the log.
#include "desktop/tests/gui/road_launcher.h"

#include "tools/demo_writer/shapes.h"
#include "tools/fake_cs2/install.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <iostream>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using desktop::testing::RoadLauncher;
using desktop::testing::WebDriverResult;

// The peak resident size of the launcher program's process, KiB, or 0 when it does not run.
long launcher_peak_kib()
{
    for (const auto& entry : fs::directory_iterator("/proc")) {
        std::error_code error;
        auto exe = fs::read_symlink(entry.path() / "exe", error);
        if (error || exe != fs::path(LAUNCHER_PROGRAM))
            continue;
        std::ifstream status(entry.path() / "status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind("VmHWM:", 0) == 0)
                return std::stol(line.substr(6));
    }
    return 0;
}

class HostileDemosRoad : public RoadLauncher {
protected:
    HostileDemosRoad() : RoadLauncher("hostile-") {}

    void SetUp() override
    {
        auto root = home_.root();
        auto install = fake_cs2::make_steam_library(root / "home" / ".steam" / "steam", FAKE_CS2_PROGRAM);
        ASSERT_TRUE(install.has_value()) << install.error().to_string();
        fs::path replays = *install / "game" / "csgo" / "replays";
        fs::create_directories(replays);
        int n = 0;
        for (const char* name : {"tables", "values", "classes"}) {
            auto plain = demo_writer::shape(name);
            for (bool zstd : {false, true}) {
                auto path = replays / ("match730_00359847120394871209" + std::to_string(n++) + "_0817262518_183.dem");
                std::ofstream(path, std::ios::binary)
                    .write(reinterpret_cast<const char*>(plain.data()), static_cast<std::streamsize>(plain.size()));
                if (zstd) {
                    auto command = "zstd -q -19 -f '" + path.string() + "' -o '" + path.string() + ".zst' && mv '"
                        + path.string() + ".zst' '" + path.string() + "'";
                    ASSERT_EQ(std::system(command.c_str()), 0);
                }
                fs::last_write_time(path, fs::file_time_type::clock::now() - 1h);
                std::cerr << "HOSTILE " << path.filename().string() << " " << name << (zstd ? " zstd " : " plain ")
                          << fs::file_size(path) << " bytes\n";
            }
        }
        RoadLauncher::SetUp();
    }
};

TEST_F(HostileDemosRoad, CheckFoldersRefusesEachAndTheLauncherLives)
{
    auto session = start_launcher();
    ASSERT_TRUE(session.has_value()) << session.error().message;
    ASSERT_TRUE(wait_for_path(*session, "/login").has_value());
    click(*session, "form[action$='/login/steam'] button");
    ASSERT_TRUE(wait_for_path(*session, "/setup/cs2").has_value()) << diagnostics();
    click(*session, "form[action$='/setup/later'] button");
    ASSERT_TRUE(wait_for_path(*session, "/dashboard").has_value()) << diagnostics();
    const long before = launcher_peak_kib();

    open(*session, "/dashboard/matches");
    const auto started = std::chrono::steady_clock::now();
    submit(*session, "form[action$='/dashboard/matches/scan'] button", "/dashboard/matches/scan");
    const std::string failed =
        "return String((document.querySelector('main').innerText.match(/Could not read/g) || []).length);";
    auto all = desktop::testing::wait_until("six demos not read", 240s, [&]() -> WebDriverResult<bool> {
        open(*session, "/dashboard/matches");
        return script_text(*session, failed) == "6";
    });
    const auto took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const long peak = launcher_peak_kib();
    std::cerr << "LAUNCHER peak before the scan " << before / 1024 << " MiB, after " << peak / 1024 << " MiB, "
              << took << " s\n";
    std::cerr << "PAGE\n" << script_text(*session, "return document.querySelector('main').innerText;") << "\n";
    std::istringstream log(home_.log());
    for (std::string line; std::getline(log, line);)
        if (line.find("matches.read") != std::string::npos || line.find("matches.scan") != std::string::npos)
            std::cerr << "LOG " << line << "\n";
    shot(*session, "refused");
    ASSERT_TRUE(all.has_value()) << all.error().message;
    EXPECT_GT(peak, 0);
    EXPECT_LT(peak, 1000 * 1000);
    // It lives: the dashboard still answers.
    open(*session, "/dashboard");
    EXPECT_TRUE(wait_for_path(*session, "/dashboard").has_value());
}

} // namespace
