// Reading demos into a Demo, in MB/s of demo bytes and peak resident size, beside the independent parser of the tests
// (tests/oracle, when scripts/setup installed it) reading the same files' player positions, angles and health.
// Two runs: a synthetic long demo (ten players moving every tick, rounds, shots), and the demos the game recorded in
// shared/real-demos beside the project, all of them, read many times over.
// Usage: cs2_demo_bench_read_bench [MiB] [file]: the synthetic demo is written for the run (default 300 MiB of ticks),
// or read from `file` when it exists (marrowfin_demo_writer long <MiB> <file> writes one). With --real alone, only the
// timed reads of the real demos run.
// Each side runs in a process of its own, so that its peak resident size is its own; the two take turns, five runs
// each, and the best of each counts. After the synthetic demo, one more child reads it and converts it into a match
// (replay build_match): the conversion's share of that road. Then both read the synthetic demo five times inside one
// process each, the median and best of those reads beside each other (cs2_demo_bench_read_bench --in-process <file>
// gives only these).
// The real demos are small: what a read of one takes is mostly the demo's own set-up, which a whole process's time
// would bury under the start of node. Each side times every read of every file inside its process; the two take
// turns, four reads of each file a turn, five turns, and for each file the best and the median of its twenty reads
// count, summed over the files, with the first read of each file in a process (before anything of it was seen).
#include "cs2-demo/read.h"

#include "base/file.h"

#include "replay/convert/convert.h"
#include "tools/demo_writer/shapes.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct Measure {
    double seconds = 0;
    long peak_kib = 0;
    bool ok = false;
};

// Read at the file's size in one go: a vector grown while reading would hold its old and new buffers at once, and
// that copy, not the reader, would set the child's peak.
std::vector<std::uint8_t> read_all(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(fs::file_size(file)));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

// The child's side: reads every file `times` times and fails at the first refusal. Each read is given the file's
// path, as the independent parser is: the reader reads the file in step with its walks, the parser maps it.
int read_files(int times, char** files, int count)
{
    for (int t = 0; t < times; ++t)
        for (int i = 0; i < count; ++i) {
            auto demo = cs2_demo::read_file(files[i]);
            if (!demo) {
                std::fprintf(stderr, "read failed: %s\n", cs2_demo::describe_demo_error(demo.error()).c_str());
                return 1;
            }
        }
    return 0;
}

// The child's side of the in-process figure: reads the file `times` times in this one process and writes each read's
// milliseconds on descriptor 3, so that the process's start is no read's. A read's time ends with its Demo in hand;
// letting the Demo go comes after.
int timed_reads(int times, const char* file)
{
    std::string text;
    for (int t = 0; t < times; ++t) {
        auto start = std::chrono::steady_clock::now();
        auto demo = cs2_demo::read_file(file);
        std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        if (!demo) {
            std::fprintf(stderr, "read failed: %s\n", cs2_demo::describe_demo_error(demo.error()).c_str());
            return 1;
        }
        text += std::to_string(took.count()) + " ";
    }
    return ::write(3, text.data(), text.size()) == static_cast<ssize_t>(text.size()) ? 0 : 1;
}

// The child's side of the timed reads: reads every file `times` times in turn and writes each read's seconds, a
// line a file, to descriptor 3.
int time_files(int times, char** files, int count)
{
    std::vector<std::vector<double>> took(static_cast<std::size_t>(count));
    for (int t = 0; t < times; ++t)
        for (int i = 0; i < count; ++i) {
            auto start = std::chrono::steady_clock::now();
            auto demo = cs2_demo::read_file(files[i]);
            std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
            if (!demo) {
                std::fprintf(stderr, "read failed: %s\n", cs2_demo::describe_demo_error(demo.error()).c_str());
                return 1;
            }
            took[static_cast<std::size_t>(i)].push_back(seconds.count());
        }
    std::string text;
    for (const auto& file : took) {
        for (auto seconds : file)
            text += std::to_string(seconds) + " ";
        text += "\n";
    }
    return ::write(3, text.data(), text.size()) == static_cast<ssize_t>(text.size()) ? 0 : 1;
}

// What a child wrote on the pipe at its descriptor 3, with its wall time and peak resident size.
struct Piped {
    Measure measure;
    std::string text;
};

