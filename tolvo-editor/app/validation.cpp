#include "tolvo-editor/app/validation.h"

#include "tolvo-editor/app/app.h"
#include "tolvo-editor/document/derived_rebuild.h"
#include "tolvo-editor/services/play/solutions.h"
#include "tolvo-editor/views/world/world_checks.h"

#include <algorithm>

namespace editor::validate {

void run(app::App& app)
{
    const ArenaFacts facts = read_facts(app.document.arena, app.checks.timeline_issues, app.checks.real_paths);
    Problems problems = run_checks(facts, app.loaded_map.map_state != 0 ? app.loaded_map.map_probe.get() : nullptr);
    // A variant that doesn't compile keeps its old Motion; the failure is the variant's bot's problem.
    if (app.run_preview.derived_motions)
        for (const auto& failed : arena::compile_problems(app.run_preview.derived_motions->cache))
            problems.push_back(problem_entry(failed.problem.level, failed.problem.source, failed.bot,
                                             failed.problem.text));
    // The world parts' problems join the arena's in their order of severity.
    world::check_world(app.document.arena, world::entities_of_map(app.document.arena).get(), problems);
    std::stable_sort(problems.begin(), problems.end(),
                     [](const ProblemEntry& a, const ProblemEntry& b) { return a.level > b.level; });
    solution::check_solutions(app.document.arena, problems);
    app.checks.problem_marks = problem_marks(problems);
    app.checks.problems = std::move(problems);
}

void run_if_stale(app::App& app, std::chrono::steady_clock::time_point now)
{
    const std::pair<std::uint64_t, std::uint64_t> current { app.document.revision, app.loaded_map.map_state };
    if (app.checks.validated == current)
        return;
    // A drag moves the document every frame; the list follows it four times a second and catches up after it.
    if (app.pointer.busy && app.checks.validated_at && now - *app.checks.validated_at <= std::chrono::milliseconds(250))
        return;
    run(app);
    app.checks.validated = current;
    app.checks.validated_at = now;
}

} // namespace editor::validate
