#include "tolvo-editor/document/document.h"

#include "tolvo-editor/document/arena_edit.h"
#include "tolvo-editor/document/ids.h"
#include "tolvo-editor/document/members.h"
#include "arena-format/json/access.h"
#include "arena-format/json/names.h"
#include "arena-format/validate/reach.h"

#include <algorithm>
#include <utility>

namespace editor {

namespace {

std::optional<std::size_t> index_if(const Selection& selection, ObjectKind kind)
{
    if (selection.kind == kind)
        return selection.index;
    return std::nullopt;
}

void derive_panels(OpenDocument& document)
{
    document.world_panel = index_if(document.selection, ObjectKind::World);
    document.props_panel = index_if(document.selection, ObjectKind::Prop);
    document.targets_panel = index_if(document.selection, ObjectKind::Target);
}

void note_written(OpenDocument::WrittenBots& written, std::optional<std::span<const std::size_t>> bots)
{
    if (written.all)
        return;
    if (!bots) {
        written.all = true;
        written.bots.clear();
        return;
    }
    const auto middle = written.bots.insert(written.bots.end(), bots->begin(), bots->end());
    std::sort(middle, written.bots.end());
    std::inplace_merge(written.bots.begin(), middle, written.bots.end());
    written.bots.erase(std::unique(written.bots.begin(), written.bots.end()), written.bots.end());
}

// The document as it stands is what the current snapshot holds: nothing is written since.
void nothing_written(OpenDocument& document)
{
    document.written_bots.all = false;
    document.written_bots.derived_noted = false;
    document.written_bots.revision = document.revision;
    document.written_bots.bots.clear();
}

} // namespace

std::optional<std::span<const std::size_t>> written_since_recording(const OpenDocument& document)
{
    const OpenDocument::WrittenBots& written = document.written_bots;
    if (written.all || written.revision != document.revision)
        return std::nullopt;
    if ((document.unrecorded_writes || document.writes_to_come) && !written.derived_noted)
        return std::nullopt;
    return std::span<const std::size_t>(written.bots);
}

namespace {

// Records the document as it stands. Undo and redo do it first whatever the revision says, so that no edit is lost
// from the history, and so that the current snapshot is the document exactly, which the step is made over.
void record_pending(OpenDocument& document)
{
    const auto written = written_since_recording(document);
    document.recorded_revision = document.revision;
    document.unrecorded_writes = false;
    document.writes_to_come = false;
    document.unrecorded_edit = false;
    history::record(document.history, document.arena, document.edit_name, written);
    document.edit_name.clear();
    nothing_written(document);
}

void raise_revision(OpenDocument& document, std::optional<std::span<const std::size_t>> bots)
{
    // Where the revision was raised by other means since (a write that said nothing of what it wrote), the written
    // bots no longer account for the document: they are left behind, and recording compares every bot.
    const bool accounted = document.written_bots.revision == document.revision;
    ++document.revision;
    log_writes(document.writes, document.revision, bots);
    note_written(document.written_bots, bots);
    if (accounted)
        document.written_bots.revision = document.revision;
}

// What a step of the history leaves to be done once its document is in place; `bots` are those the step made again
// (none: any bot).
void restored(OpenDocument& document, std::optional<std::span<const std::size_t>> bots)
{
    if (!selected_object(document.arena, document.selection))
        document.selection = Selection {};
    derive_panels(document);
    ++document.revision;
    log_writes(document.writes, document.revision, bots);
    document.recorded_revision = document.revision;
    document.redraw = true;
    document.rebuild = true;
    nothing_written(document);
    // Ids given here are not in the restored snapshot. The bots the step did not make again are as they were.
    if (bots ? arena::reconcile_ids(document.arena, *bots) : arena::reconcile_ids(document.arena)) {
        log_writes(document.writes, document.revision, std::nullopt);
        note_unrecorded_writes(document, std::nullopt);
    }
}

} // namespace

namespace {

void changed(OpenDocument& document, std::optional<std::span<const std::size_t>> bots)
{
    // An id given to a bot is a write the edit did not say. Where the edit said which bots it wrote, the others'
    // ids stand as the last reconciliation left them.
    if (bots ? arena::reconcile_ids(document.arena, *bots) : arena::reconcile_ids(document.arena))
        bots.reset();
    derive_panels(document);
    raise_revision(document, bots);
    document.redraw = true;
    document.rebuild = true;
}

} // namespace

void mark_changed(OpenDocument& document)
{
    changed(document, std::nullopt);
}

void mark_changed(OpenDocument& document, std::span<const std::size_t> bots)
{
    changed(document, bots);
}

void note_unrecorded_writes(OpenDocument& document, std::optional<std::span<const std::size_t>> bots)
{
    document.unrecorded_writes = true;
    document.written_bots.derived_noted = true;
    note_written(document.written_bots, bots);
}

void note_writes_to_come(OpenDocument& document, std::optional<std::span<const std::size_t>> bots)
{
    document.writes_to_come = true;
    document.written_bots.derived_noted = true;
    note_written(document.written_bots, bots);
}

void select(OpenDocument& document, std::size_t index, ObjectKind kind)
{
    document.selection.kind = kind;
    document.selection.index = kind == ObjectKind::None ? 0 : index;
    document.selection.bots.clear();
    selection_changed(document);
}

void toggle_bulk_bot(OpenDocument& document, std::size_t index)
{
    const auto bots = ::arena::json::array_at_path(document.arena, "Bots");
    if (index >= bots.size())
        return;
    Selection& selection = document.selection;
    const std::string id(::arena::json::id_of(bots[index]));
    const auto named = [&](std::string_view wanted) {
        return std::any_of(bots.begin(), bots.end(), [&](const base::json::Value& bot) { return ::arena::json::id_of(bot) == wanted; });
    };
    std::erase_if(selection.bots, [&](const std::string& kept) { return !named(kept); });
    const auto listed = [&](std::string_view wanted) {
        return std::find(selection.bots.begin(), selection.bots.end(), wanted) != selection.bots.end();
    };
    const bool single_bot = selection.kind == ObjectKind::Bot && selection.index < bots.size();
    if (!(single_bot && listed(::arena::json::id_of(bots[selection.index]))))
        selection.bots.clear();
    if (selection.bots.empty() && single_bot && selection.index != index)
        selection.bots.emplace_back(::arena::json::id_of(bots[selection.index]));
    if (listed(id)) {
        std::erase(selection.bots, id);
        if (selection.kind == ObjectKind::Bot && selection.index == index) {
            selection.kind = ObjectKind::None;
            selection.index = 0;
            for (std::size_t i = bots.size(); i-- > 0;)
                if (listed(::arena::json::id_of(bots[i]))) {
                    selection.kind = ObjectKind::Bot;
                    selection.index = i;
                    break;
                }
        }
    } else {
        selection.bots.push_back(id);
        selection.kind = ObjectKind::Bot;
        selection.index = index;
    }
    if (selection.bots.size() < 2)
        selection.bots.clear();
    selection_changed(document);
}

void selection_changed(OpenDocument& document)
{
    Selection& selection = document.selection;
    if (selection.kind == ObjectKind::Bot) {
        std::string id = id_at(document.arena, ObjectKind::Bot, selection.index);
        if (std::find(selection.bots.begin(), selection.bots.end(), id) == selection.bots.end())
            selection.bots.clear();
    } else {
        selection.bots.clear();
    }
    derive_panels(document);
    if (selection.kind == ObjectKind::Bot)
        if (const auto* bot = selected_object(document.arena, selection))
            document.layout = arena::layout_of(*bot);
    document.redraw = true;
    document.rebuild = true;
}

std::vector<std::int64_t> layouts_with(const OpenDocument& document, std::int64_t also)
{
    if (!document.layouts_read || document.layouts_read->first != document.revision) {
        std::vector<std::int64_t> layouts;
        for (const base::json::Value& bot : ::arena::json::array_at_path(document.arena, "Bots"))
            layouts.push_back(arena::layout_of(bot));
        std::sort(layouts.begin(), layouts.end());
        layouts.erase(std::unique(layouts.begin(), layouts.end()), layouts.end());
        document.layouts_read.emplace(document.revision, std::move(layouts));
    }
    std::vector<std::int64_t> out = document.layouts_read->second;
    if (const auto at = std::lower_bound(out.begin(), out.end(), also); at == out.end() || *at != also)
        out.insert(at, also);
    return out;
}

const std::optional<std::string>& over_bot_limit(const OpenDocument& document)
{
    if (!document.over_limit_read || document.over_limit_read->first != document.revision)
        document.over_limit_read.emplace(document.revision, ::arena::validate::over_bot_limit(document.arena));
    return document.over_limit_read->second;
}

PreparedArena prepare_arena(base::json::Value arena, std::optional<std::vector<arena::WrongType>> wrong)
{
    PreparedArena prepared;
    // Before the ids are reconciled: an id of the wrong type would otherwise be replaced unseen.
    prepared.wrong = wrong ? std::move(*wrong) : arena::wrong_types(arena);
    prepared.arena = std::move(arena);
    prepared.names_cut = ::arena::json::cut_names(prepared.arena);
    // Every other text too, whatever member holds it: the boxes, chips and lines that show one copy it again. Before
    // the ids are reconciled, so that an id and the references to it are cut alike and still meet.
    prepared.texts_cut = ::arena::json::cut_texts(prepared.arena);
    prepared.ids_given = arena::reconcile_ids(prepared.arena);
    prepared.history = history::start(prepared.arena);
    return prepared;
}

void install(OpenDocument& document, base::json::Value arena, std::optional<std::vector<arena::WrongType>> wrong)
{
    install(document, prepare_arena(std::move(arena), std::move(wrong)));
}

void install(OpenDocument& document, PreparedArena prepared)
{
    document.wrong_types = std::move(prepared.wrong);
    document.arena = std::move(prepared.arena);
    document.selection = Selection {};
    document.layout = 0;
    derive_panels(document);
    ++document.revision;
    log_writes(document.writes, document.revision, std::nullopt);
    document.redraw = true;
    document.rebuild = true;
    document.history = std::move(prepared.history);
    document.recorded_revision = document.revision;
    document.unrecorded_writes = false;
    document.writes_to_come = false;
    document.unrecorded_edit = false;
    document.edit_name.clear();
    nothing_written(document);
}

void commit_edits(OpenDocument& document)
{
    if (document.revision == document.recorded_revision && !document.unrecorded_writes)
        return;
    record_pending(document);
}

const history::Snapshot* recorded_document(const OpenDocument& document)
{
    if (!document.history.current || document.revision != document.recorded_revision || document.unrecorded_writes
        || document.writes_to_come || document.unrecorded_edit)
        return nullptr;
    return &*document.history.current;
}

void apply_restored_arena(OpenDocument& document, base::json::Value arena)
{
    document.arena = std::move(arena);
    restored(document, std::nullopt);
}

std::optional<std::string_view> undo(OpenDocument& document, bool busy)
{
    if (busy)
        return std::nullopt;
    record_pending(document);
    history::BotsMade bots;
    if (!history::step_back_over(document.history, document.arena, &bots))
        return nothing_to_undo;
    restored(document, bots ? std::optional<std::span<const std::size_t>>(*bots) : std::nullopt);
    return std::nullopt;
}

std::optional<std::string_view> redo(OpenDocument& document, bool busy)
{
    if (busy)
        return std::nullopt;
    record_pending(document);
    history::BotsMade bots;
    if (!history::step_forward_over(document.history, document.arena, &bots))
        return nothing_to_redo;
    restored(document, bots ? std::optional<std::span<const std::size_t>>(*bots) : std::nullopt);
    return std::nullopt;
}

} // namespace editor
