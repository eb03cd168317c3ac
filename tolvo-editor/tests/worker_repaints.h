#pragma once
// Waiting for the game-server worker in tests without a window: the repaints it asks for with each event are
// counted, and the App's per-frame drain runs at each one until a condition holds or a minute has passed.
#include "tolvo-editor/app/app.h"
#include "tolvo-editor/services/play/game.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

namespace editor::testing {

// Declare it before the App: the App's link joins the worker, which may still ask for a repaint until then.
class WorkerRepaints {
public:
    void attach(app::App& app)
    {
        play::game(app).repaint = std::make_shared<const std::function<void()>>([this] {
            std::lock_guard guard(lock_);
            ++count_;
            woken_.notify_all();
        });
    }

    // Drains the worker's events into the App after each repaint until `done` holds; false when it never did.
    template <typename Done> bool poll_until(app::App& app, Done&& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        for (;;) {
            std::uint64_t seen = 0;
            {
                std::lock_guard guard(lock_);
                seen = count_;
            }
            play::poll_results(app);
            if (done())
                return true;
            std::unique_lock guard(lock_);
            if (!woken_.wait_until(guard, deadline, [&] { return count_ != seen; }))
                return false;
        }
    }

private:
    std::mutex lock_;
    std::condition_variable woken_;
    std::uint64_t count_ = 0;
};

} // namespace editor::testing
