/*
 * Carries out the action chosen for a listed problem. `apply_fix` visits the action with `Apply`,
 * which has an overload for each kind. Fixes that change the arena find the object again by its
 * id, open a named edit, write the JSON members through it and select the object. The others set a
 * tool, open a dock tab, or leave a request in the App's state, such as the preview time or the
 * bots to pick. The object may have gone since the problem was listed, so lookups are checked
 * before use.
 */
#include "tolvo-editor/app/problem_fixes.h"

#include "tolvo-editor/app/app.h"
#include "tolvo-editor/app/selection_ops.h"
#include "tolvo-editor/views/shared/botview.h"
#include "tolvo-editor/document/arena_edit.h"
#include "tolvo-editor/document/edit.h"
#include "tolvo-editor/document/members.h"
#include "tolvo-editor/document/tools.h"
#include "tolvo-editor/views/dock/dock.h"
#include "tolvo-editor/views/shared/problem_rows.h"
#include "tolvo-editor/views/world/view_state.h"
#include "tolvo-editor/app/wire_ui.h"
#include "arena-format/json/access.h"

#include <spdlog/spdlog.h>

#include <algorithm>

namespace editor::problems {

namespace {

using base::json::Object;
using base::json::Value;
using namespace validate;

// The object's value in its collection of `arena`, for writing; null when the collection or the index is gone.
Value* object_at(Value& arena, const arena::ObjectRef& ref)
{
    // The bomb is refused along with unknown kinds, so callers must be ready for null even when
    // the reference itself was found.
    const KindInfo* info = kind_info(ref.kind);
    if (!info || ref.kind == ObjectKind::Bomb)
        return nullptr;
    base::json::Array* items = arena::array_at_path_mut(arena, info->collection);
    // Points into the array itself, so it must not be kept across a change that adds or removes
    // items.
    return items && ref.index < items->size() ? &(*items)[ref.index] : nullptr;
}

// The problem carries an id, not a position, so the index is looked up in the arena as it is now.
// Empty when the problem names no object or the id is no longer found.
std::optional<arena::ObjectRef> find_problem_object(const app::App& app, const ProblemEntry& problem)
{
    if (!problem.object_id)
        return std::nullopt;
    return arena::find_object(app.document.arena, *problem.object_id);
}

// Shows the variant the problem is about, when it names one of the bot's variants.
void show_problem_variant(app::App& app, const ProblemEntry& problem, const arena::ObjectRef& ref)
{
    // Only bots have variants, and `key_id` is needed to tell which one.
    if (ref.kind != ObjectKind::Bot || !problem.key_id)
        return;
    if (auto variant = arena::find_variant(app.document.arena, ref.index, *problem.key_id))
        botview::show_variant(app.document, app.bot_view, app.timeline, ref.index, *variant);
}

void select_object(app::App& app, const arena::ObjectRef& ref)
{
    select(app.document, ref.index, ref.kind);
    app.view_dirty = true;
}

// The end of a bot variant's swing: the variant the problem names gets a recipe "To" there; one without a recipe
// becomes a wide swing.
void move_variant_end(Edit& edit, const ProblemEntry& problem, const arena::ObjectRef& ref, Value to)
{
    Value* bot = object_at(edit.arena(), ref);
    if (!bot || !problem.key_id)
        return;
    auto variant_index = arena::find_variant(edit.document().arena, ref.index, *problem.key_id);
    auto* variants = arena::array_at_path_mut(*bot, "Variants");
    // Both are needed: the index comes from the id lookup, the array is where the change is
    // written.
    if (!variant_index || !variants)
        return;
    Value& variant = (*variants)[*variant_index];
    // Works on a copy of the recipe so that its other members survive. A missing recipe, or one
    // that isn't an object, is replaced by one holding only the kind "Wide".
    Value recipe = ::arena::json::field(variant, "Recipe") && ::arena::json::field(variant, "Recipe")->is<Object>()
        ? *::arena::json::field(variant, "Recipe")
        : Value(Object({ { "Kind", Value("Wide") } }));
    arena::set_field(recipe, "To", std::move(to));
    // The changed copy goes back into the variant; without this the new "To" would be lost.
    arena::set_field_in_order(variant, "Recipe", std::move(recipe), arena::variant_members());
}

// The visitor for `ProblemAction`. It holds references only, so it must not outlive the
// `apply_fix` call that makes it. `std::visit` compiles only if every alternative has an overload
// that accepts it, so a new kind of action needs one here.
struct Apply {
    app::App& app;
    const ProblemEntry& problem;

