// A replays folder of demos of real size read through the launcher's own road (the folder scanned, then the reading
// pass with the launcher's reader, its match files and index writes) on 1, 2, 4 and 8 cores (the whole process held
// to that many of the machine's CPUs, with as many reads at once), each beside the pass on one core (the speed-up,
// and its share of the ideal one); and with 1, 2, 4 and 8 reads at once on every core the machine has, beside the
// pass with one (where a single read's match file is already written by several threads); beside it the independent parser of the demo
// reader's tests (tests/oracle, when scripts/setup installed it) run as 8 processes over the same folder. For each
// pass: the peak resident size of the process, and the Matches page's server part (the library's entries joined,
// the view built and the page rendered, as a visit does) timed on a thread of the normal priority while the reads
// run. The machine's load average is printed beside every figure; the demo writer's demos are written under the
// temporary folder for the run and removed after it.
//
//     core_matches_bench_cores_bench [demos=32] [MiB=94] [passes=1]
//
// With CORES_BENCH_DEMOS=<folder> the demos are written into that folder (a folder of its own for each size) only
// where they are missing, and the folder is kept after the run, so that runs one after another skip the writing
// (remove it when done).
#include "core/matches/bench/launcher_reader.h"
#include "core/matches/bench/cpus.h"
#include "core/matches/bench/english.h"
#include "base/file.h"
#include "core/matches/jobs.h"
#include "core/matches/join.h"
#include "core/matches/joined_rows.h"
#include "core/matches/library.h"
#include "core/matches/list_page.h"
#include "core/matches/list_view.h"
#include "core/matches/reading_crew.h"
#include "core/matches/templates/list.h"
#include "core/matches/tests/library_views.h"

#include "core/page/language_context.h"
#include "core/page/page_frame.h"

#include "html/render.h"
#include "i18n/resources.h"
#include "i18n/texts.h"
#include "tools/demo_writer/shapes.h"

#include "platform/free_memory.h"

#include "base/runtime.h"
#include "base/usable_cores.h"
#include "platform/tests/temp_folder.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/use_future.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <sched.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using matches::bench::allowed_cpus;
using matches::bench::load_average;

constexpr matches::SteamId owner = 76561198000000001ULL;

double seconds_since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct PageTimes {
    std::vector<double> ms;
    double median() const
    {
        if (ms.empty())
            return 0;
        auto sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        return sorted[sorted.size() / 2];
    }
    double most() const { return ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end()); }
};

// The Matches page's server part from the library as it is now.
class MatchesPage {
public:
    MatchesPage() : registry_(matches::bench::english_registry()) {}
    std::size_t render(matches::Library& library)
    {
        auto frame = web::page::page_frame(web::page::language_context(registry_, "en"), std::nullopt, "Player",
                                           "/dashboard/matches", "1.4.0", std::nullopt);
        matches::DownloadsView downloads;
        auto status = matches::library_status(library);
        matches::RowContext context{frame.language.localizer, {}, status.current, true, downloads};
        matches::ListInputs inputs;
        inputs.rows = matches::join::joined_list(matches::join::join_matches(test::entry_views(library), {}));
        inputs.settings = matches::Settings{};
        inputs.status = status;
        inputs.now = base::Timestamp::now();
        routes::matches::MatchListPage page{frame, {}, "matches", matches::list_view(context, std::move(inputs))};
        return html::render(matches::templates::render_list, page).value().size();
    }

private:
    std::shared_ptr<const i18n::LanguageRegistry> registry_;
};

// Holds every thread of the process, and so the threads they start, to the first `count` of `cpus` (all of them
// when `count` is 0), as a machine of that many cores would run them.
void hold_to_cores(const std::vector<int>& cpus, std::size_t count)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    const std::size_t used = count == 0 ? cpus.size() : std::min(count, cpus.size());
    for (std::size_t i = 0; i < used; ++i)
        CPU_SET(cpus[i], &set);
    std::error_code error;
    for (const auto& task : fs::directory_iterator("/proc/self/task", error))
        (void)::sched_setaffinity(static_cast<pid_t>(std::stol(task.path().filename().string())), sizeof set, &set);
}

struct Pass {
    double seconds = 0;
    double peak_mb = 0;
    PageTimes pages;
    std::string load_before, load_after;
};

