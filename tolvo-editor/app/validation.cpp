#include "tolvo-editor/app/validation.h"

#include "tolvo-editor/app/app.h"
#include "tolvo-editor/document/derived_rebuild.h"
#include "tolvo-editor/views/botview/bot_view.h"
#include "tolvo-editor/services/play/solutions.h"
#include "tolvo-editor/views/world/world_checks.h"

#include <iterator>


namespace editor::validate {

void run(app::App& app)
{
    const ArenaFacts facts = read_facts(app.document.arena, app.checks.timeline_issues, app.checks.real_paths);
    OuterFamilies outer;
    // A variant that doesn't compile keeps its old Motion; the failure is the variant's bot's problem.
    outer.after_arena_checks = [&](Problems& problems) {
        if (app.run_preview.derived_motions)
            for (const auto& failed : arena::compile_problems(botview::compiled_motions(app.bot_view)))
                problems.push_back(problem_entry(failed.problem.level, failed.problem.source, failed.bot,
                                                 failed.problem.text));
    };
    outer.world = [](const base::json::Value& arena, Problems& problems) {
        world::check_world(arena, world::entities_of_map(arena).get(), problems);
    };
    outer.solutions = [](const base::json::Value& arena, Problems& problems) {
        solution::check_solutions(arena, problems);
    };
    const validate::MapProbe* map = app.loaded_map.map_state != 0 ? app.loaded_map.map_probe.get() : nullptr;
    app.checks.probe.use(map, app.loaded_map.map_state);
    Problems problems = run_checks(facts, map ? &app.checks.probe : nullptr, outer);
    // What the document holds in a member of a wrong type is not shown at all; those come first.
    Problems wrong;
    for (const arena::WrongType& member : app.document.wrong_types)
        wrong.push_back(problem_entry(ProblemSeverity::Error, "wrong_type", std::nullopt, member.text() + "."));
    problems.insert(problems.begin(), std::make_move_iterator(wrong.begin()), std::make_move_iterator(wrong.end()));
    app.checks.problem_marks = problem_marks(problems);
    app.checks.problems = std::move(problems);
    app.checks.opened_in_frame.reset();
}

void run_if_stale(app::App& app, std::chrono::steady_clock::time_point now)
{
    const std::pair<std::uint64_t, std::uint64_t> current { app.document.revision, app.loaded_map.map_state };
    if (app.checks.validated == current) {
        app.checks.opened_in_frame.reset();
        return;
    }
    // A drag moves the document every frame; the list follows it four times a second and catches up after it.
    if (app.pointer.busy && app.checks.validated_at && now - *app.checks.validated_at <= std::chrono::milliseconds(250))
        return;
    run(app);
    app.checks.validated = current;
    app.checks.validated_at = now;
}

} // namespace editor::validate