// Runs `argv` as a child process with a pipe at descriptor 3, and reads what it writes there.
Piped run_piped_child(const std::vector<std::string>& argv)
{
    Piped piped;
    int pipe_fds[2];
    if (::pipe(pipe_fds) != 0)
        return piped;
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    auto start = std::chrono::steady_clock::now();
    pid_t child = ::fork();
    if (child == 0) {
        ::dup2(pipe_fds[1], 3);
        ::execvp(args[0], args.data());
        std::_Exit(127);
    }
    ::close(pipe_fds[1]);
    char chunk[256];
    for (ssize_t got; (got = ::read(pipe_fds[0], chunk, sizeof chunk)) > 0;)
        piped.text.append(chunk, static_cast<std::size_t>(got));
    ::close(pipe_fds[0]);
    int status = 0;
    struct rusage usage {};
    if (child < 0 || ::wait4(child, &status, 0, &usage) != child)
        return piped;
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    piped.measure = Measure {took.count(), usage.ru_maxrss, WIFEXITED(status) && WEXITSTATUS(status) == 0};
    return piped;
}

// Runs `argv` as a child process and measures its wall time and peak resident size.
Measure run_child(const std::vector<std::string>& argv)
{
    return run_piped_child(argv).measure;
}

struct Timed {
    std::vector<double> milliseconds;
    long peak_kib = 0;
};

// The read times a timed child wrote, with its peak resident size. Empty when the child failed.
Timed run_timed_child(const std::vector<std::string>& argv)
{
    Timed timed;
    auto piped = run_piped_child(argv);
    if (!piped.measure.ok)
        return timed;
    timed.peak_kib = piped.measure.peak_kib;
    const char* at = piped.text.c_str();
    for (char* end = nullptr;; at = end) {
        double ms = std::strtod(at, &end);
        if (end == at)
            break;
        timed.milliseconds.push_back(ms);
    }
    return timed;
}

std::string load_average()
{
    std::istringstream in(base::read_file("/proc/loadavg", 4096).value_or(""));
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

// Adds the seconds of each file's line in `text` to `took`; false when the lines are not one a file.
bool add_times(const std::string& text, std::vector<std::vector<double>>& took, std::vector<double>& first)
{
    std::size_t file = 0;
    std::size_t at = 0;
    while (at < text.size() && file < took.size()) {
        auto end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        const char* p = text.c_str() + at;
        char* next = nullptr;
        bool first_of_line = true;
        for (double seconds = std::strtod(p, &next); next != p; seconds = std::strtod(p, &next)) {
            if (first_of_line && took[file].empty())
                first[file] = seconds;
            first_of_line = false;
            took[file].push_back(seconds);
            p = next;
            if (p >= text.c_str() + end)
                break;
        }
        at = end + 1;
        ++file;
    }
    return file == took.size();
}

void compare_reads(const std::vector<fs::path>& files, const std::string& self)
{
    constexpr int turns = 5;
    constexpr int reads_a_turn = 4;
    std::printf("real demos, each read %d times by each side (%d turns of %d), in the side's own process:\n",
        turns * reads_a_turn, turns, reads_a_turn);
    fs::path oracle = CS2_DEMO_ORACLE_DIR;
    const bool installed = fs::exists(oracle / "node_modules" / "@laihoe" / "demoparser2");
    std::vector<std::string> ours {self, "--time", std::to_string(reads_a_turn)};
    // It is asked for the rows of every 64th tick, as on the long demo; a file it refuses is timed as -1 and left
    // out of the figures of both sides that compare them.
    std::string script = "process.chdir('" + oracle.string() + "'); "
        + "const p = require('" + (oracle / "node_modules" / "@laihoe" / "demoparser2").string() + "'); "
        + "const ticks = []; for (let t = 0; t < 5000000; t += 64) ticks.push(t); "
        + "const files = process.argv.slice(1); const took = files.map(() => []); "
        + "for (let n = 0; n < " + std::to_string(reads_a_turn) + "; ++n) files.forEach((f, i) => { "
        + "const start = process.hrtime.bigint(); "
        + "try { p.parseTicks(f, ['X','Y','Z','yaw','pitch','health'], ticks); "
        + "took[i].push(Number(process.hrtime.bigint() - start) / 1e9); } catch (e) { took[i].push(-1); } }); "
        + "require('fs').writeFileSync(3, took.map((t) => t.join(' ')).join('\\n') + '\\n');";
    std::vector<std::string> theirs {"node", "-e", script};
    for (const auto& f : files) {
        ours.push_back(f.string());
        theirs.push_back(f.string());
    }
    std::vector<std::vector<double>> our_took(files.size()), their_took(files.size());
    std::vector<double> our_first(files.size()), their_first(files.size());
    long our_peak = 0, their_peak = 0;
    bool theirs_ok = installed;
    const auto load_before = load_average();
    for (int turn = 0; turn < turns; ++turn) {
        auto m = run_piped_child(ours);
        if (!m.measure.ok || !add_times(m.text, our_took, our_first)) {
            std::printf("  reader: failed\n");
            return;
        }
        our_peak = std::max(our_peak, m.measure.peak_kib);
        if (!theirs_ok)
            continue;
        auto t = run_piped_child(theirs);
        theirs_ok = t.measure.ok && add_times(t.text, their_took, their_first);
        their_peak = std::max(their_peak, t.measure.peak_kib);
    }
    const auto load_after = load_average();
    const auto best = [](std::vector<double> v) { return *std::min_element(v.begin(), v.end()); };
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    };
    // The sums of the reader over every file, then of both sides over the files both read.
    double all[3] = {};
    double sums[6] = {};
    std::size_t compared = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const double ours_row[3] = {best(our_took[i]), median(our_took[i]), our_first[i]};
        for (int k = 0; k < 3; ++k)
            all[k] += ours_row[k];
        std::printf("  %s (%.2f MB): reader best %.2f ms, median %.2f ms, first %.2f ms", files[i].filename().c_str(),
            static_cast<double>(fs::file_size(files[i])) / 1e6, 1e3 * ours_row[0], 1e3 * ours_row[1],
            1e3 * ours_row[2]);
        if (theirs_ok && best(their_took[i]) < 0) {
            std::printf("; independent parser: refuses it");
        } else if (theirs_ok) {
            const double theirs_row[3] = {best(their_took[i]), median(their_took[i]), their_first[i]};
            for (int k = 0; k < 3; ++k) {
                sums[k] += ours_row[k];
                sums[3 + k] += theirs_row[k];
            }
            ++compared;
            std::printf("; independent parser best %.2f ms, median %.2f ms, first %.2f ms; ratio of the bests %.1f",
                1e3 * theirs_row[0], 1e3 * theirs_row[1], 1e3 * theirs_row[2], theirs_row[0] / ours_row[0]);
        }
        std::printf("\n");
    }
    std::printf("  summed over all %zu: reader best %.2f ms, median %.2f ms, first %.2f ms (peak %.1f MiB)\n",
        files.size(), 1e3 * all[0], 1e3 * all[1], 1e3 * all[2], static_cast<double>(our_peak) / 1024.0);
    if (!installed)
        std::printf("  independent parser: not installed (scripts/setup installs it)\n");
    else if (!theirs_ok || compared == 0)
        std::printf("  independent parser: failed\n");
    else
        std::printf("  summed over the %zu both read: reader best %.2f ms, median %.2f ms, first %.2f ms; independent "
                    "parser best %.2f ms, median %.2f ms, first %.2f ms (peak %.1f MiB)\n"
                    "  independent parser / reader: best %.2f, median %.2f, first %.2f\n",
            compared, 1e3 * sums[0], 1e3 * sums[1], 1e3 * sums[2], 1e3 * sums[3], 1e3 * sums[4], 1e3 * sums[5],
            static_cast<double>(their_peak) / 1024.0, sums[3] / sums[0], sums[4] / sums[1], sums[5] / sums[2]);
    std::printf("  load (1, 5, 15 min): %s before, %s after\n", load_before.c_str(), load_after.c_str());
}

