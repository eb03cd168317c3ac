#include "tolvo-editor/app/validation.h"

#include "tolvo-editor/app/app.h"
#include "tolvo-editor/document/derived_rebuild.h"
#include "tolvo-editor/document/snapshot.h"
#include "tolvo-editor/views/botview/bot_view.h"
#include "tolvo-editor/services/play/solutions.h"
#include "tolvo-editor/views/world/world_checks.h"
#include "arena-format/validate/reach.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <span>


namespace editor::validate {

namespace {

// What the checks read besides the arena, taken on the frame's thread.
struct CheckInputs {
    std::vector<TimelineIssue> timeline_issues;
    std::vector<RealPath> real_paths;
    // A variant that doesn't compile keeps its old Motion; the failure is the variant's bot's problem. None before
    // the motions are derived. Shared with the frame's thread, which keeps it for the next checks while no entry moved.
    std::shared_ptr<const std::vector<arena::VariantProblem>> compile_problems;
    // The loaded map's probe while it has collision data; held here so that a map unloaded meanwhile stays whole
    // for checks under way.
    std::shared_ptr<const MapProbe> map;
    std::uint64_t map_state = 0;
};

CheckInputs inputs_of(app::App& app)
{
    CheckInputs in{app.checks.timeline_issues, app.checks.real_paths, nullptr, nullptr, app.loaded_map.map_state};
    if (app.run_preview.derived_motions)
        in.compile_problems = arena::compile_problems(botview::compiled_motions(app.bot_view));
    if (app.loaded_map.map_state != 0)
        in.map = app.loaded_map.map_probe;
    return in;
}

Problems checks_of(const base::json::Value& arena, const CheckInputs& in, RememberedProbe& probe)
{
    // Past the bots an arena holds nothing of them is walked: the count is the one problem, whatever else is wrong.
    if (std::optional<std::string> over = ::arena::validate::over_bot_limit(arena))
        return {problem_entry(ProblemSeverity::Error, "reach", std::nullopt, std::move(*over) + ".")};
    const ArenaFacts facts = read_facts(arena, in.timeline_issues, in.real_paths);
    OuterFamilies outer;
    outer.after_arena_checks = [&](Problems& problems) {
        if (in.compile_problems)
            for (const auto& failed : *in.compile_problems)
                problems.push_back(problem_entry(failed.problem.level, failed.problem.source, failed.bot,
                                                 failed.problem.text));
    };
    outer.world = [](const base::json::Value& arena, Problems& problems) {
        world::check_world(arena, world::entities_of_map(arena).get(), problems);
    };
    outer.solutions = [](const base::json::Value& arena, Problems& problems) {
        solution::check_solutions(arena, problems);
    };
    probe.use(in.map.get(), in.map_state);
    return run_checks(facts, in.map ? &probe : nullptr, outer);
}

// The list shown: what the document holds in a member of a wrong type is not shown at all; those come first.
void show(app::App& app, Problems problems, ProblemMarks marks)
{
    Problems wrong;
    for (const arena::WrongType& member : app.document.wrong_types)
        wrong.push_back(problem_entry(ProblemSeverity::Error, "wrong_type", std::nullopt, member.text() + "."));
    problems.insert(problems.begin(), std::make_move_iterator(wrong.begin()), std::make_move_iterator(wrong.end()));
    app.checks.problem_marks = std::move(marks);
    app.checks.problems = std::move(problems);
    app.checks.opened_in_frame.reset();
}

std::pair<std::uint64_t, std::uint64_t> current_of(const app::App& app)
{
    return {app.document.revision, app.loaded_map.map_state};
}

using CompileList = std::shared_ptr<const std::vector<arena::VariantProblem>>;

// Whether the compiles' problems that stand differ from `read`, those the list was checked with. The list of the
// compiles is made again whenever an entry moved, mostly with the same problems: then the new one is taken as read,
// so that it is compared once.
bool compiles_moved(app::App& app, CompileList& read)
{
    const CompileList now =
        app.run_preview.derived_motions ? arena::compile_problems(botview::compiled_motions(app.bot_view)) : nullptr;
    if (now == read)
        return false;
    const auto problems = [](const CompileList& list) {
        return list ? std::span<const arena::VariantProblem>(*list) : std::span<const arena::VariantProblem>();
    };
    const bool same = std::ranges::equal(problems(now), problems(read));
    if (same)
        read = now;
    return !same;
}

// Whether the list shown is that of the document, the map and the compiles as they stand.
bool up_to_date(app::App& app)
{
    return app.checks.validated == current_of(app) && !compiles_moved(app, app.checks.validated_compile_problems);
}

// Takes back what the checks behind the frames found, waiting for them when `wait`; shows it when it still belongs
// to the document and the map as they stand. False while they are still under way.
bool settle_behind(app::App& app, std::chrono::steady_clock::time_point now, bool wait)
{
    views::ChecksBehind& behind = *app.checks.behind;
    if (!wait && behind.found.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return false;
    const auto at = behind.at;
    CompileList compile_problems = std::move(behind.compile_problems);
    views::ChecksFound found = behind.found.get();
    app.checks.behind.reset();
    app.checks.probe = std::move(found.probe);
    if (at == current_of(app)) {
        show(app, std::move(found.problems), std::move(found.marks));
        app.checks.validated = at;
        app.checks.validated_compile_problems = std::move(compile_problems);
        app.checks.validated_at = now;
    }
    return true;
}

// The history's snapshot of the document, when it holds the document as it stands and the document is big enough
// to be checked behind the frames. The bots' motions written as their compiles come back may be missing from it:
// the checks read a variant's inputs, never its compiled motion.
const history::Snapshot* snapshot_to_check(const app::App& app)
{
    const OpenDocument& document = app.document;
    if (!document.history.current || document.revision != document.recorded_revision || document.unrecorded_edit ||
        document.unrecorded_writes)
        return nullptr;
    std::size_t objects = 0;
    for (const history::SnapshotPiece& piece : document.history.current->pieces)
        objects += piece.items.size();
    return objects >= least_objects_checked_behind ? &*document.history.current : nullptr;
}

// The checks' own copy of `snapshot`: the one kept from the last checks with each item that is not the history's
// taken anew, or a new one while another holder still reads the kept one. The history's items are never changed
// after they are made, so the same pointer is the same item.
std::shared_ptr<const history::Snapshot> copy_to_check(views::Checks& checks, const history::Snapshot& snapshot)
{
    auto& kept = checks.behind_snapshot;
    if (!kept || kept.use_count() != 1)
        kept = std::make_shared<history::Snapshot>();
    history::Snapshot& copy = *kept;
    copy.pieces.resize(snapshot.pieces.size());
    for (std::size_t p = 0; p < snapshot.pieces.size(); ++p) {
        const history::SnapshotPiece& from = snapshot.pieces[p];
        history::SnapshotPiece& to = copy.pieces[p];
        to.path = from.path;
        to.items.resize(from.items.size());
        for (std::size_t i = 0; i < from.items.size(); ++i)
            if (to.items[i] != from.items[i]) {
                to.items[i] = from.items[i];
                ++checks.behind_items_copied;
            }
    }
    copy.base = snapshot.base;
    copy.bytes = snapshot.bytes;
    copy.edit = snapshot.edit;
    return kept;
}

void check_behind(app::App& app, const history::Snapshot& snapshot)
{
    std::promise<views::ChecksFound> promise;
    views::ChecksBehind& behind = app.checks.behind.emplace();
    behind.at = current_of(app);
    behind.found = promise.get_future();
    CheckInputs in = inputs_of(app);
    behind.compile_problems = in.compile_problems;
    behind.thread = std::jthread([snapshot = copy_to_check(app.checks, snapshot), in = std::move(in), probe = std::move(app.checks.probe), wake = app.wake,
                                  promise = std::move(promise)]() mutable {
        try {
            const base::json::Value arena = history::restore(*snapshot);
            views::ChecksFound found;
            found.problems = checks_of(arena, in, probe);
            found.marks = problem_marks(found.problems);
            found.probe = std::move(probe);
            promise.set_value(std::move(found));
        } catch (...) {
            promise.set_exception(std::current_exception());
        }
        // After the result is there: the frame it wakes finds it.
        if (wake)
            wake();
    });
}

// The drag's quarter-second pace: true when the list may follow the document now.
bool due(const app::App& app, std::chrono::steady_clock::time_point now)
{
    return !app.pointer.busy || !app.checks.validated_at ||
           now - *app.checks.validated_at > std::chrono::milliseconds(250);
}

} // namespace

void run(app::App& app)
{
    const CheckInputs in = inputs_of(app);
    Problems problems = checks_of(app.document.arena, in, app.checks.probe);
    ProblemMarks marks = problem_marks(problems);
    show(app, std::move(problems), std::move(marks));
    app.checks.validated_compile_problems = in.compile_problems;
}

void run_if_stale(app::App& app, std::chrono::steady_clock::time_point now)
{
    if (app.checks.behind)
        settle_behind(app, now, true);
    const std::pair<std::uint64_t, std::uint64_t> current = current_of(app);
    if (up_to_date(app)) {
        app.checks.opened_in_frame.reset();
        return;
    }
    // A drag moves the document every frame; the list follows it four times a second and catches up after it.
    if (!due(app, now))
        return;
    run(app);
    app.checks.validated = current;
    app.checks.validated_at = now;
}

void check_in_frame(app::App& app, std::chrono::steady_clock::time_point now)
{
    if (app.checks.behind && !settle_behind(app, now, false))
        return;
    // Whatever the checks behind cannot take (nothing stale, a drag's pace, a small or unrecorded document) is the
    // pass on this thread.
    const bool stale_and_due = !up_to_date(app) && due(app, now);
    const history::Snapshot* snapshot = stale_and_due ? snapshot_to_check(app) : nullptr;
    if (snapshot) {
        check_behind(app, *snapshot);
        return;
    }
    // The frame checks on its own (a small document, an edit not yet recorded): the kept copy would only hold a
    // document that is gone.
    if (stale_and_due)
        app.checks.behind_snapshot.reset();
    run_if_stale(app, now);
}

void take_checks_done(app::App& app, std::chrono::steady_clock::time_point now)
{
    if (app.checks.behind)
        settle_behind(app, now, false);
}

bool checking_behind(const app::App& app)
{
    return app.checks.behind.has_value();
}

} // namespace editor::validate
