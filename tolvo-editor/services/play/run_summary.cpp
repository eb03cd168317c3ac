/*
 * Words a finished run as one line: run_summary first settles whether there is a result, then
 * branches on win, failure or any other word, with run_won as the shared test for a win.
 */
#include "tolvo-editor/services/play/run_summary.h"

#include <fmt/format.h>

#include <cstdint>

namespace editor::play {

namespace {

std::string counted(std::uint32_t count, std::string_view word)
{
    return fmt::format("{} {}{}", count, word, count == 1 ? "" : "s");
}

} // namespace

bool run_won(const local_server::RunResult& run) { return run.result == "Win"; }

std::string run_summary(std::string_view arena_name, const local_server::RunResult& run)
{
    const std::string quoted = fmt::format("\u201c{}\u201d", arena_name);
    // This comes first because the failure and other branches below read *run.result. A run
    // without a result gives neither time nor counts.
    if (!run.result)
        return fmt::format("{}: run {} ended", quoted, run.n);
    const std::string kd = counted(run.kills, "kill") + " \u00b7 " + counted(run.deaths, "death");
    if (run_won(run))
        return fmt::format("{} cleared in {:.1f} s \u00b7 {}", quoted, run.seconds, kd);
    if (*run.result == "Fail")
        return fmt::format("{} failed ({}) after {:.1f} s \u00b7 {}", quoted, run.reason.value_or("Fail"), run.seconds,
                           kd);
    return fmt::format("{}: {} after {:.1f} s \u00b7 {}", quoted, *run.result, run.seconds, kd);
}

} // namespace editor::play