// The reader's and the independent parser's read of one file, each five times inside one process of its own: the
// median and best of the five, and each process's peak. The two processes take turns twice over, and the figures
// of the turn with the lower sum of medians count, so that a burst of other work on the machine in one turn does not
// set the ratio.
void compare_in_process(const fs::path& file, const std::string& self)
{
    constexpr int reads = 5;
    fs::path oracle = CS2_DEMO_ORACLE_DIR;
    if (!fs::exists(oracle / "node_modules" / "@laihoe" / "demoparser2")) {
        std::printf("  in-process reads: independent parser not installed (scripts/setup installs it)\n");
        return;
    }
    std::string script = "process.chdir('" + oracle.string() + "'); "
        + "const p = require('" + (oracle / "node_modules" / "@laihoe" / "demoparser2").string() + "'); "
        + "const ticks = []; for (let t = 0; t < 5000000; t += 64) ticks.push(t); "
        + "const times = []; for (let n = 0; n < " + std::to_string(reads) + "; ++n) { "
        + "const start = process.hrtime.bigint(); "
        + "p.parseTicks(process.argv[1], ['X','Y','Z','yaw','pitch','health'], ticks); "
        + "times.push(Number(process.hrtime.bigint() - start) / 1e6); } "
        + "require('fs').writeFileSync(3, times.join(' '));";
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    auto best = [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); };
    Timed ours;
    Timed theirs;
    std::string load_before = load_average();
    for (int turn = 0; turn < 2; ++turn) {
        auto o = run_timed_child({self, "--timed", std::to_string(reads), file.string()});
        auto t = run_timed_child({"node", "-e", script, file.string()});
        if (o.milliseconds.size() != reads || t.milliseconds.size() != reads) {
            std::printf("  in-process reads: %s failed\n", o.milliseconds.size() != reads ? "reader" : "independent parser");
            return;
        }
        if (ours.milliseconds.empty()
            || median(o.milliseconds) + median(t.milliseconds) < median(ours.milliseconds) + median(theirs.milliseconds)) {
            ours = o;
            theirs = t;
        }
    }
    std::printf("  in-process reads, five in one process (load %s, then %s):\n", load_before.c_str(),
        load_average().c_str());
    std::printf("    reader: median %.1f ms, best %.1f ms, peak %.1f MiB\n", median(ours.milliseconds),
        best(ours.milliseconds), static_cast<double>(ours.peak_kib) / 1024.0);
    std::printf("    independent parser (positions, angles, health, rows of every 64th tick): median %.1f ms, "
                "best %.1f ms, peak %.1f MiB\n",
        median(theirs.milliseconds), best(theirs.milliseconds), static_cast<double>(theirs.peak_kib) / 1024.0);
    std::printf("    ratio (independent parser / reader, time): median %.2fx, best %.2fx; peak (reader / "
                "independent parser): %.2f\n",
        median(theirs.milliseconds) / median(ours.milliseconds), best(theirs.milliseconds) / best(ours.milliseconds),
        static_cast<double>(ours.peak_kib) / static_cast<double>(theirs.peak_kib));
}

