/*
 * Checks an arena's recorded solutions and appends what is wrong to the findings. The entry point
 * settles once which rules revision to compare with, then runs the check of a single solution on
 * each, with an id map that must already be filled. A problem does not stop the later tests, so
 * one solution can give several texts. Weapon and fire entries are measured against the
 * recording's own length, kills against the solution's Seconds.
 */
#include "arena-format/validate/solutions.h"

#include "arena-format/net/decimal_text.h"
#include "arena-format/recording/keys.h"
#include "arena-format/revision/revision.h"
#include "arena-format/text/message_number.h"
#include "arena-format/validate/shared_checks.h"
#include "base/white_space.h"

#include <fmt/format.h>

#include <cmath>
#include <string>

namespace {

using namespace arena;

constexpr double recording_rate = 32;
constexpr double recording_cap = 120;
constexpr double recording_tolerance = 0.000001;

// True for a NaN time as well: comparisons with NaN are false, and the first one is negated.
bool outside(double t, double end)
{
    return !(t >= 0) || t > end + recording_tolerance;
}

void check_solution(const Solution& solution, const validate::IdMap& ids, validate::Findings& findings,
    const std::optional<std::string>& current_revision)
{
    std::string label = fmt::format("solution {}", solution.id);
    auto problem = [&](std::string_view text) { findings.problem(fmt::format("{}: {}", label, text)); };
    const FramesJson& recording = solution.recording;

    if (!ids.is_existing(solution.spawn, "spawn"))
        problem(fmt::format("unknown spawn '{}'", solution.spawn));
    if (base::is_blank(solution.rules_revision))
        problem("RulesRevision is required");
    // 0 and NaN fail the first test; exactly 120 passes.
    if (!(solution.seconds > 0) || solution.seconds > recording_cap)
        problem(fmt::format("Seconds is 0-{} (recordings are capped)", text::message_number(recording_cap)));
    // The length is tested only at the right rate, because it is worked out with that rate. 3841
    // frames span 3840 intervals, which is 120 s, and pass; 3842 give 120.03125 s. The cast to
    // double comes before the subtraction, so no frames give -1 and not a huge unsigned number.
    if (recording.rate != recording_rate)
        problem(fmt::format("Recording.Rate must be {}", text::message_number(recording_rate)));
    else if ((static_cast<double>(recording.frames.size()) - 1) / recording_rate > recording_cap + recording_tolerance)
        problem(fmt::format("Recording is longer than {} s", text::message_number(recording_cap)));
    if (recording.frames.empty())
        problem("Recording has no frames");
    if (solution.elo && solution.difficulty != DifficultyChoice::Smart)
        problem("Elo is only for a Smart solution");

    double length = recording::recording_length(recording);
    if (auto weapons = recording::weapon_entries(recording)) {
        for (const StrKey& entry : *weapons) {
            if (base::is_blank(entry.v) || outside(entry.t, length))
                problem(fmt::format("Recording.Weapon needs a weapon and T within the recording (0..{} s)",
                    net::decimal_text(length, 3)));
        }
    }
    validate::check_fire_times(recording, label + ": Recording.Fire", findings.problems);

    for (const SolutionKill& kill : solution.kills) {
        if (!ids.is_existing(kill.bot, "bot"))
            problem(fmt::format("kill of unknown bot '{}'", kill.bot));
        if (outside(kill.t, solution.seconds))
            problem(fmt::format("kill T {} is outside 0..Seconds", text::message_number(kill.t)));
    }

    // An empty optional here means that no revision was settled on, and the stale test is left
    // out.
    if (current_revision && solution.rules_revision != *current_revision)
        findings.warning(fmt::format("{}: stale (recorded at rules revision {}, the arena is at {}); re-record it",
            label, solution.rules_revision, *current_revision));
}

} // namespace

void arena::validate::check_solutions(
    const Arena& arena, const IdMap& ids, Findings& findings, std::optional<std::string_view> current_revision)
{
    if (!arena.solutions || arena.solutions->empty())
        return;
    std::optional<std::string> revision;
    // Worked out only when warnings are collected, since the stale warning is its one use, and
    // once for the whole list.
    if (findings.collects_warnings())
        revision = current_revision ? std::string(*current_revision) : revision::document_revision(arena);
    for (const Solution& solution : *arena.solutions)
        check_solution(solution, ids, findings, revision);
}
