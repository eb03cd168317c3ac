#pragma once
// The showcase: previews of arenas and zeduvas drawn by render helper processes while the game is not running,
// kept in the "showcase" folder of the launcher's data folder. This holds what the showcase is built over (the
// render helper port, the game watch, its folder) and the player's render switch read from "settings.json".
#include "core/showcase/index.h"
#include "core/showcase/registry.h"
#include "core/showcase/work.h"

#include "core/ports/render_helper.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace showcase {

class Showcase : public ports::RenderWork {
public:
    // Reads the render switch from `folder`/"settings.json"; see render_on.
    Showcase(std::shared_ptr<ports::RenderHelper> helper_port, std::shared_ptr<ports::GameWatch> game_watch,
             std::optional<std::filesystem::path> folder);
    Showcase(const Showcase&) = delete;
    Showcase& operator=(const Showcase&) = delete;
    // A worker thread still running holds its own reference, so it is never joined from here; see
    // worker::stop_worker_at_exit.
    ~Showcase() override;

    // worker::stop_worker on this showcase.
    void stop_work() override;

    // The showcase folder; while there is none nothing is read or written and nothing is drawn.
    const std::optional<std::filesystem::path>& folder() const { return folder_; }
    ports::RenderHelper& helper_port() const { return *helper_port_; }
    ports::GameWatch& game_watch() const { return *game_watch_; }
    // The player's switch: on unless the settings file says {"render":false}. A missing, unreadable or malformed
    // file, and a missing member, leave it on.
    bool render_on() const { return render_.load(); }
    void set_render_on(bool on) { render_ = on; }

    // The worker's bookkeeping, behind `work`; `wake` is waited on with that lock held. Lock order: `index` before
    // `work`, never the other way round.
    std::unique_lock<std::mutex> lock_state() { return std::unique_lock(work_mutex_); }
    WorkState& work() { return work_; }
    std::condition_variable& wake() { return wake_; }
    // The cache index of the current build's folder, behind `index`.
    std::unique_lock<std::mutex> lock_index() { return std::unique_lock(index_mutex_); }
    ShowcaseIndex& index() { return index_; }

    // The per-session bookkeeping and the documents held in memory, behind `registry`; never held with `work`.
    std::unique_lock<std::mutex> lock_registry() { return std::unique_lock(registry_mutex_); }
    Registry& registry() { return registry_; }

    // The picture cache's size budget in bytes (2 GiB).
    std::uint64_t budget() const { return budget_.load(); }
    void set_budget(std::uint64_t bytes) { budget_ = bytes; }

    // The label of the CS2 build whose cache folder is current, behind `ask`: held while an answer compares and
    // switches it, so that one switch runs at a time.
    std::unique_lock<std::mutex> lock_ask() { return std::unique_lock(ask_mutex_); }
    std::optional<std::string>& build() { return build_; }

    // The worker thread, started once by the first states answer that finds none.
    std::thread& worker_thread() { return worker_; }

private:
    std::shared_ptr<ports::RenderHelper> helper_port_;
    std::shared_ptr<ports::GameWatch> game_watch_;
    std::optional<std::filesystem::path> folder_;
    std::atomic<bool> render_{true};
    std::atomic<std::uint64_t> budget_{std::uint64_t{2} * 1024 * 1024 * 1024};
    std::mutex work_mutex_;
    std::condition_variable wake_;
    WorkState work_;
    std::mutex index_mutex_;
    ShowcaseIndex index_;
    std::mutex registry_mutex_;
    Registry registry_;
    std::mutex ask_mutex_;
    std::optional<std::string> build_;
    std::thread worker_;
};

// The showcase over the two ports, in `data_folder`/"showcase" (none without a data folder). Does not fail.
std::shared_ptr<Showcase> new_showcase(std::shared_ptr<ports::RenderHelper> helper_port,
                                       std::shared_ptr<ports::GameWatch> game_watch,
                                       const std::optional<std::filesystem::path>& data_folder);

} // namespace showcase
