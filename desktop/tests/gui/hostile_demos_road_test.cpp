// The hostile demos in the real launcher: each of them, plain and zstd-packed, in the CS2 install's replays folder,
// found by "Check folders" and read by the launcher's own demo reader after as many honest demos, which are the
// anchor. The launcher lives, every hostile demo is shown as not read with its budget's refusal in the log, and the
// hostile reads grow the launcher's peak by no more than the honest ones did and what one read's budget lets it take.
#include "desktop/tests/gui/road_launcher.h"
#include "test-support/weighing.h"

#include "tools/demo_writer/shapes.h"
#include "tools/fake_cs2/install.h"

#include "cs2-demo/read.h"

#include "base/file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iterator>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using desktop::testing::RoadLauncher;
using desktop::testing::WebDriverResult;

// The honest shapes, each small; the hostile ones, each a few bytes asking for gigabytes (4 to 7 GB before the
// reader charged a budget, and the entities of a class of a million slots some 500 GB).
constexpr const char* honest_shapes[] = {"match", "grenades", "bomb"};
constexpr const char* hostile_shapes[] = {"tables", "values", "classes", "entities"};
// Each shape plain and packed.
constexpr int honest_demos = 2 * static_cast<int>(std::size(honest_shapes));
constexpr int hostile_demos = 2 * static_cast<int>(std::size(hostile_shapes));

// What reading the hostile demos one after another may grow the launcher's peak by beyond what the honest ones grew
// it by, in bytes, for a batch whose largest demo unpacks to `largest`: the read's budget, the demo once more as
// unpacked and the read's working memory, as one read alone takes them, and what an earlier read of the batch gave
// back to the allocator, which keeps it until the batch ends. The address sanitizer also keeps the freed blocks of
// the reads from reuse (its quarantine, 256 MiB) and holds the guards of the live ones; a read that went on without
// the budget took 4 to 7 GB.
std::uint64_t most_hostile_growth(std::uint64_t largest)
{
    const std::uint64_t budget = cs2_demo::memory_limit(largest);
    std::uint64_t most = budget + largest + (std::uint64_t(128) << 20) + budget;
#if defined(__SANITIZE_ADDRESS__)
    most += (std::uint64_t(256) << 20) + budget / 2;
#endif
    return most;
}

class HostileDemosRoad : public RoadLauncher {
protected:
    HostileDemosRoad() : RoadLauncher("hostile-") {}

    void SetUp() override
    {
        auto install = fake_cs2::make_steam_library(home_.root() / "home" / ".steam" / "steam", FAKE_CS2_PROGRAM);
        ASSERT_TRUE(install.has_value()) << install.error().to_string();
        replays_ = *install / "game" / "csgo" / "replays";
        fs::create_directories(replays_);
        ASSERT_NO_FATAL_FAILURE(write_demos(honest_shapes, 0));
        RoadLauncher::SetUp();
    }

    // Each shape plain and zstd-packed, named as the game names its demos, numbered from `first`.
    // With `limits`, counts the demos of each budget's limit there.
    template <std::size_t N>
    void write_demos(const char* const (&shapes)[N], int first,
                     std::map<std::uint64_t, std::size_t>* limits = nullptr)
    {
        int n = first;
        for (const char* name : shapes) {
            auto plain = demo_writer::shape(name);
            ASSERT_FALSE(plain.empty()) << name;
            // Plain or packed, the demo's budget follows from its size unpacked.
            if (limits)
                (*limits)[cs2_demo::memory_limit(plain.size())] += 2;
            for (bool zstd : {false, true}) {
                auto path = replays_ / ("match730_00359847120394871209" + std::to_string(n++) + "_0817262518_183.dem");
                std::ofstream(path, std::ios::binary)
                    .write(reinterpret_cast<const char*>(plain.data()), static_cast<std::streamsize>(plain.size()));
                if (zstd) {
                    auto command = "zstd -q -f '" + path.string() + "' -o '" + path.string() + ".zst' && mv '" +
                                   path.string() + ".zst' '" + path.string() + "'";
                    ASSERT_EQ(std::system(command.c_str()), 0);
                }
                // A file must have settled for a while before a scan takes it.
                fs::last_write_time(path, fs::file_time_type::clock::now() - 1h);
                largest_ = std::max<std::uint64_t>(largest_, plain.size());
                std::cerr << "DEMO " << path.filename().string() << " " << name << (zstd ? " zstd " : " plain ")
                          << fs::file_size(path) << " bytes\n";
            }
        }
    }