    void operator()(const PlaceSpawn&) const
    {
        app::set_tool(app, BasicTool::Spawn);
        app::show_toast(app, "Click the floor where the player starts.", 4, ToastKind::Info);
    }

    void operator()(const MoveTo& move) const
    {
        auto ref = find_problem_object(app, problem);
        if (!ref)
            return;
        Value to = arena::xyz_value({ move.x, move.y, move.z });
        show_problem_variant(app, problem, *ref);
        const KindInfo* info = kind_info(ref->kind);
        // `which` equal to 1 means the end of a variant's swing; any other value means the
        // object's own position. The edit is named accordingly, with the kind's layer name in the
        // second case.
        auto edit = begin_edit(app.document,
                               move.which == 1 ? std::string("Move swing end")
                                               : "Move " + std::string(info ? info->layer : "object"));
        // A fix whose object or key has gone meanwhile still ends as a step, so the view redraws.
        edit.written();
        if (move.which == 1) {
            move_variant_end(edit, problem, *ref, std::move(to));
            select_object(app, *ref);
        } else if (Value* object = object_at(edit.arena(), *ref)) {
            select_object(app, *ref);
            // The position is written to "StandPos" for a Zeduva and to "Pos" for the other kinds.
            arena::set_field(*object, ref->kind == ObjectKind::Zeduva ? "StandPos" : "Pos", std::move(to));
        }
    }

    void operator()(const ChooseRelease&) const { }

    void operator()(const SetReleaseTarget& target) const
    {
        auto ref = find_problem_object(app, problem);
        if (!ref)
            return;
        // Tested before an edit is opened, because the code below dereferences the object without
        // another check. An object that can't be written is only selected, and the document marked
        // as changed.
        if (!object_at(app.document.arena, *ref)) {
            select_object(app, *ref);
            mark_changed(app.document);
            return;
        }
        auto edit = begin_edit(app.document, "Set release target");
        Value* bot = object_at(edit.arena(), *ref);
        const Value* current = ::arena::json::field(*bot, "Release");
        // An existing release is copied so that its "When" and other members stay; otherwise a new
        // one is started.
        Value release = current && current->is<Object>() ? *current : new_release();
        const std::string_view when = ::arena::json::str_field(release, "When");
        // The release's condition decides which member takes the id: "PointSeen" writes "Point",
        // "ZoneEntered" writes "Zone", and the rest write "Bot". A new release has "BotDied", so
        // its target goes to "Bot".
        const char* member = when == "PointSeen" ? "Point" : when == "ZoneEntered" ? "Zone" : "Bot";
        arena::set_field(release, member, Value(target.id));
        arena::set_field_in_order(*bot, "Release", std::move(release), arena::bot_members());
        select_object(app, *ref);
    }

    void operator()(const RemoveRelease&) const
    {
        auto ref = find_problem_object(app, problem);
        if (!ref)
            return;
        auto edit = begin_edit(app.document, "Clear release");
        // Members can only be erased from a JSON object, so a bot value of another type is left
        // alone.
        if (Value* bot = object_at(edit.arena(), *ref); bot && bot->is<Object>())
            bot->get_if<Object>()->erase("Release");
        select_object(app, *ref);
    }

    void operator()(const SelectFirst& which) const
    {
        // `front` on an empty list would be undefined behaviour. Of several objects only the first
        // is selected and brought into focus.
        if (which.objects.empty())
            return;
        if (auto ref = arena::find_object(app.document.arena, which.objects.front().first)) {
            select_object(app, *ref);
            selection::focus_selection(app);
        }
    }

