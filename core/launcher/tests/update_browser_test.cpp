// The launcher's self-update as the player sees it, in headless Chromium: the offer on the dashboard, then the update
// page through the download (without and with a known size), the installation and a failure, which leads back with
// the error message once. The checks are in browser/update.mjs; screenshots go to <build>/artifacts/update.
#include "core/launcher/tests/browser_script.h"
#include "core/launcher/tests/page_server.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <vector>

namespace {

// An update that is offered and, once started, moves one state further each time its progress is read, so that
// each reload of the update page shows the next state and the browser script decides when the next one comes.
class StagedUpdates : public ports::Updates {
public:
    std::optional<std::string> available_version() override { return "0.3.0"; }
    base::Result<void, ports::UpdateInstallError> start_install() override
    {
        std::lock_guard lock(mutex_);
        if (ports::under_way(current()))
            return base::unexpected(ports::UpdateUnderWay{});
        ++installs;
        next_ = 0;
        return {};
    }
    ports::UpdateProgress progress() override
    {
        std::lock_guard lock(mutex_);
        auto now = current();
        if (next_ < stages_.size() && !std::holds_alternative<ports::UpdateFailed>(now))
            ++next_;
        return now;
    }
    void clear_failure() override
    {
        std::lock_guard lock(mutex_);
        ++cleared;
        if (std::holds_alternative<ports::UpdateFailed>(current()))
            next_ = stages_.size() + 1;
    }
    bool cancel_download() override { return false; }

    std::atomic<int> installs{0};
    std::atomic<int> cleared{0};

private:
    ports::UpdateProgress current() const
    {
        if (next_ < stages_.size())
            return stages_[next_];
        if (next_ == stages_.size())
            return stages_.back();
        return ports::UpdateIdle{};
    }

    std::mutex mutex_;
    const std::vector<ports::UpdateProgress> stages_ = {
        ports::UpdateDownloading{3 * 1024 * 1024 + 1, std::nullopt},
        ports::UpdateDownloading{5 * 1024 * 1024, 10 * 1024 * 1024},
        ports::UpdateInstalling{},
        ports::UpdateFailed{},
    };
    // Past the end: idle, before any start and after the failure was cleared.
    std::size_t next_ = 99;
};

TEST(UpdateBrowser, OfferDownloadInstallAndFailure)
{
    auto updates = std::make_shared<StagedUpdates>();
    test::PageServer server{{.setup = test::put_off_setup(), .updates = updates}};
    state::set_locale(server.state(), "en");
    test::run_browser_script("update.mjs", server.bridge().boot_url, "en", "update");
    EXPECT_EQ(updates->installs.load(), 1);
    EXPECT_EQ(updates->cleared.load(), 1);
}

} // namespace
