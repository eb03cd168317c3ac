// crashing_program RECORD PLAN: a program watched as the launcher is. Each start appends one line to RECORD
// ("start N restarts=R pid=P session=own|shared watcher=W"), starts its watcher and then does the PLAN's N-th
// step (a comma-separated list; the last step stands for every later start): "exit" ends with 0, "exit3" with 3,
// "wait" waits for a signal, "stand-down-SIGABRT" has the watcher stand down and then aborts, "kill-watcher-SIGABRT"
// kills its watcher (SIGKILL), waits until another watches and then aborts, "overflow" overflows the main thread's
// stack, and "SIGABRT", "SIGTRAP", "SIGSEGV", "SIGBUS", "SIGILL" or "SIGFPE" crashes with it (SIGABRT by abort()).
// What the program's side says of its watcher goes to RECORD as "said watcher: ..." up to its process ids. Started
// as the watcher it watches with a limit of 2 restarts in 10 minutes and appends what it says to RECORD ("said
// restart: ..." or "said refused: ..."), and "said left" when the program it watched left it the rest.
#include "platform/crash_watch.h"

#include "base/file.h"

#include <algorithm>
#include <filesystem>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::string_view restarts_variable = "CRASHING_PROGRAM_RESTARTS";

void append(const std::string& record, const std::string& line)
{
    std::ofstream out(record, std::ios::app);
    out << line << '\n';
}

// A record holds a line per start and per word of the watcher: a few hundred bytes in any test.
constexpr std::uintmax_t record_limit = 64 * 1024;

// The starts the record holds so far: none before the first start made it.
base::Result<std::size_t, base::IoError> starts_in(const std::string& record)
{
    std::error_code ec;
    if (!std::filesystem::exists(record, ec))
        return std::size_t{0};
    const std::string text = TRY(base::read_file(record, record_limit));
    std::size_t starts = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        starts += std::string_view(text).substr(at, end - at).starts_with("start ");
        at = end + 1;
    }
    return starts;
}

// Deeper than any stack: the recursion below ends only by overflowing it.
volatile int deepest = 1 << 30;

// Each call keeps a block of its own on the stack and uses it after the next call, so that the calls neither fold
// into a loop nor end before the stack does.
int overflow(int depth)
{
    volatile char block[1024];
    block[0] = static_cast<char>(depth);
    if (depth == deepest)
        return block[0];
    return overflow(depth + 1) + block[0];
}

std::string step_of(const std::string& plan, std::size_t index)
{
    std::vector<std::string> steps;
    std::stringstream parts(plan);
    for (std::string step; std::getline(parts, step, ',');)
        steps.push_back(step);
    if (steps.empty())
        return "exit";
    return steps[std::min(index, steps.size() - 1)];
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv, argv + argc);
    if (args.size() > 1 && args[1] == platform::crash_watch::watcher_switch) {
        const std::string record = args.size() > 4 ? args[4] : std::string();
        int status = platform::crash_watch::watch(
            args, {.limit = {2, std::chrono::minutes(10)},
                   .variable = restarts_variable,
                   .say = [&record](bool refused, const std::string& line) {
                       if (!record.empty())
                           append(record, std::string(refused ? "said refused: " : "said restart: ") + line);
                   },
                   .left = [&record] {
                       if (!record.empty())
                           append(record, "said left");
                   }});
        std::_Exit(status);
    }
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: crashing_program RECORD PLAN\n");
        return 2;
    }
    const std::string& record = args[1];
    auto restarts = platform::crash_watch::take_restarts(restarts_variable);
    const char* leaked = std::getenv(std::string(restarts_variable).c_str());
    auto starts = starts_in(record);
    if (!starts) {
        std::fprintf(stderr, "crashing_program: %s\n", starts.error().to_string().c_str());
        return 1;
    }
    const std::size_t index = *starts;
    auto program = platform::crash_watch::own_program();
    if (!program) {
        append(record, "start failed: " + program.error().to_string());
        return 1;
    }
    auto watcher = platform::crash_watch::Watcher::start(
        *program, restarts, args, [&record](bool refused, const std::string& line) {
            append(record, std::string("said watcher: ") + (refused ? "refused " : "") + line.substr(0, line.find(" pid=")));
        });
    if (!watcher) {
        append(record, "start failed: " + watcher.error().to_string());
        return 1;
    }
    append(record, "start " + std::to_string(index) + " restarts=" +
                       (restarts ? platform::crash_watch::to_text(*restarts) : std::string("none")) +
                       (leaked != nullptr ? " leaked" : "") + " pid=" + std::to_string(::getpid()) +
                       " session=" + (::getsid(0) == ::getpid() ? "own" : "shared") +
                       " watcher=" + std::to_string(watcher->pid()));
    const std::string step = step_of(args[2], index);
    const struct {
        const char* name;
        int signal;
    } crashes[] = {
        {"SIGTRAP", SIGTRAP}, {"SIGSEGV", SIGSEGV}, {"SIGBUS", SIGBUS}, {"SIGILL", SIGILL}, {"SIGFPE", SIGFPE}};
    if (step == "SIGABRT")
        std::abort();
    if (step == "overflow")
        return overflow(0);
    if (step == "stand-down-SIGABRT") {
        watcher->stand_down();
        std::abort();
    }
    if (step == "kill-watcher-SIGABRT") {
        const pid_t first = watcher->pid();
        ::kill(first, SIGKILL);
        for (int i = 0; i < 3000 && (watcher->pid() == first || watcher->pid() == 0); ++i)
            ::usleep(10'000);
        std::abort();
    }
    for (const auto& crash : crashes) {
        if (step == crash.name)
            ::raise(crash.signal);
    }
    if (step == "wait") {
        for (;;)
            ::pause();
    }
    return step == "exit3" ? 3 : 0;
}
