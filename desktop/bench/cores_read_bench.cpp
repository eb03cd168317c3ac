// Demos of real size read through the running launcher on 1, 2, 4 and 8 cores: the launcher's own process (every
// thread it has once the player is signed in, and so every thread they start) held to that many of the machine's
// CPUs, as a machine of that many cores would run it, its library holding 10 matches, the Matches page open. The
// demos land in the game's replays folder, the scan is asked for from the page, and the figure is the time from the
// scan asked to every new match ready in the index on disk (watched on a thread of its own every few milliseconds).
// Meanwhile the page's status answer and the Matches page itself are asked for, each timed in the page, as the
// player's window would ask them. Each count beside the pass on one core: the speed-up and its share of the ideal;
// and the processor time the launcher took over the pass, which tells the work its road adds on more cores from the
// waits a busy machine adds (the readers run below the pages, and yield to whatever else runs on their cores).
// The counts take turns, so that a machine that grows busier or quieter weighs on each alike; the median and the
// best of the passes are told, with the machine's load beside each pass.
//
//     headless.sh desktop_bench_cores_read_bench [demos=32] [MiB=94] [passes=5] [cores, e.g. 1,2,4,8]
//
// With BENCH_BEFORE=<another build's quarro_launcher> each turn runs that launcher beside this build's, one after
// the other, and both are told. With CORES_READ_PERF=<folder> perf records each pass of the launcher there.
//
// With CORES_BENCH_DEMOS=<folder> the demos are written into that folder only where they are missing and kept after
// the run (remove it when done), laid out as the in-process cores bench (core_matches_bench_cores_bench) keeps its
// own, so that both read the same demos; without it they are written under the temporary folder and removed after
// the run. Each pass links them into its own world's replays folder, so that the disk holds them once.
#include "desktop/bench/driven_window.h"

#include "core/matches/bench/cpus.h"
#include "core/matches/bench/made_library.h"
#include "platform/tests/temp_folder.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <sched.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using matches::bench::allowed_cpus;
using matches::bench::load_average;

using namespace desktop::bench;

// Holds every thread of `pid` to the first `count` of `cpus`; the threads they start later inherit it.
void hold_to_cores(pid_t pid, const std::vector<int>& cpus, std::size_t count)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    for (std::size_t i = 0; i < std::min(count, cpus.size()); ++i)
        CPU_SET(cpus[i], &set);
    // Twice: a thread started while the list was walked is held by the second walk.
    for (int walk = 0; walk < 2; ++walk) {
        std::error_code error;
        for (const auto& task : fs::directory_iterator(fs::path("/proc") / std::to_string(pid) / "task", error))
            (void)::sched_setaffinity(static_cast<pid_t>(std::stol(task.path().filename().string())), sizeof set,
                                      &set);
    }
}

struct Answers {
    std::vector<double> status_ms;
    std::vector<double> page_ms;
    double most(const std::vector<double>& ms) const { return ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end()); }
};

struct Pass {
    double seconds = 0;
    double scanned_seconds = 0; // the scan's answer: the folders checked, the reads started
    double resident_mb = 0, most_resident_mb = 0; // the launcher's own, as the scan is asked and at its most
    double anonymous_mb = 0;                      // of it, its own pages (not the files it maps), as it is asked
    double processor_seconds = 0; // the launcher's threads' time on the processors from the scan asked to the end
    std::size_t ready = 0;
    Answers answers;
    std::string load_before, load_after;
};

