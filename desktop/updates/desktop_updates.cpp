#include "desktop/updates/desktop_updates.h"

#include "core/server/shutdown.h"

#pragma GCC diagnostic ignored "-Wmismatched-new-delete" // Asio's coroutine frames under GCC 12

#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <spdlog/spdlog.h>

#include <mutex>

namespace {

using ProgressCell = base::Locked<desktop::updates::DesktopUpdates::Installation>;

void record(ProgressCell& cell, ports::UpdateProgress progress)
{
    cell.lock()->progress = std::move(progress);
}

void fail(desktop::updates::DesktopUpdates::Installation& installation, const platform::shell::UpdateError& error,
          const platform::shell::FoundUpdate& update, ports::UpdateStep step)
{
    spdlog::error("updates.install: update install failed error={}", error.to_string());
    installation.progress = ports::UpdateFailed{};
    installation.failure = ports::UpdateFailure{update.version, step};
}

// After the download: idle when the player stopped it, else failed or installing. Decided under the same holding as
// cancel_download's, so that a stop that was taken never sees the installation go on.
bool leave_download(ProgressCell& cell, const platform::shell::FoundUpdate& update,
                    const base::Result<platform::shell::DownloadedProgram, platform::shell::UpdateError>& program)
{
    auto installation = cell.lock();
    if (installation->cancel.stop_requested()) {
        spdlog::info("updates.install: the download was cancelled; the update is still offered");
        installation->progress = ports::UpdateIdle{};
        return false;
    }
    if (!program) {
        fail(*installation, program.error(), update, ports::UpdateStep::download);
        return false;
    }
    installation->progress = ports::UpdateInstalling{};
    return true;
}

// Owns copies of all it needs, since nobody waits for it.
boost::asio::awaitable<void> install_update(base::Runtime* runtime, std::shared_ptr<platform::shell::Updater> updater,
                                            platform::shell::FoundUpdate update, desktop::updates::InstallHooks hooks,
                                            std::shared_ptr<ProgressCell> progress, std::stop_token cancel)
{
    auto program = co_await runtime->run_blocking([&] {
        std::uint64_t downloaded = 0;
        auto report = [&](std::uint64_t chunk, std::optional<std::uint64_t> total) {
            downloaded += chunk;
            record(*progress, ports::UpdateDownloading{downloaded, total});
        };
        return updater->download(update, report, cancel);
    });
    if (!leave_download(*progress, update, program))
        co_return;
    // The download is checked before anything is stopped, so a bad one leaves the local server and the render
    // helpers running.
    auto verified = co_await runtime->run_blocking([&] { return updater->verify(update, *program); });
    if (!verified) {
        fail(*progress->lock(), verified.error(), update, ports::UpdateStep::signature);
        co_return;
    }
    if (auto state = hooks.registered_state ? hooks.registered_state() : std::nullopt)
        co_await runtime->run_blocking([&] { server::shutdown_all(*state); });
    auto installed = co_await runtime->run_blocking([&] { return updater->install(update, *program); });
    if (!installed) {
        fail(*progress->lock(), installed.error(), update, ports::UpdateStep::start);
        co_return;
    }
    spdlog::info("updates.install: update installed; restarting version={}", update.version);
    if (hooks.exit)
        hooks.exit();
}

boost::asio::awaitable<void> check_task(base::Runtime* runtime, std::shared_ptr<desktop::updates::DesktopUpdates> updates,
                                        std::chrono::milliseconds period)
{
    boost::asio::steady_timer timer(co_await boost::asio::this_coro::executor);
    auto due = std::chrono::steady_clock::now();
    while (true) {
        timer.expires_at(due);
        co_await timer.async_wait(boost::asio::use_awaitable);
        co_await runtime->run_blocking([&] { updates->check_for_update(); });
        // The schedule is fixed from the first check; a late check is followed at once by the one that fell due.
        due += period;
    }
}

} // namespace

std::optional<base::Url> desktop::updates::update_address(const std::optional<std::string>& configured)
{
    if (!configured)
        return std::nullopt;
    auto parsed = base::Url::parse(*configured);
    if (!parsed) {
        spdlog::warn("updates.start: the update address is not a URL; updates are off error={}",
                     parsed.error().to_string());
        return std::nullopt;
    }
    return std::move(*parsed);
}

desktop::updates::DesktopUpdates::DesktopUpdates(std::shared_ptr<platform::shell::Updater> updater,
                                                 std::optional<base::Url> address, base::Runtime& runtime,
                                                 InstallHooks hooks)
    : updater_(std::move(updater)), address_(std::move(address)), runtime_(runtime), hooks_(std::move(hooks)),
      installation_(std::make_shared<ProgressCell>("progress", Installation{}))
{
}

std::optional<std::string> desktop::updates::DesktopUpdates::available_version()
{
    std::shared_lock lock(found_mutex_);
    if (!found_)
        return std::nullopt;
    return found_->version;
}

base::Result<void, ports::UpdateInstallError> desktop::updates::DesktopUpdates::start_install()
{
    if (!address_)
        return base::unexpected(ports::UpdatesOff{});
    std::optional<platform::shell::FoundUpdate> update;
    {
        std::shared_lock lock(found_mutex_);
        update = found_;
    }
    if (!update)
        return base::unexpected(ports::NoUpdateKnown{});
    if (ports::under_way(progress()))
        return base::unexpected(ports::UpdateUnderWay{});
    // A launcher started again while its setup program still works would download the update once more and hand it
    // to a second setup program.
    if (updater_->setup_running())
        return base::unexpected(ports::SetupStillRunning{});
    std::stop_token cancel;
    {
        // The test and the change under one holding, so that two starts at once begin one installation.
        auto installation = installation_->lock();
        if (ports::under_way(installation->progress))
            return base::unexpected(ports::UpdateUnderWay{});
        installation->progress = ports::UpdateDownloading{0, std::nullopt};
        installation->failure.reset();
        installation->cancel = std::stop_source();
        cancel = installation->cancel.get_token();
    }
    runtime_.spawn("updates.install",
                   install_update(&runtime_, updater_, std::move(*update), hooks_, installation_, std::move(cancel)));
    return {};
}

ports::UpdateProgress desktop::updates::DesktopUpdates::progress()
{
    return installation_->lock()->progress;
}

void desktop::updates::DesktopUpdates::clear_failure()
{
    auto installation = installation_->lock();
    if (std::holds_alternative<ports::UpdateFailed>(installation->progress))
        installation->progress = ports::UpdateIdle{};
}

std::optional<ports::UpdateFailure> desktop::updates::DesktopUpdates::last_failure()
{
    return installation_->lock()->failure;
}

bool desktop::updates::DesktopUpdates::cancel_download()
{
    auto installation = installation_->lock();
    if (!std::holds_alternative<ports::UpdateDownloading>(installation->progress))
        return false;
    // The task sees the stop when the download returns, which the stop ends at once.
    installation->cancel.request_stop();
    return true;
}

void desktop::updates::DesktopUpdates::check_for_update()
{
    if (!address_)
        return;
    auto answer = updater_->check(*address_);
    if (!answer) {
        spdlog::warn("updates.check: update check failed error={}", answer.error().to_string());
        return;
    }
    if (*answer)
        spdlog::info("updates.check: update available version={}", (*answer)->version);
    std::unique_lock lock(found_mutex_);
    found_ = std::move(*answer);
}

void desktop::updates::start_checks(base::Runtime& runtime, std::shared_ptr<DesktopUpdates> updates,
                                    std::chrono::milliseconds period)
{
    runtime.spawn("updates.check", check_task(&runtime, std::move(updates), period));
}
