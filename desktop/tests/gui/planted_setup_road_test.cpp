// What is no setup file, in place of the one the launcher reads as it starts: a pipe with no writer, a link to an
// endless device, and files past the limit that begin with a good setup. The launcher starts without waiting on it,
// says in its log what it refused, leads the signed-in player to the set-up's first step as one without a set-up,
// stays small, and putting the set-up off writes a good file in place of the planted one.
#include "desktop/tests/gui/road_launcher.h"

#include "desktop/setup/setup_file.h"

#include "test-support/planted_files.h"
#include "test-support/weighing.h"

#include "base/file.h"

#include <gtest/gtest.h>

#include <functional>
#include <iostream>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using desktop::testing::RoadLauncher;
using test_support::PlantedFile;

// A set-up put off: read, it would take the signed-in player past the set-up to the dashboard.
constexpr std::string_view put_off = R"({"version":1,"later":true})";

// What the launcher's peak at the dashboard may pass the peak of a start without a setup file by, in KiB: a few
// pages' difference, under what reading the longest planted file (64 MiB past the limit) would take.
constexpr long most_growth_kib = 32 * 1024;

class PlantedSetupRoad : public RoadLauncher, public ::testing::WithParamInterface<std::string> {
protected:
    PlantedSetupRoad() : RoadLauncher("planted-setup-") {}

    void SetUp() override
    {
        // The launcher's shared data folder, by the Windows rule that the test's LOCALAPPDATA selects.
        data_folder_ = home_.root() / "local" / "tolvo";
        setup_file_ = desktop::setup::setup_file_path(data_folder_, "nightly");
        RoadLauncher::SetUp();
    }

    void plant()
    {
        for (const PlantedFile& planted : test_support::planted_files())
            if (planted.name == GetParam())
                planted.plant(setup_file_, desktop::setup::setup_file_limit, put_off);
    }

    // A player without a set-up signs in, is led to its first step and puts it off; `on_the_setup` runs on that
    // step. Gives the launcher's peak at the dashboard, KiB; the launcher then ends and its session file goes, so that
    // the next start signs in again.
    long sign_in_and_put_off(const std::string& name, const std::function<void()>& on_the_setup)
    {
        const auto started = std::chrono::steady_clock::now();
        auto session = start_launcher();
        EXPECT_TRUE(session.has_value()) << session.error().message;
        if (!session)
            return 0;
        EXPECT_TRUE(wait_for_path(*session, "/login").has_value()) << diagnostics();
        const double login_seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        click(*session, "form[action$='/login/steam'] button");
        EXPECT_TRUE(wait_for_path(*session, "/setup/cs2").has_value()) << "a set-up was read\n" << diagnostics();
        on_the_setup();
        click(*session, "form[action$='/setup/later'] button");
        EXPECT_TRUE(wait_for_path(*session, "/dashboard").has_value()) << diagnostics();
        const long peak = test_support::status_kib_of(driver_->started_processes().front(), "VmHWM");
        std::cerr << "LAUNCHER " << name << ": the login page after " << login_seconds << " s, peak at the dashboard "
                  << peak / 1024 << " MiB\n";
        (void)session->end();
        EXPECT_TRUE(wait_for_launcher_exit());
        std::error_code ignored;
        for (const auto& entry : fs::directory_iterator(data_folder_, ignored))
            if (entry.path().filename().string().starts_with("session-"))
                fs::remove(entry.path(), ignored);
        return peak;
    }

    fs::path data_folder_;
    fs::path setup_file_;
};

TEST_P(PlantedSetupRoad, TheLauncherStartsSaysWhatItRefusedAndStaysSmall)
{
    WEIGHS_MEMORY();
    const std::string refused = "setup: the setup file cannot be read and counts as absent error=could not ";
    // The anchor: the same road with no setup file at all, which is no refusal.
    const long anchor = sign_in_and_put_off("without a setup file", [] {});
    ASSERT_FALSE(HasFailure());
    ASSERT_EQ(home_.count(refused), 0u);

    plant();
    const long planted = sign_in_and_put_off(GetParam(), [&] {
        EXPECT_GE(home_.count(refused), 1u) << "the start said nothing\n" << diagnostics();
        EXPECT_GE(home_.count(setup_file_.string()), 1u) << "the refusal names the file\n" << diagnostics();
    });
    ASSERT_FALSE(HasFailure());
    EXPECT_LT(planted - anchor, most_growth_kib) << "KiB grown";

    // The set-up put off is written in place of what was planted.
    EXPECT_EQ(fs::symlink_status(setup_file_).type(), fs::file_type::regular);
    auto written = desktop::setup::load_setup_file(setup_file_);
    EXPECT_FALSE(written.kept_aside.has_value());
    EXPECT_TRUE(written.file.values.later);
}

INSTANTIATE_TEST_SUITE_P(Planted, PlantedSetupRoad, ::testing::ValuesIn(test_support::planted_file_names()),
                         [](const auto& info) { return info.param; });

} // namespace
