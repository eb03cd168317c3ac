#pragma once
// The checks as the views show them: the guide's ticks (by hand in this run, never saved), the Problems list and
// what it was made for (rebuilt whenever the document revision or the map state moved), and what the checks read
// besides the document: the bots' timeline issues, the last in-game path check, the zeduva checked in game ("" for
// all).
#include "tolvo-editor/document/arena_checks.h"
#include "tolvo-editor/document/arena_facts.h"
#include "tolvo-editor/document/lookup.h"
#include "tolvo-editor/document/problem_entry.h"
#include "tolvo-editor/document/remembered_probe.h"
#include "tolvo-editor/document/snapshot.h"

#include <chrono>
#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace editor::arena {
struct VariantProblem;
}

namespace editor::views {

// What the checks of a big arena found on a thread of their own, and the map's answers they kept, given back for the
// next validation.
struct ChecksFound {
    std::vector<validate::ProblemEntry> problems;
    validate::ProblemMarks marks;
    validate::RememberedProbe probe;
};
struct ChecksBehind {
    std::pair<std::uint64_t, std::uint64_t> at; // (revision, map state) they check
    std::shared_ptr<const std::vector<arena::VariantProblem>> compile_problems; // the compiles' problems they read
    std::future<ChecksFound> found;
    std::jthread thread;
};

struct Checks {
    guide::GuideTicks guide_ticks;
    bool problems_open = false;
    std::vector<validate::ProblemEntry> problems;
    validate::ProblemMarks problem_marks;
    std::optional<std::pair<std::uint64_t, std::uint64_t>> validated; // (revision, map state)
    // The compiles' problems the list shown was checked with: a compile that comes back with others after the checks
    // were handed out, with nothing edited since, makes the list stale too.
    std::shared_ptr<const std::vector<arena::VariantProblem>> validated_compile_problems;
    std::optional<std::chrono::steady_clock::time_point> validated_at;
    // The GUI frame that installed the open document (while one was under way), until its first validation: that
    // validation waits for the next frame, so that opening a big arena and checking it do not fall in one long
    // frame.
    std::optional<int> opened_in_frame;
    std::vector<validate::TimelineIssue> timeline_issues;
    std::vector<validate::RealPath> real_paths;
    std::optional<std::string> throw_check;
    // The map's answers to the checks, kept for the next validation (the loaded map's probe behind it); the checks
    // under way behind the frames hold them meanwhile.
    validate::RememberedProbe probe;
    std::optional<ChecksBehind> behind;
    // The history's snapshot as the checks behind the frames last took it, theirs while they run: the next checks
    // bring it up to date where the history's items differ, so that checking an edit of one bot in an arena of
    // thousands takes one item rather than all. `copied` counts the items taken, over the run.
    std::shared_ptr<history::Snapshot> behind_snapshot;
    std::uint64_t behind_items_copied = 0;
};

} // namespace editor::views
