// The CS2 folder step of the set-up in headless Chromium: the checks are in browser/setup_cs2.mjs, run against the
// real set-up routes with a search that found two installs. Screenshots go to <build>/artifacts/setup-cs2.
#include "core/launcher/tests/browser_script.h"
#include "core/launcher/tests/page_server.h"

#include "base/locked.h"
#include "core/ports/cs2.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

class TwoInstalls : public ports::NoCs2Folders {
public:
    ports::Cs2Search look() override
    {
        return {ports::Cs2Outcome::Ready, {"/home/player/.steam/steam/steamapps/common/Counter-Strike Global Offensive",
                                           "/mnt/games/SteamLibrary/steamapps/common/Counter-Strike Global Offensive"}};
    }
    base::Result<fs::path, ports::FolderProblem> check_folder(const fs::path& folder) override { return folder; }
};

TEST(SetupCs2Browser, ThePageLoadsCleanAndChoosesAnInstall)
{
    auto setup = std::make_shared<ports::MemorySetup>();
    test::PageServer server{{nullptr, setup, nullptr, std::make_shared<TwoInstalls>()}};
    state::set_locale(server.state(), "en");
    test::run_browser_script("setup_cs2.mjs", server.bridge().boot_url, "en", "setup-cs2");
    EXPECT_EQ(setup->current().cs2_root,
              fs::path("/mnt/games/SteamLibrary/steamapps/common/Counter-Strike Global Offensive"));
}

} // namespace
