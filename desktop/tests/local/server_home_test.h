#pragma once
// The ground the local server worker's tests stand on: a folder of the test's own with the Steam client library, a
// fake CS2 install whose programs start the stand-in server, and the nightly channel's server home holding a whole
// add-ons release.
#include "cs2-server-link/paths.h"

#include "tools/fake_cs2/install.h"

#include "test-support/temp_folders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace desktop::testing {

class ServerHomeTest : public ::testing::Test {
protected:
    // Makes a folder of the test's own, its name begun by `prefix`, and everything in it; it goes with the test.
    void make_server_home(std::string prefix)
    {
        namespace fs = std::filesystem;
        while (!prefix.empty() && (prefix.back() == '-' || prefix.back() == '_'))
            prefix.pop_back();
        folder_ = temp_.emplace(prefix).path();
        fs::create_directories(folder_ / "user" / ".steam" / "sdk64");
        std::ofstream(folder_ / "user" / ".steam" / "sdk64" / "steamclient.so") << "so";
        install_ = fake_cs2::make_steam_library(folder_ / "steam", FAKE_CS2_PROGRAM).value();
        data_ = folder_ / "data";
        home_ = server_link::paths::home_for_channel(data_, 1);
        state_file_ = server_link::paths::state_file_for_channel(data_, 1);
        ASSERT_TRUE(fake_cs2::write_addons_release(home_, {}).has_value());
    }

    std::optional<test_support::TempFolder> temp_;
    std::filesystem::path folder_, install_, data_, home_, state_file_;
};

} // namespace desktop::testing
