// A page that shows work under way follows it by its own script, in headless Chromium: the CS2 step while CS2 is
// being updated, which shows what the search found once the update is over. The checks are in browser/follow.mjs;
// screenshots go to <build>/artifacts/follow.
#include "core/launcher/tests/browser_script.h"
#include "core/launcher/tests/page_server.h"

#include "core/ports/cs2.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

namespace {

// CS2 is being updated for the first few looks of the page (its first load and some turns of its script), then two
// installs are found.
class UpdatedWhileThePageWaits : public ports::NoCs2Folders {
public:
    ports::Cs2Search look() override
    {
        if (looks_.fetch_add(1) < 4)
            return {ports::Cs2Outcome::Updating, {}};
        return {ports::Cs2Outcome::Ready, {"/home/player/.steam/steam/steamapps/common/Counter-Strike Global Offensive",
                                           "/mnt/games/SteamLibrary/steamapps/common/Counter-Strike Global Offensive"}};
    }
    base::Result<std::filesystem::path, ports::FolderProblem> check_folder(const std::filesystem::path& folder) override
    {
        return folder;
    }

private:
    std::atomic<int> looks_{0};
};

TEST(FollowBrowser, APageFollowsItsWorkInPlaceAndSaysItsEndOnce)
{
    auto setup = std::make_shared<ports::MemorySetup>();
    test::PageServer server{{nullptr, setup, nullptr, std::make_shared<UpdatedWhileThePageWaits>()}};
    state::set_locale(server.state(), "en");
    test::run_browser_script("follow.mjs", server.bridge().boot_url, "en", "follow");
}

} // namespace