// The processor time all threads of `pid` have used, in seconds ("utime" and "stime" of /proc/<pid>/stat).
double processor_seconds(pid_t pid)
{
    const std::string stat =
        base::read_file("/proc/" + std::to_string(pid) + "/stat", proc_file_limit).value_or("");
    const auto name_end = stat.rfind(')');
    if (name_end == std::string::npos)
        return 0;
    std::istringstream fields(stat.substr(name_end + 2));
    std::string field;
    unsigned long long user = 0, system = 0;
    // After the name: state (3rd field) ... utime (14th) and stime (15th).
    for (int at = 3; at <= 15 && fields >> field; ++at) {
        if (at == 14)
            user = std::strtoull(field.c_str(), nullptr, 10);
        if (at == 15)
            system = std::strtoull(field.c_str(), nullptr, 10);
    }
    return static_cast<double>(user + system) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// The ready matches of the library's index on disk.
std::size_t ready_in(const fs::path& folder)
{
    std::size_t ready = 0;
    for (const matches::Entry& entry : matches::read_index(folder).matches)
        ready += entry.state == matches::State::ready ? 1 : 0;
    return ready;
}

// One answer asked for in the page and timed there; -1 when it failed (the page was loading again).
double timed_fetch(DrivenWindow& window, const std::string& target)
{
    const std::string script =
        "const url = " + target + ";"
        "const start = performance.now();"
        "return fetch(url, {headers: {accept: arguments[0]}, cache: 'no-store'})"
        ".then((r) => r.text()).then(() => String(performance.now() - start)).catch(() => '-1');";
    const char* accept = target.find("data-status") != std::string::npos ? "application/json" : "text/html";
    base::json::Array args;
    args.push_back(base::json::Value(std::string(accept)));
    auto value = window.session().execute(script, std::move(args));
    const std::string* text = value ? value->get_if<std::string>() : nullptr;
    return text != nullptr ? std::strtod(text->c_str(), nullptr) : -1;
}

// With CORES_READ_PERF=<folder>, perf records the launcher's pass (its call graphs and its threads' switches) into
// "<folder>/cores-<n>.data"; the profiler's id, or 0 without.
pid_t profile(pid_t launcher, std::size_t cores)
{
    const char* folder = std::getenv("CORES_READ_PERF");
    if (folder == nullptr || *folder == '\0')
        return 0;
    const std::string out = (fs::path(folder) / ("cores-" + std::to_string(cores) + ".data")).string();
    const std::string pid = std::to_string(launcher);
    const pid_t child = ::fork();
    if (child == 0) {
        ::execlp("perf", "perf", "record", "-q", "-g", "-e", "cpu-clock", "-e", "sched:sched_switch", "-p",
                 pid.c_str(), "-o", out.c_str(), static_cast<char*>(nullptr));
        std::_Exit(127);
    }
    std::this_thread::sleep_for(500ms); // perf is attached before the scan is asked for
    return child;
}

Pass read_on(const std::vector<fs::path>& demos, const std::vector<int>& cpus, std::size_t cores)
{
    DrivenWindow window;
    const fs::path folder = window.root() / "local" / "app.tolvo.launcher" / "matches";
    if (!matches::save_index(folder, matches::bench::library_of(10, folder, matches::bench::stand_in_player)))
        fail("the library", "its index could not be written");
    window.start_launcher();
    window.sign_in();
    window.open("/dashboard/matches");
    hold_to_cores(window.launcher_pid(), cpus, cores);
    const pid_t profiler = profile(window.launcher_pid(), cores);
    // Landed in the replays folder, settled there a while as the scan asks (the kept files were written an hour
    // ago).
    const fs::path replays = window.install() / "game" / "csgo" / "replays";
    for (std::size_t i = 0; i < demos.size(); ++i)
        fs::create_hard_link(demos[i], replays / ("match730_0035984712039487" + std::to_string(20000 + i) +
                                                  "_0817262518_183.dem"));
    const std::size_t wanted = 10 + demos.size();

    Pass pass;
    pass.load_before = load_average();
    std::atomic<bool> done{false};
    std::atomic<double> done_at{0};
    std::atomic<std::size_t> ready{0};
    const pid_t launcher = window.launcher_pid();
    pass.resident_mb = status_mb(launcher, "VmRSS");
    pass.anonymous_mb = status_mb(launcher, "RssAnon");
    std::atomic<double> most_resident{pass.resident_mb};
    const double processor_before = processor_seconds(launcher);
    const double asked = epoch_ms();
    std::thread watch([&] {
        const auto deadline = std::chrono::steady_clock::now() + 30min;
        while (std::chrono::steady_clock::now() < deadline) {
            const std::size_t now = ready_in(folder);
            if (now >= wanted) {
                done_at = epoch_ms();
                pass.processor_seconds = processor_seconds(launcher) - processor_before;
                ready = now;
                done = true;
                return;
            }
            most_resident = std::max(most_resident.load(), status_mb(launcher, "VmRSS"));
            std::this_thread::sleep_for(5ms);
        }
        done = true;
    });
    window.text("const form = document.querySelector(\"form[action$='/dashboard/matches/scan']\");"
                "return fetch(form.action, {method: 'POST', body: new URLSearchParams(new FormData(form))})"
                ".then((r) => String(r.status));");
    pass.scanned_seconds = (epoch_ms() - asked) / 1000.0;
    const std::string status = "document.querySelector('[data-matches]').getAttribute('data-status')";
    const std::string page = "location.origin + '/dashboard/matches'";
    for (int turn = 0; !done; ++turn) {
        // The status as the page's script asks it; the whole page every fourth turn, as a player's visit would.
        if (double ms = timed_fetch(window, status); ms >= 0)
            pass.answers.status_ms.push_back(ms);
        if (turn % 4 == 3)
            if (double ms = timed_fetch(window, page); ms >= 0)
                pass.answers.page_ms.push_back(ms);
        std::this_thread::sleep_for(50ms);
    }
    watch.join();
    pass.load_after = load_average();
    if (profiler > 0) {
        ::kill(profiler, SIGINT);
        int ended = 0;
        ::waitpid(profiler, &ended, 0);
    }
    if (ready < wanted)
        fail("the batch", "the demos were not all read within 30 minutes");
    pass.seconds = (done_at - asked) / 1000.0;
    pass.most_resident_mb = most_resident;
    pass.ready = ready;
    return pass;
}

std::vector<std::size_t> core_counts(const char* argument)
{
    if (argument == nullptr)
        return {1, 2, 4, 8};
    std::vector<std::size_t> counts;
    for (int size : library_sizes(argument))
        if (size > 0)
            counts.push_back(static_cast<std::size_t>(size));
    return counts;
}

} // namespace