    void operator()(const SetOffset& offset) const
    {
        auto ref = find_problem_object(app, problem);
        if (!ref)
            return;
        // Leaves before an edit is opened when there is nothing to write to; the dereference of
        // `bot` below relies on it.
        if (!object_at(app.document.arena, *ref))
            return;
        auto edit = begin_edit(app.document, "Set randomness");
        Value* bot = object_at(edit.arena(), *ref);
        const Value* current = ::arena::json::field(*bot, "Randomness");
        // Starts from the bot's present randomness, so only "Offset" changes and the other members
        // are kept.
        Value randomness = current && current->is<Object>() ? *current : Value(Object {});
        arena::set_field_in_order(randomness, "Offset", arena::number_value(offset.value), arena::randomness_members());
        arena::set_field_in_order(*bot, "Randomness", std::move(randomness), arena::bot_members());
        select_object(app, *ref);
    }

    void operator()(const UseTool& tool) const
    {
        // A role that doesn't parse leaves the current tool in place, but the hint is shown either
        // way.
        if (auto known = tools::parse_tool(tool.role))
            app::set_tool(app, std::move(*known));
        app::show_toast(app, tool.role == "Checkpoint" ? "Draw the zone (two corners), then pick Checkpoint."
                                                       : "Place it in the view.",
                        4, ToastKind::Info);
    }

    void operator()(const PickWakeBots& pick) const
    {
        app::set_tool(app, BasicTool::Select);
        view::end_pick(view::state(app.view_state), app.scene_dirty);
        // Set last, after the tool change and the end of any other pick, so that it holds whatever
        // those calls do to the pointer's state.
        app.pointer.picking_wake_bots = pick.id;
    }

    void operator()(const PreviewAt& at) const { preview(at.seconds); }

    // The two-number place of a timeline issue: a key's number and a time into it; the preview goes to the time.
    void operator()(const LookFrom& at) const { preview(at.seconds); }

    void operator()(const RecordInGame&) const
    {
        // The object is optional here: without it the Record tab and the hint still appear, only
        // the selection is skipped.
        if (auto ref = find_problem_object(app, problem)) {
            select_object(app, *ref);
            selection::focus_selection(app);
        }
        app::show_dock_tab(app, DockTab::Record);
        app::show_toast(app, "Record it in game: the Record panel.", 4, ToastKind::Info);
    }

    // Starts no check itself: it opens the Play tab and leaves the object's id in `app.checks`.
    void operator()(const CheckThrows&) const
    {
        app::show_dock_tab(app, DockTab::Play);
        app.checks.throw_check = problem.object_id.value_or("");
        spdlog::info("editor.problems: the throw check waits for the game server zeduva={}", *app.checks.throw_check);
    }

    // Only files a request in `run_preview`, paused at the given time; `preview_frame` is what
    // opens the preview. Does nothing when the problem's object can't be found.
    void preview(double seconds) const
    {
        auto ref = find_problem_object(app, problem);
        if (!ref)
            return;
        select_object(app, *ref);
        show_problem_variant(app, problem, *ref);
        app.run_preview.preview_open = true;
        // Times below zero start at the beginning: -2 becomes 0, while 3.5 stays. The comparison
        // also turns a NaN into 0.
        app.run_preview.preview_seconds = seconds > 0 ? seconds : 0;
        app.run_preview.preview_playing = false;
        app.view_dirty = true;
        selection::focus_selection(app);
    }
};

bool throws_offered(const app::App& app)
{
    // The capability list may be absent, so it is tested before it is searched; no list counts as
    // not offered.
    return app.game_link.server_capabilities
        && std::find(app.game_link.server_capabilities->begin(), app.game_link.server_capabilities->end(), "throws")
        != app.game_link.server_capabilities->end();
}

} // namespace

void apply_fix(app::App& app, const ProblemEntry& problem, const ProblemAction& fix)
{
    std::visit(Apply { app, problem }, fix);
}

bool throw_checks_offered(const app::App& app)
{
    return throws_offered(app);
}

// The starting point for a release that has no settings yet. `SetReleaseTarget` reads its "When"
// to choose the member for the target, so changing "BotDied" here also changes where that id is
// written.
base::json::Value new_release()
{
    return Value(Object({ { "When", Value("BotDied") } }));
}

} // namespace editor::problems