void compare(const char* name, const std::vector<fs::path>& files, int times, const std::string& self)
{
    double megabytes = 0;
    for (const auto& f : files)
        megabytes += static_cast<double>(fs::file_size(f)) / 1e6;
    megabytes *= times;
    std::printf("%s: %zu file(s), %.1f MB read %d time(s)\n", name, files.size(), megabytes / times, times);

    std::vector<std::string> ours {self, "--read", std::to_string(times)};
    for (const auto& f : files)
        ours.push_back(f.string());

    fs::path oracle = CS2_DEMO_ORACLE_DIR;
    bool installed = fs::exists(oracle / "node_modules" / "@laihoe" / "demoparser2");
    // It decodes every tick but is asked for the rows of every 64th only: all rows of a long demo do not fit in the
    // memory of its JavaScript objects. A file it refuses is left out of its figures.
    std::string script = "process.chdir(" + std::string("'") + oracle.string() + "'); "
        + "const p = require('" + (oracle / "node_modules" / "@laihoe" / "demoparser2").string() + "'); "
        + "const ticks = []; for (let t = 0; t < 5000000; t += 64) ticks.push(t); "
        + "let bytes = 0; const fs = require('fs'); "
        + "for (let n = 0; n < " + std::to_string(times) + "; ++n) for (const f of process.argv.slice(1)) { "
        + "try { p.parseTicks(f, ['X','Y','Z','yaw','pitch','health'], ticks); bytes += fs.statSync(f).size; } "
        + "catch (e) {} } fs.writeFileSync(3, String(bytes));";
    // The bytes it read come back on a pipe at descriptor 3.
    std::vector<std::string> theirs {"node", "-e", script};
    for (const auto& f : files)
        theirs.push_back(f.string());
    double their_megabytes = 0;
    auto run_theirs = [&]() {
        auto piped = run_piped_child(theirs);
        auto m = piped.measure;
        m.ok = m.ok && !piped.text.empty();
        if (m.ok)
            their_megabytes = std::strtod(piped.text.c_str(), nullptr) / 1e6;
        return m;
    };

    // The two sides take turns, so that a machine busy with other work for a while slows both alike; the best run
    // of each counts.
    constexpr int runs = 5;
    Measure best;
    Measure best_theirs;
    for (int run = 0; run < runs; ++run) {
        auto m = run_child(ours);
        if (!m.ok) {
            std::printf("  reader: failed\n");
            return;
        }
        if (!best.ok || m.seconds < best.seconds)
            best = m;
        if (!installed)
            continue;
        auto t = run_theirs();
        if (t.ok && (!best_theirs.ok || t.seconds < best_theirs.seconds))
            best_theirs = t;
    }
    std::printf("  reader: %.2f s, %.1f MB/s, peak %.1f MiB\n", best.seconds, megabytes / best.seconds,
        static_cast<double>(best.peak_kib) / 1024.0);
    if (!installed) {
        std::printf("  independent parser: not installed (scripts/setup installs it)\n");
        return;
    }
    if (!best_theirs.ok || their_megabytes <= 0) {
        std::printf("  independent parser: failed\n");
        return;
    }
    double their_rate = their_megabytes / best_theirs.seconds;
    std::printf("  independent parser (positions, angles, health, rows of every 64th tick; %.1f MB of the files it "
                "reads, node's start included): %.2f s, %.1f MB/s, peak %.1f MiB\n",
        their_megabytes, best_theirs.seconds, their_rate, static_cast<double>(best_theirs.peak_kib) / 1024.0);
    std::printf("  ratio (reader / independent parser, MB/s): %.2f; peak: %.2f\n", megabytes / best.seconds / their_rate,
        static_cast<double>(best.peak_kib) / static_cast<double>(best_theirs.peak_kib));
}