int main(int argc, char** argv)
{
    const std::size_t count = argc > 1 ? std::max(1ul, std::strtoul(argv[1], nullptr, 10)) : 32;
    const std::size_t mebibytes = argc > 2 ? std::max(1ul, std::strtoul(argv[2], nullptr, 10)) : 94;
    const int passes = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;
    const std::vector<std::size_t> counts = core_counts(argc > 4 ? argv[4] : nullptr);
    const std::vector<int> cpus = allowed_cpus();

    const char* kept_folder = std::getenv("CORES_BENCH_DEMOS");
    const bool kept = kept_folder != nullptr && *kept_folder != '\0';
    const fs::path kept_root = kept ? fs::path(kept_folder) / ("mib-" + std::to_string(mebibytes))
                                    : fs::temp_directory_path() / ("cores-read-bench-" + std::to_string(::getpid()));
    if (!kept)
        platform::testing::remove_on_termination(kept_root);
    const fs::path root = kept_root / "replays";
    fs::create_directories(root);
    std::vector<fs::path> demos;
    double total_mb = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const fs::path demo = root / ("demo-" + std::to_string(i) + ".dem");
        std::error_code missing;
        if (!kept || fs::file_size(demo, missing) == 0 || missing) {
            demo_writer::Options shape;
            shape.map = "de_mirage";
            shape.server = "Synthetic server " + std::to_string(i); // each demo its own match
            const auto bytes = demo_writer::long_match(mebibytes, shape);
            // Written beside the folder's demos and moved in whole: a run cut short leaves no part of one to reuse.
            const fs::path writing = kept_root / "writing.dem";
            std::ofstream(writing, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            fs::rename(writing, demo);
        }
        fs::last_write_time(demo, fs::file_time_type::clock::now() - 1h);
        demos.push_back(demo);
        total_mb += static_cast<double>(fs::file_size(demo)) / 1e6;
    }
    std::printf("%zu demos, %.1f MB each, %.0f MB in all; %zu CPUs for the launcher to be held to\n", count,
                total_mb / static_cast<double>(count), total_mb, cpus.size());
    std::fflush(stdout);

    // With BENCH_BEFORE=<launcher> each turn runs that build's launcher beside this one's (BENCH_LAUNCHER's, when
    // given), one after the other on the same load.
    struct Build {
        std::string name;
        std::string program;
        std::vector<std::vector<Pass>> seen;
    };
    std::vector<Build> builds{{"this build", launcher_program().string(), {}}};
    if (const char* before = std::getenv("BENCH_BEFORE"); before != nullptr && *before != '\0')
        builds.insert(builds.begin(), Build{"before", before, {}});
    for (Build& build : builds)
        build.seen.resize(counts.size());
    for (int run = 0; run < passes; ++run)
        for (std::size_t c = 0; c < counts.size(); ++c)
            for (Build& build : builds) {
                if (counts[c] > cpus.size())
                    continue;
                ::setenv("BENCH_LAUNCHER", build.program.c_str(), 1);
                Pass pass = read_on(demos, cpus, counts[c]);
                std::printf("  pass %d, %s, on %zu core(s): %.2f s, %.2f s of processor time (the scan answered in %.2f s; "
                            "the launcher %.0f MB, "
                            "%.0f MB its own, %.0f MB at most); status %.1f ms median, %.1f most; page %.1f ms median, %.1f most "
                            "(%s before, %s after)\n",
                            run + 1, build.name.c_str(), counts[c], pass.seconds, pass.processor_seconds,
                            pass.scanned_seconds,
                            pass.resident_mb, pass.anonymous_mb, pass.most_resident_mb, median(pass.answers.status_ms),
                            pass.answers.most(pass.answers.status_ms), median(pass.answers.page_ms),
                            pass.answers.most(pass.answers.page_ms), pass.load_before.c_str(),
                            pass.load_after.c_str());
                std::fflush(stdout);
                build.seen[c].push_back(std::move(pass));
            }

    auto seconds_of = [](const std::vector<Pass>& passes) {
        std::vector<double> seconds;
        for (const Pass& pass : passes)
            seconds.push_back(pass.seconds);
        return seconds;
    };
    for (const Build& build : builds) {
        const auto& seen = build.seen;
        const std::vector<double> ones = seconds_of(seen[0]);
        const double one_median = median(ones);
        const double one_best = ones.empty() ? 0 : *std::min_element(ones.begin(), ones.end());
        std::printf("\n%s (%s)\n%-6s %9s %9s %16s %16s %9s %14s %14s\n", build.name.c_str(), build.program.c_str(),
                    "cores", "median s", "best s", "speed-up median", "speed-up best", "cpu s", "status ms", "page ms");
        for (std::size_t c = 0; c < counts.size(); ++c) {
            if (seen[c].empty())
                continue;
            const std::vector<double> seconds = seconds_of(seen[c]);
            const double middle = median(seconds);
            const double best = *std::min_element(seconds.begin(), seconds.end());
            std::vector<double> status, pages, processor;
            for (const Pass& pass : seen[c]) {
                processor.push_back(pass.processor_seconds);
                status.insert(status.end(), pass.answers.status_ms.begin(), pass.answers.status_ms.end());
                pages.insert(pages.end(), pass.answers.page_ms.begin(), pass.answers.page_ms.end());
            }
            const auto share = [&](double one, double time) {
                char text[32];
                std::snprintf(text, sizeof text, "%.2f (%.2f)", one / time,
                              one / time / static_cast<double>(counts[c]));
                return std::string(text);
            };
            Answers all{status, pages};
            std::printf("%-6zu %9.2f %9.2f %16s %16s %9.2f %6.1f/%-7.1f %6.1f/%-7.1f\n", counts[c], middle, best,
                        share(one_median, middle).c_str(), share(one_best, best).c_str(), median(processor),
                        median(status),
                        all.most(status), median(pages), all.most(pages));
        }
    }
    std::printf("\nthe time from the scan asked to every new match ready in the index on disk, the launcher held to "
                "that many cores; the speed-up against the pass on one core (its share of the ideal in brackets); "
                "the launcher's processor time over the pass (median); the answers (median/most) asked from the open Matches "
                "page meanwhile; %s at the end\n",
                load_average().c_str());
    if (!kept)
        fs::remove_all(kept_root);
    return 0;
}
