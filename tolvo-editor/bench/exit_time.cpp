// How long the editor takes to go once it is told to, with nothing to save, in each state that has work running
// when the player closes it, beside the empty editor's exit measured in the same run: the time from the scripted
// `quit:now` step (printed as it is taken) to the editor's process gone. The real program runs on a private virtual
// display with the software GPU driver, on the synthetic map, against the stand-ins of the game server and of a web
// service that never answers, and on a long synthetic demo to import.
// Not a test: run it by hand from a build of the programs (build/run).
//   editor_bench_exit_time [runs per state] [state...]   (5 runs of every state when none is given; the empty
//   editor is always measured)
#include "tolvo-editor/tests/runs/editor_process.h"
#include "tools/demo_writer/shapes.h"
#include "tools/fake_cs2/harness.h"

#include "platform/tests/temp_folder.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// An arena of a few bots on the synthetic map, each with a short walk, so that their models load and the preview
// has something to run.
constexpr const char* bots_arena = R"({"Format":2,"Id":"arena_exit1","Name":"Exit","Map":"mf_synthetic",
  "Player":{"Team":"CT","Spawns":[{"Id":"s1","Pos":{"X":0,"Y":-600,"Z":0},"Yaw":90}]},
  "Bots":[
    {"Id":"b1","Pos":{"X":-200,"Y":0,"Z":0},"Yaw":0,"Variants":[{"Id":"v1","Recipe":{"Kind":"Wide","To":{"X":-100,"Y":0,"Z":0}}}]},
    {"Id":"b2","Pos":{"X":0,"Y":200,"Z":0},"Yaw":0,"Variants":[{"Id":"v1","Recipe":{"Kind":"Wide","To":{"X":100,"Y":200,"Z":0}}}]},
    {"Id":"b3","Pos":{"X":200,"Y":0,"Z":0},"Yaw":180,"Variants":[{"Id":"v1","Recipe":{"Kind":"Hold"}}]}]})";

// A loopback port that takes connections (the system completes them) and never answers: a web service that has
// gone quiet.
class SilentServer {
public:
    SilentServer()
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(fd_, 64) != 0 || ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("the silent server could not listen");
        port_ = ntohs(address.sin_port);
    }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;
    ~SilentServer() { ::close(fd_); }
    std::string origin() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    int fd_ = -1;
    std::uint16_t port_ = 0;
};

// How the editor starts for a state: its environment, its command line and the script that brings it there and
// then quits at once.
struct Start {
    std::vector<platform::EnvChange> env;
    std::vector<std::string> args;
    std::string script;
};

// One state: what it puts in the editor's folder before the start (and keeps alive for the run) and how the editor
// starts.
struct State {
    const char* name;
    const char* what;
    std::function<std::shared_ptr<void>(const fs::path& folder, Start& start)> prepare;
};

// Gone: no longer there, or a zombie its parent has yet to reap.
bool gone(pid_t pid)
{
    const std::string stat = editor::testing::read_all("/proc/" + std::to_string(pid) + "/stat");
    const auto close = stat.rfind(')');
    return close == std::string::npos || close + 2 >= stat.size() || stat[close + 2] == 'Z';
}

// Milliseconds from the `quit:now` line to the editor gone; none when the run failed (said on stderr).
std::optional<double> measure(const State& state, const fs::path& program, const fs::path& headless)
{
    platform::testing::TempFolder folder;
    fs::create_directories(folder.path() / "home");
    Start start;
    const std::shared_ptr<void> held = state.prepare(folder.path(), start);
    start.env.push_back({"TOLVO_EDITOR_SCRIPT", start.script});
    auto child = editor::testing::start_editor(headless, program, folder.path(), start.args, start.env);
    if (!child) {
        std::fprintf(stderr, "%s: the editor did not start: %s\n", state.name, child.error().to_string().c_str());
        return std::nullopt;
    }
    const fs::path err = folder.path() / "stderr.txt";
    const auto limit = Clock::now() + 180s;
    std::optional<pid_t> pid;
    std::optional<Clock::time_point> quit;
    std::optional<double> figure;
    while (Clock::now() < limit) {
        if (!pid)
            pid = editor::testing::editor_pid(child->pid());
        if (pid && !quit && editor::testing::read_all(err).find("script: quit:now\n") != std::string::npos)
            quit = Clock::now();
        if (pid && quit && gone(*pid)) {
            figure = std::chrono::duration<double, std::milli>(Clock::now() - *quit).count();
            break;
        }
        if (auto ended = child->try_wait(); ended && *ended && !quit)
            break;
        std::this_thread::sleep_for(1ms);
    }
    if (!figure)
        std::fprintf(stderr, "%s: no exit measured; the editor said:\n%s\n", state.name, editor::testing::read_all(err).c_str());
    if (auto ended = child->wait_for(30s); !ended || !*ended) {
        // The display's script and the editor below it share the process group the start made.
        ::kill(-child->pid(), SIGKILL);
        (void)child->wait_for(5s);
    }
    return figure;
}

