// The pick task of the Matches page's "Open demos": it outlives the post that started it, since the dialog waits
// for the player.
#include "core/matches/routes.h"

#include "core/matches/jobs.h"
#include "core/matches/library.h"
#include "core/matches/tasks.h"

#include "core/ports/desktop_services.h"

#include "base/runtime.h"

#include <spdlog/spdlog.h>

#include <atomic>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

namespace asio = boost::asio;

// Lets go of "picking" however the pick ends: a pick that a poisoned lock stops must not leave "Open demos"
// only returning for the rest of the run.
class PickingFlag {
public:
    explicit PickingFlag(std::atomic<bool>& picking) : picking_(picking) {}
    PickingFlag(const PickingFlag&) = delete;
    PickingFlag& operator=(const PickingFlag&) = delete;
    ~PickingFlag() { clear(); }
    void clear() { picking_.store(false); }

private:
    std::atomic<bool>& picking_;
};

asio::awaitable<void> pick_worker(state::AppState state, std::optional<matches::SteamId> player)
{
    PickingFlag picking(state.matches->picking);
    std::vector<std::filesystem::path> chosen;
    try {
        auto dialog = [port = state.demo_dialog] { return port->pick_demo(); };
        chosen = co_await state.runtime->run_blocking(std::move(dialog));
    } catch (const std::exception& error) {
        spdlog::error("matches.pick: the file dialog panicked error={}", error.what());
    }
    // What the library held before: a pick of a demo it has already is said, not passed over in silence.
    std::set<std::string> held;
    if (!chosen.empty()) {
        auto guard = matches::lock_library(*state.matches);
        for (const matches::Entry& entry : guard->index.matches)
            held.insert(entry.id);
    }
    bool refused = false;
    bool full = false;
    std::uint64_t known = 0;
    for (std::filesystem::path& path : chosen) {
        auto taken = co_await matches::take_demo(*state.runtime, state.matches, std::move(path), player);
        if (!taken) {
            spdlog::warn("matches.pick: a picked file was not taken error={}", matches::to_string(taken.error()));
            full = full || std::holds_alternative<matches::AddLibraryFull>(taken.error());
            refused = true;
        } else if (held.contains(*taken)) {
            ++known;
        }
    }
    picking.clear();
    if (full)
        state::set_flash(state, {"flash-error-matches-library-full", false, matches::most_matches});
    else if (refused)
        state::set_flash(state, {"flash-error-matches-not-a-demo", false});
    else if (known > 0)
        state::set_flash(state, {"flash-matches-already-held", false, known});
    co_await matches::read_queued_demos(*state.runtime, state.matches);
}

} // namespace

void routes::matches::start_pick(const state::AppState& state, std::optional<std::uint64_t> player)
{
    state.runtime->spawn("matches.pick", pick_worker(state, player));
}
