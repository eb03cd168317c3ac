// Reading demos into a Demo, in MB/s of demo bytes and peak resident size, beside the independent parser of the tests
// (tests/oracle, when scripts/setup installed it) reading the same files' player positions, angles and health.
// Two runs: a synthetic long demo (ten players moving every tick, rounds, shots), and the demos the game recorded in
// shared/real-demos beside the project, all of them, read many times over.
// Usage: cs2_demo_bench_read_bench [MiB] [file]: the synthetic demo is written for the run (default 300 MiB of ticks),
// or read from `file` when it exists (marrowfin_demo_writer long <MiB> <file> writes one).
// Each side runs in a process of its own, so that its peak resident size is its own; the two take turns, five runs
// each, and the best of each counts. After the synthetic demo, one more child reads it and converts it into a match
// (replay build_match): the conversion's share of that road.
#include "cs2-demo/read.h"

#include "replay/convert/convert.h"
#include "tools/demo_writer/shapes.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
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

// Runs `argv` as a child process and measures its wall time and peak resident size.
Measure run_child(const std::vector<std::string>& argv)
{
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    auto start = std::chrono::steady_clock::now();
    pid_t child = ::fork();
    if (child == 0) {
        ::execvp(args[0], args.data());
        std::_Exit(127);
    }
    Measure m;
    if (child < 0)
        return m;
    int status = 0;
    struct rusage usage {};
    if (::wait4(child, &status, 0, &usage) != child)
        return m;
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    m.seconds = took.count();
    m.peak_kib = usage.ru_maxrss;
    m.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return m;
}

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
        Measure m;
        int pipe_fds[2];
        if (::pipe(pipe_fds) != 0)
            return m;
        std::vector<char*> args;
        for (const auto& a : theirs)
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
        char text[64] = {};
        auto got = ::read(pipe_fds[0], text, sizeof text - 1);
        ::close(pipe_fds[0]);
        int status = 0;
        struct rusage usage {};
        ::wait4(child, &status, 0, &usage);
        std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        m = Measure {took.count(), usage.ru_maxrss, WIFEXITED(status) && WEXITSTATUS(status) == 0 && got > 0};
        if (m.ok)
            their_megabytes = std::strtod(text, nullptr) / 1e6;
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

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "--read") == 0)
        return read_files(std::atoi(argv[2]), argv + 3, argc - 3);
    if (argc == 3 && std::strcmp(argv[1], "--convert") == 0)
        return convert_file(argv[2]);

    std::string self = fs::canonical("/proc/self/exe").string();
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
    std::fflush(stdout);
    run_child({self, "--convert", synthetic.string()});
    if (written)
        fs::remove(synthetic);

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
    return 0;
}