// One pass with `readers` at once; held to that many cores when `cores` is given.
Pass read_folder(const fs::path& root, std::size_t readers, std::size_t demos, MatchesPage& page,
                 const std::vector<int>* cores)
{
    fs::remove_all(root / "matches");
    if (cores)
        hold_to_cores(*cores, readers);
    platform::give_back_free_memory();
    std::ofstream("/proc/self/clear_refs") << "5"; // the peak starts again from the size now
    double before = matches::bench::status_mb("VmRSS");
    auto library = matches::open_library(root / "matches", std::make_shared<matches::bench::LauncherReader>(),
                                         std::make_shared<matches::bench::ReplaysFolder>(root / "replays"));
    if (matches::scan_folders(*library, owner) != demos) {
        std::printf("the scan did not enter every demo\n");
        std::exit(1);
    }
    Pass pass;
    pass.load_before = load_average();
    base::Runtime runtime{base::RuntimeOptions{}}; // the launcher's pools
    matches::CrewLimits limits = matches::crew_limits();
    limits.readers = readers;
    std::atomic<bool> reading{true};
    std::thread visits([&] {
        while (reading) {
            auto start = std::chrono::steady_clock::now();
            page.render(*library);
            pass.pages.ms.push_back(seconds_since(start) * 1000);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
    auto start = std::chrono::steady_clock::now();
    boost::asio::co_spawn(runtime.executor(), matches::read_queued_demos_with(runtime, library, limits),
                          boost::asio::use_future)
        .get();
    pass.seconds = seconds_since(start);
    reading = false;
    visits.join();
    pass.load_after = load_average();
    pass.peak_mb = matches::bench::status_mb("VmHWM") - before;
    if (cores)
        hold_to_cores(*cores, 0);
    for (const matches::Entry& e : test::entry_views(*library))
        if (e.state != matches::State::ready) {
            std::printf("a match is not ready: %s\n", e.error.value_or("").c_str());
            std::exit(1);
        }
    return pass;
}

// The independent parser in `processes` processes, the files dealt out in turn; its wall time and the highest peak
// of one of them (none when it is not installed or failed).
std::optional<std::pair<double, double>> independent(const std::vector<fs::path>& files, std::size_t processes)
{
    fs::path oracle = CS2_DEMO_ORACLE_DIR;
    fs::path parser = oracle / "node_modules" / "@laihoe" / "demoparser2";
    if (!fs::exists(parser))
        return std::nullopt;
    // As the demo reader's bench asks it: every tick decoded, the rows of every 64th kept.
    std::string script = "const p = require('" + parser.string() + "'); " +
                         "const ticks = []; for (let t = 0; t < 5000000; t += 64) ticks.push(t); " +
                         "for (const f of process.argv.slice(1)) p.parseTicks(f, ['X','Y','Z','yaw','pitch','health'], ticks);";
    auto start = std::chrono::steady_clock::now();
    std::vector<pid_t> children;
    for (std::size_t k = 0; k < processes; ++k) {
        std::vector<std::string> args{"node", "-e", script};
        for (std::size_t i = k; i < files.size(); i += processes)
            args.push_back(files[i].string());
        pid_t child = ::fork();
        if (child == 0) {
            std::vector<char*> argv;
            for (auto& a : args)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execvp(argv[0], argv.data());
            std::_Exit(127);
        }
        children.push_back(child);
    }
    bool ok = true;
    long peak_kib = 0;
    for (pid_t child : children) {
        int status = 0;
        struct rusage usage {};
        ::wait4(child, &status, 0, &usage);
        ok = ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        peak_kib = std::max(peak_kib, usage.ru_maxrss);
    }
    if (!ok)
        return std::nullopt;
    return std::make_pair(seconds_since(start), static_cast<double>(peak_kib) / 1024.0);
}

} // namespace

int main(int argc, char** argv)
{
    platform::keep_few_allocator_arenas(matches::readers_at_once()); // as the launcher's main does
    if (const char* arenas = std::getenv("CORES_BENCH_ARENAS")) // to see what the allocator's arenas cost
        ::mallopt(M_ARENA_MAX, std::atoi(arenas));
    const std::size_t demos = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 32;
    const std::size_t mebibytes = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 94;
    const int passes = argc > 3 ? std::max(1, std::atoi(argv[3])) : 1;
    const char* kept_folder = std::getenv("CORES_BENCH_DEMOS");
    const bool kept = kept_folder && *kept_folder;
    // A kept folder holds the demos of one size in a folder of its own.
    fs::path root = kept ? fs::path(kept_folder) / ("mib-" + std::to_string(mebibytes))
                         : fs::temp_directory_path() / ("cores-bench-" + std::to_string(::getpid()));
    if (!kept)
        platform::testing::remove_on_termination(root);
    fs::create_directories(root / "replays");
    std::vector<fs::path> files;
    double total_mb = 0;
    for (std::size_t i = 0; i < demos; ++i) {
        fs::path demo = root / "replays" / ("demo-" + std::to_string(i) + ".dem");
        std::error_code missing;
        if (kept && fs::file_size(demo, missing) > 0 && !missing) { // written by an earlier run
            files.push_back(demo);
            total_mb += static_cast<double>(fs::file_size(demo)) / 1e6;
            continue;
        }
        demo_writer::Options options;
        options.map = "de_mirage";
        options.server = "Synthetic server " + std::to_string(i); // a fingerprint of its own
        auto bytes = demo_writer::long_match(mebibytes, options);
        files.push_back(demo);
        // Written beside the folder and moved in whole, so that a run cut short leaves no part of a demo to reuse.
        const fs::path writing = root / "writing.dem";
        std::ofstream(writing, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Written an hour ago, as a folder of older demos is: the scan takes it at its first look.
        fs::last_write_time(writing, fs::file_time_type::clock::now() - std::chrono::hours(1));
        fs::rename(writing, demo);
        total_mb += static_cast<double>(bytes.size()) / 1e6;
    }
    std::printf("%zu demos, %.1f MB each, %.0f MB in all; %zu usable cores; a read planned at %.0f MiB\n", demos,
                total_mb / static_cast<double>(demos), total_mb, base::usable_cores(),
                static_cast<double>(matches::planned_peak(files[0])) / 1048576.0);

    MatchesPage page;
    const std::vector<int> cpus = allowed_cpus();
    std::vector<std::size_t> counts{1, 2, 4, 8};
    // CORES_BENCH_ONLY=<n> reads with n at once alone, for a profiler's look at that pass: no speed-up is told.
    if (const char* only = std::getenv("CORES_BENCH_ONLY"); only && std::atoi(only) > 0)
        counts = {static_cast<std::size_t>(std::atoi(only))};
    // Two ways: the process held to as many cores as reads (a machine of that many cores), and every core usable.
    struct Way {
        const char* name;
        bool held;
        std::vector<Pass> best;
    };
    std::vector<Way> ways{{"on %zu core(s)", true, {}}, {"%zu at once on every core", false, {}}};
    for (auto& way : ways)
        way.best.resize(counts.size());
    const auto name_of = [](const Way& way, std::size_t count) {
        char text[64];
        std::snprintf(text, sizeof text, way.name, count);
        return std::string(text);
    };
    // The counts and ways take turns, so that a machine that grows busier or quieter weighs on each alike; the
    // fastest pass of each counts.
    for (int run = 0; run < passes; ++run)
        for (auto& way : ways)
            for (std::size_t c = 0; c < counts.size(); ++c) {
                if (way.held && counts[c] > cpus.size())
                    continue;
                Pass pass = read_folder(root, counts[c], demos, page, way.held ? &cpus : nullptr);
                std::printf("  pass %d, %s: %.2f s (%s before, %s after)\n", run + 1, name_of(way, counts[c]).c_str(),
                            pass.seconds, pass.load_before.c_str(), pass.load_after.c_str());
                std::fflush(stdout);
                if (way.best[c].seconds == 0 || pass.seconds < way.best[c].seconds)
                    way.best[c] = pass;
            }
    if (counts.size() == 1) {
        for (const auto& way : ways)
            std::printf("%s: %.2f s, peak +%.0f MB\n", name_of(way, counts[0]).c_str(), way.best[0].seconds,
                        way.best[0].peak_mb);
        if (!kept)
            fs::remove_all(root);
        return 0;
    }
    for (const auto& way : ways) {
        const double one = way.best[0].seconds;
        for (std::size_t c = 0; c < counts.size(); ++c) {
            const Pass& p = way.best[c];
            if (p.seconds == 0)
                continue;
            double speed_up = one / p.seconds;
            std::printf("%s: %.2f s, %.0f MB/s, speed-up %.2f (%.2f of the ideal), peak +%.0f MB, page %.1f ms "
                        "median, %.1f ms at most (%zu visits); %s before, %s after\n",
                        name_of(way, counts[c]).c_str(), p.seconds, total_mb / p.seconds, speed_up,
                        speed_up / static_cast<double>(counts[c]), p.peak_mb, p.pages.median(), p.pages.most(),
                        p.pages.ms.size(), p.load_before.c_str(), p.load_after.c_str());
        }
    }
    std::string load = load_average();
    if (auto theirs = independent(files, 8)) {
        std::printf("independent parser, 8 processes (node's starts included): %.2f s, %.0f MB/s, peak %.0f MiB a "
                    "process (%s before, %s after)\n",
                    theirs->first, total_mb / theirs->first, theirs->second, load.c_str(), load_average().c_str());
        for (const auto& way : ways)
            if (way.best.back().seconds > 0)
                std::printf("  the launcher's road %s: %.2f of its time\n", name_of(way, counts.back()).c_str(),
                            way.best.back().seconds / theirs->first);
    } else {
        std::printf("independent parser: not installed or failed (scripts/setup installs it)\n");
    }
    if (kept)
        fs::remove_all(root / "matches");
    else
        fs::remove_all(root);
    return 0;
}