// The whole road of one file, reading and then the conversion into a match, and the conversion's share of it.
int convert_file(const char* file)
{
    auto bytes = read_all(file);
    auto start = std::chrono::steady_clock::now();
    auto demo = cs2_demo::read_bytes(std::move(bytes));
    auto read = std::chrono::steady_clock::now();
    if (!demo) {
        std::fprintf(stderr, "read failed: %s\n", cs2_demo::describe_demo_error(demo.error()).c_str());
        return 1;
    }
    std::uint64_t owner = demo->players.empty() ? 0 : demo->players[0].steam_id;
    auto match = replay::convert::build_match(*demo, true, owner, std::nullopt);
    auto built = std::chrono::steady_clock::now();
    if (!match) {
        std::printf("  conversion (build_match): failed\n");
        return 0;
    }
    std::chrono::duration<double> reading = read - start;
    std::chrono::duration<double> converting = built - read;
    std::printf("  conversion (build_match) after the read: read %.2f s, build_match %.2f s, %.1f%% of the road\n",
        reading.count(), converting.count(), 100.0 * converting.count() / (reading.count() + converting.count()));
    return 0;
}

// The demos the game recorded, beside the project: read many times over by each side, with each read's own time.
// `whole` adds the runs of whole processes, as for the synthetic demo.
int real_demos(const std::string& self, bool whole)
{
    std::vector<fs::path> real;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(CS2_DEMO_REAL_DEMOS_DIR, error))
        if (entry.path().extension() == ".dem")
            real.push_back(entry.path());
    std::sort(real.begin(), real.end());
    if (real.empty()) {
        std::printf("real demos: SKIPPED, none in %s\n", CS2_DEMO_REAL_DEMOS_DIR);
        return 0;
    }
    // The ratio compares the same files: those the independent parser reads too.
    if (whole) {
        std::vector<fs::path> both;
        fs::path oracle = CS2_DEMO_ORACLE_DIR;
        for (const auto& f : real) {
            auto probe = "cd '" + oracle.string() + "' && node read_demo.mjs '" + f.string() + "' >/dev/null 2>&1";
            if (std::system(probe.c_str()) == 0)
                both.push_back(f);
        }
        compare("real demos, all", real, 20, self);
        if (!both.empty() && both.size() != real.size())
            compare("real demos that the independent parser reads", both, 20, self);
    }
    std::fflush(stdout);
    compare_reads(real, self);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "--read") == 0)
        return read_files(std::atoi(argv[2]), argv + 3, argc - 3);
    if (argc >= 3 && std::strcmp(argv[1], "--time") == 0)
        return time_files(std::atoi(argv[2]), argv + 3, argc - 3);
    if (argc == 4 && std::strcmp(argv[1], "--timed") == 0)
        return timed_reads(std::atoi(argv[2]), argv[3]);
    if (argc == 3 && std::strcmp(argv[1], "--convert") == 0)
        return convert_file(argv[2]);

    std::string self = fs::canonical("/proc/self/exe").string();
    if (argc == 2 && std::strcmp(argv[1], "--real") == 0)
        return real_demos(self, false);
    if (argc == 3 && std::strcmp(argv[1], "--in-process") == 0) {
        compare_in_process(argv[2], self);
        return 0;
    }
    std::size_t mebibytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 300;
    fs::path synthetic;
    bool written = false;
    if (argc > 2 && fs::exists(argv[2])) {
        synthetic = argv[2];
    } else {
        auto bytes = demo_writer::long_match(mebibytes);
        synthetic = fs::temp_directory_path() / ("cs2_demo_bench_" + std::to_string(::getpid()) + ".dem");
        std::ofstream(synthetic, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        written = true;
    }
    compare("synthetic long demo", {synthetic}, 1, self);
    compare_in_process(synthetic, self);
    std::fflush(stdout);
    run_child({self, "--convert", synthetic.string()});
    if (written)
        fs::remove(synthetic);

    return real_demos(self, true);
}
