// A batch of new demos read into libraries of 10, 2,000 and 10,000 matches in the launcher's own window, as a player
// meets it: the library's index is written before the launcher starts, the player signs in and opens the Matches page,
// the new demos land in the game's replays folder, and a scan is asked for while the page stays open (its rows
// swapped in as each demo is ready). The figure is the time from the scan asked to the library's status saying
// nothing is queued or read any more, with every new match ready in the index on disk. The library of 10 matches,
// measured in the same run with the same demos, is the anchor.
//
//     headless.sh desktop_bench_batch_read_bench [demos=100] [sizes, e.g. 10,10000]
#include "desktop/bench/driven_window.h"

#include "core/matches/bench/made_library.h"

#include <cstdio>
#include <map>

namespace {

using namespace desktop::bench;

struct Batch {
    double scan_to_done_ms = 0;
    std::size_t ready = 0;
};

// The ready matches of the library's index on disk.
std::size_t ready_in(const fs::path& folder)
{
    std::size_t ready = 0;
    for (const matches::Entry& entry : matches::read_index(folder).matches)
        ready += entry.state == matches::State::ready ? 1 : 0;
    return ready;
}

// Asks the page's status answer every 100 ms until nothing is queued, read or picked and the index on disk holds
// `wanted` ready matches; the batch from `asked` (epoch ms) to the moment it was first seen so.
Batch wait_until_read(DrivenWindow& window, const fs::path& folder, std::size_t wanted, double asked)
{
    const std::string look = "return fetch(document.querySelector('[data-matches]').getAttribute('data-status'), "
                             "{headers: {accept: 'application/json'}, cache: 'no-store'}).then((r) => r.text())"
                             ".catch(() => '');";
    const auto deadline = std::chrono::steady_clock::now() + 30min;
    while (std::chrono::steady_clock::now() < deadline) {
        // The page loads again when new rows change the list's length: a look while it loads sees nothing and asks
        // again.
        auto value = window.session().execute(look);
        const std::string* text = value ? value->get_if<std::string>() : nullptr;
        const std::string status = text != nullptr ? *text : std::string();
        const bool idle = status.find("\"busy\":false") != std::string::npos &&
                          status.find("\"queued\":0") != std::string::npos &&
                          status.find("\"reading\":null") != std::string::npos;
        if (idle) {
            const double at = epoch_ms();
            if (const std::size_t ready = ready_in(folder); ready >= wanted)
                return Batch{at - asked, ready};
        }
        std::this_thread::sleep_for(100ms);
    }
    fail("the batch", "the demos were not all read within 30 minutes");
}

Batch batch(int count, int demos)
{
    DrivenWindow window;
    // The launcher's match library lives in its per-application folder's "matches".
    const fs::path folder = window.root() / "local" / "app.tolvo.launcher" / "matches";
    if (!matches::save_index(folder, matches::bench::library_of(count, folder, matches::bench::stand_in_player)))
        fail("the library", "its index could not be written");
    window.start_launcher();
    window.sign_in();
    window.open("/dashboard/matches");
    // The demos arrive once the launcher has settled with its library, as a player's new matches do; they have
    // settled on disk a while, as the scan asks.
    const fs::path replays = window.install() / "game" / "csgo" / "replays";
    for (int i = 0; i < demos; ++i) {
        demo_writer::Options shape;
        shape.map = "de_mirage";
        shape.server = "Synthetic server " + std::to_string(i + 1); // each demo its own match
        const auto demo = demo_writer::full_match(1, shape);
        const fs::path file = replays / ("match730_0035984712039487" + std::to_string(10000 + i) + "_0817262518_183.dem");
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(demo.data()), static_cast<std::streamsize>(demo.size()));
        fs::last_write_time(file, fs::file_time_type::clock::now() - 1h);
    }
    const double asked = epoch_ms();
    // The scan's form posted by the page itself, so that the page stays as it is and the figure is the reading's
    // (the reload a click brings is the Matches page's load, which its own benchmark measures).
    window.text("const form = document.querySelector(\"form[action$='/dashboard/matches/scan']\");"
                "return fetch(form.action, {method: 'POST', body: new URLSearchParams(new FormData(form))})"
                ".then((r) => String(r.status));");
    const Batch result = wait_until_read(window, folder, static_cast<std::size_t>(count + demos), asked);
    std::printf("%d matches: %d demos read in %.0f ms\n", count, demos, result.scan_to_done_ms);
    std::fflush(stdout);
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    const int demos = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100;
    const std::vector<int> sizes = library_sizes(argc > 2 ? argv[2] : nullptr);
    std::map<int, Batch> seen;
    for (int count : sizes)
        seen[count] = batch(count, demos);
    const double anchor = seen.contains(10) ? seen[10].scan_to_done_ms : 0;
    std::printf("\n%-8s %8s %12s %10s\n", "matches", "ready", "batch ms", "vs 10");
    for (const auto& [count, found] : seen)
        std::printf("%-8d %8zu %12.0f %10.2f\n", count, found.ready, found.scan_to_done_ms,
                    anchor > 0 ? found.scan_to_done_ms / anchor : 0.0);
    std::printf("\nbatch: the scan asked from the Matches page to the status answer saying nothing is queued or read, "
                "with the %d new matches ready in the index on disk; the page stays open throughout\n",
                demos);
    return 0;
}
