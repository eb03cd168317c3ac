#pragma once
// The ground the local server worker's tests stand on: a folder of the test's own with the Steam client library, a
// fake CS2 install whose programs start the stand-in server, and the nightly channel's server home holding a whole
// add-ons release.
#include "cs2-server-link/paths.h"

#include "tools/fake_cs2/install.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace desktop::testing {

class ServerHomeTest : public ::testing::Test {
protected:
    // Makes the folder "<temp>/<prefix><pid>-<test name>" afresh and everything in it.
    void make_server_home(const std::string& prefix)
    {
        namespace fs = std::filesystem;
        folder_ = fs::temp_directory_path() / (prefix + std::to_string(::getpid()) + "-" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "user" / ".steam" / "sdk64");
        std::ofstream(folder_ / "user" / ".steam" / "sdk64" / "steamclient.so") << "so";
        install_ = fake_cs2::make_steam_library(folder_ / "steam", FAKE_CS2_PROGRAM).value();
        data_ = folder_ / "data";
        home_ = server_link::paths::home_for_channel(data_, 1);
        state_file_ = server_link::paths::state_file_for_channel(data_, 1);
        ASSERT_TRUE(fake_cs2::write_addons_release(home_, {}).has_value());
    }

    std::filesystem::path folder_, install_, data_, home_, state_file_;
};

} // namespace desktop::testing