// A long synthetic match of 512 MiB, whose read takes a second or more, written once for every run that imports it.
const fs::path& long_demo()
{
    static const platform::testing::TempFolder folder;
    static const fs::path file = [] {
        const fs::path written = folder.path() / "long.dem";
        const std::vector<std::uint8_t> bytes = demo_writer::long_match(512);
        std::ofstream(written, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return written;
    }();
    return file;
}

std::vector<State> states()
{
    auto synthetic = [](const fs::path& folder) { editor::testing::use_synthetic_map(folder); };
    auto arena_file = [](const fs::path& folder) {
        const fs::path file = folder / "exit.json";
        std::ofstream(file) << bots_arena;
        return file;
    };
    return {
        {"empty", "no map, nothing running",
         [](const fs::path&, Start& start) -> std::shared_ptr<void> {
             start.script = "wait:30;quit:now";
             return nullptr;
         }},
        {"map", "the synthetic map open, nothing running",
         [=](const fs::path& folder, Start& start) -> std::shared_ptr<void> {
             synthetic(folder);
             start.script = "wait:30;quit:now";
             return nullptr;
         }},
        {"load", "the map still loading",
         [=](const fs::path& folder, Start& start) -> std::shared_ptr<void> {
             synthetic(folder);
             start.script = "quit:now";
             return nullptr;
         }},
        {"bots", "an arena of 3 bots just opened, their models loading",
         [=](const fs::path& folder, Start& start) -> std::shared_ptr<void> {
             synthetic(folder);
             start.script = "wait:2;arena:" + arena_file(folder).string() + ";quit:now";
             return nullptr;
         }},
        {"preview", "the run preview playing",
         [=](const fs::path& folder, Start& start) -> std::shared_ptr<void> {
             synthetic(folder);
             start.script = "wait:2;arena:" + arena_file(folder).string() + ";wait:30;preview;pvplay;wait:30;quit:now";
             return nullptr;
         }},
        {"game", "the game server changing its map for a play",
         [=](const fs::path& folder, Start& start) -> std::shared_ptr<void> {
             auto server = std::make_shared<fake_cs2::FakeServer>(
                 fake_cs2::FakeServer::start_or_throw(FAKE_CS2_PROGRAM, R"({"level_change_ms":60000})"));
             const fs::path settings = folder / "home" / "roaming" / "TOLVOEditor" / "settings.json";
             fs::create_directories(settings.parent_path());
             std::ofstream(settings) << R"({"local_host": "127.0.0.1", "local_port": )" << server->port()
                                     << R"(, "local_password": "Secret-Pass_1", "local_driver": "input"})";
             const fs::path arena = folder / "duel.json";
             std::ofstream(arena) << R"({"Format":2,"Id":"arena_duel1","Name":"Duel","Map":"de_mirage",
               "Player":{"Team":"CT","Spawns":[{"Id":"s1","Pos":{"X":0,"Y":0,"Z":0},"Yaw":0}]},
               "Bots":[{"Id":"b1","Pos":{"X":300,"Y":0,"Z":0},"Yaw":180,
                 "Variants":[{"Id":"v1","Recipe":{"Kind":"Hold"},"Motion":{"Steps":[]}}]}]})";
             start.script = "arenafile:" + arena.string() + ";playgame;wait:120;quit:now";
             return server;
         }},
        {"demo", "a long demo being read for an import",
         [](const fs::path&, Start& start) -> std::shared_ptr<void> {
             // The read starts once the editor has settled, and the quit comes one frame into it.
             start.script = "wait:30;demo:" + long_demo().string() + ";quit:now";
             return nullptr;
         }},
        {"requests", "signed in, the account and filters asked of a service that never answers",
         [=](const fs::path& folder, Start& start) -> std::shared_ptr<void> {
             auto server = std::make_shared<SilentServer>();
             const fs::path data = folder / "home" / "local" / "tolvo";
             fs::create_directories(data);
             std::ofstream(data / "session-nightly") << "exit-bench-token\n";
             start.env.push_back({"TOLVO_API_URL", server->origin()});
             start.env.push_back({"TOLVO_SITE_URL", server->origin() + "/"});
             start.script = "wait:30;quit:now";
             return server;
         }},
    };
}

struct Figures {
    double median = 0;
    double most = 0;
};

std::optional<Figures> figures_of(std::vector<double> runs)
{
    if (runs.empty())
        return std::nullopt;
    std::sort(runs.begin(), runs.end());
    return Figures{runs[runs.size() / 2], runs.back()};
}

} // namespace

int main(int argc, char** argv)
{
    platform::testing::remove_on_termination();
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    std::vector<State> table = states();
    if (argc > 2)
        std::erase_if(table, [&](const State& state) {
            return state.name != std::string("empty") && std::find(argv + 2, argv + argc, std::string(state.name)) == argv + argc;
        });
    std::vector<std::optional<Figures>> results;
    for (const State& state : table) {
        std::vector<double> times;
        for (int i = 0; i < runs; ++i)
            if (auto figure = measure(state, EDITOR_PROGRAM, HEADLESS_SCRIPT))
                times.push_back(*figure);
        results.push_back(figures_of(std::move(times)));
    }
    if (!results.front()) {
        std::fprintf(stderr, "the empty editor's exit was not measured\n");
        return 1;
    }
    const Figures anchor = *results.front();
    std::printf("exit from quit to process gone, %d runs a state; ratio to the empty editor's median\n", runs);
    std::printf("%-10s %10s %10s %9s  %s\n", "state", "median ms", "most ms", "x empty", "what runs");
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (!results[i]) {
            std::printf("%-10s %10s %10s %9s  %s\n", table[i].name, "-", "-", "-", table[i].what);
            continue;
        }
        std::printf("%-10s %10.0f %10.0f %9.2f  %s\n", table[i].name, results[i]->median, results[i]->most,
                    results[i]->median / anchor.median, table[i].what);
    }
    return 0;
}