    // Asks for a scan and waits until the rows matching `state` in the matches page number `wanted`.
    bool scan_until(desktop::testing::Session& session, const std::string& state, int wanted,
                    std::chrono::seconds limit)
    {
        open(session, "/dashboard/matches");
        submit(session, "form[action$='/dashboard/matches/scan'] button", "/dashboard/matches/scan");
        // The rows' state names as the page holds them: rows out of view are not laid out, so the page's drawn
        // text (innerText) leaves them out.
        const std::string count = "return String((Array.from(document.querySelectorAll('.match-state-name'), "
                                  "e => e.textContent).join('\\n').match(/" +
                                  state + "/g) || []).length);";
        auto counted = desktop::testing::wait_until(state, limit, [&]() -> WebDriverResult<bool> {
            open(session, "/dashboard/matches");
            return script_text(session, count) == std::to_string(wanted);
        });
        return counted.has_value();
    }

    fs::path replays_;
    std::uint64_t largest_ = 0;
};

TEST_F(HostileDemosRoad, CheckFoldersRefusesEachAndTheLauncherLives)
{
    WEIGHS_MEMORY();
    auto session = start_launcher();
    ASSERT_TRUE(session.has_value()) << session.error().message;
    ASSERT_NO_FATAL_FAILURE(sign_in_leaving_the_setup(*session));
    const pid_t launcher = driver_->started_processes().front();
    const long started_peak = test_support::status_kib_of(launcher, "VmHWM");

    // The anchor: the honest demos, read.
    long at_scan = test_support::status_kib_of(launcher, "VmRSS");
    test_support::reset_peak_of(launcher);
    auto started = std::chrono::steady_clock::now();
    const bool honest_read = scan_until(*session, "Ready|Not your match", honest_demos, 60s);
    const double honest_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const long honest_growth = test_support::status_kib_of(launcher, "VmHWM") - at_scan;
    ASSERT_TRUE(honest_read) << script_text(*session, "return document.querySelector('main').innerText;") << "\n"
                             << diagnostics();

    // The hostile demos beside them.
    std::map<std::uint64_t, std::size_t> limits;
    ASSERT_NO_FATAL_FAILURE(write_demos(hostile_shapes, honest_demos, &limits));
    at_scan = test_support::status_kib_of(launcher, "VmRSS");
    test_support::reset_peak_of(launcher);
    started = std::chrono::steady_clock::now();
    const bool refused = scan_until(*session, "Could not read", hostile_demos, 120s);
    const double hostile_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const long hostile_peak = test_support::status_kib_of(launcher, "VmHWM");
    const long hostile_growth = hostile_peak - at_scan;
    const long most_kib = std::max(honest_growth, 0L) + static_cast<long>(most_hostile_growth(largest_) / 1024);
    std::cerr << "LAUNCHER peak at the start " << started_peak / 1024 << " MiB; honest scan grew it by "
              << honest_growth / 1024 << " MiB in " << honest_seconds << " s; hostile scan by " << hostile_growth / 1024
              << " MiB (to " << hostile_peak / 1024 << " MiB) in " << hostile_seconds << " s; bound "
              << most_kib / 1024 << " MiB\n";
    std::istringstream log(home_.log());
    for (std::string line; std::getline(log, line);)
        if (line.find("matches.read") != std::string::npos || line.find("matches.scan") != std::string::npos)
            std::cerr << "LOG " << line << "\n";
    shot(*session, "refused");
    ASSERT_TRUE(refused) << script_text(*session, "return document.querySelector('main').innerText;") << "\n"
                         << diagnostics();
    for (const auto& [limit, demos] : limits)
        EXPECT_EQ(home_.count("matches.read: a demo was not read error=\"the demo could not be read: the demo's tables "
                              "and classes take more than " + std::to_string(limit) + " bytes in memory\" id="),
                  demos)
            << home_.log();
    EXPECT_GT(hostile_peak, 0);
    EXPECT_LT(hostile_growth, most_kib) << "KiB grown";
    // It lives: the dashboard still answers.
    open(*session, "/dashboard");
    EXPECT_TRUE(wait_for_path(*session, "/dashboard").has_value());
}

} // namespace
