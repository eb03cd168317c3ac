#pragma once
// The open arena as the editor holds it: the document, the selection and what is derived from it, the revision that
// every edit raises, and the undo history. Every edit of the document ends with mark_changed; the per-frame update
// calls commit_edits, which records one undo step when the revision moved, so a drag over many frames with the
// mouse held is recorded once it ends.
#include "tolvo-editor/document/history.h"
#include "tolvo-editor/document/member_types.h"
#include "tolvo-editor/document/prepared_arena.h"
#include "tolvo-editor/document/selection.h"
#include "tolvo-editor/document/write_log.h"
#include "base/json/value.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace editor {

struct OpenDocument {
    base::json::Value arena = base::json::Object {};
    Selection selection;
    // The world-part, props and targets panels' own selected index: present while the selection is of their kind.
    std::optional<std::size_t> world_panel;
    std::optional<std::size_t> props_panel;
    std::optional<std::size_t> targets_panel;
    std::int64_t layout = 0; // the bot layout the editor works in; new bots get it
    std::uint64_t revision = 0; // raised by every edit, never lowered
    std::uint64_t recorded_revision = 0;
    // Set where the arena is written without an edit (a derived member the editor computes, a restore's ids): the next
    // commit_edits takes the writes into the current snapshot, with no undo step unless they change the content.
    // Set through note_unrecorded_writes, which says which bots the writes reached.
    bool unrecorded_writes = false;
    // Set instead where such writes come in a run, a batch at a time (the bots' motions as their compiles come
    // back): each batch would otherwise have the whole arena snapshotted again. They are recorded with the next
    // edit, or as unrecorded_writes once the run ends; until then the current snapshot lacks them. Set through
    // note_writes_to_come.
    bool writes_to_come = false;
    // The bots written since the last recording, while every write since said which (an edit through Edit's bot
    // and outside-the-bots doors, the derived writes noted with their bots): recording then compares those bots
    // alone and takes every other bot's item over unseen. `all` once a write did not say; `revision` is the one
    // they account for, so that an edit raising the revision by any other way is recorded comparing every bot.
    // `derived_noted` says the derived writes were noted with their bots: without it, unrecorded_writes or
    // writes_to_come set directly count as writes of any bot.
    struct WrittenBots {
        bool all = false;
        bool derived_noted = false;
        std::uint64_t revision = 0;
        std::vector<std::size_t> bots; // sorted, each once
    };
    WrittenBots written_bots;
    // Which bots each latest revision wrote, by any door that raises the revision and says so (an edit, an undo or
    // redo, an install): what keeps a piece per bot made at a revision makes again only those.
    WriteLog writes;
    // Set by an edit that the next undo step is to take along rather than make one of its own (a scripted rename):
    // the current snapshot lacks it until then.
    bool unrecorded_edit = false;
    std::string edit_name; // the name of the edits since the last recording, given by their edit scope
    // The members of a wrong type the document came with, as they were before the install gave ids: while there are
    // any the arena is shown read-only and nothing of it is saved.
    std::vector<arena::WrongType> wrong_types;
    history::History history;
    bool redraw = false;
    bool rebuild = false;
    // The bots' layouts as read at a revision (see layouts_with).
    mutable std::optional<std::pair<std::uint64_t, std::vector<std::int64_t>>> layouts_read;
    // The bots past what an arena holds as counted at a revision (see over_bot_limit).
    mutable std::optional<std::pair<std::uint64_t, std::optional<std::string>>> over_limit_read;
};

// The document's bots past what an arena holds, as the sentence that says so; none within it. Past it nothing of the
// bots is walked: no check, no compile. Counted again only after an edit.
const std::optional<std::string>& over_bot_limit(const OpenDocument& document);

// The layouts the bots are in and `also`, each once in order. The bots are read again only after an edit: the outline
// and the view's layout tabs ask every frame.
std::vector<std::int64_t> layouts_with(const OpenDocument& document, std::int64_t also);

// The step that ends every edit: ids reconciled, the panels' selections re-derived, the revision raised by one and
// the view asked to redraw and rebuild. The edit may have written any bot.
void mark_changed(OpenDocument& document);
// The same for an edit that wrote only the bots `bots` (indices in the arena as it now stands) of all the bots,
// whatever it wrote outside them.
void mark_changed(OpenDocument& document, std::span<const std::size_t> bots);
// Sets unrecorded_writes (or writes_to_come) for derived writes that reached the bots `bots` alone, or any bot when
// none are given.
void note_unrecorded_writes(OpenDocument& document, std::optional<std::span<const std::size_t>> bots);
void note_writes_to_come(OpenDocument& document, std::optional<std::span<const std::size_t>> bots);

// One member write that a settings row queues while it is drawn: set (a value) or remove (none) `member` of the
// object at the dotted `path` ("" for the root).
struct SettingEdit {
    std::string_view path;
    std::string_view member;
    std::optional<base::json::Value> value;
};
// Makes (kind, index) the selection with no further bots; kind None clears it.
void select(OpenDocument& document, std::size_t index, ObjectKind kind);
// Ctrl+click on bot `index`: adds it to the multi-selection or takes it out, moving the single selection with it. A
// bot selected alone joins first, so a second Ctrl+click selects both; fewer than two ids empty the list.
void toggle_bulk_bot(OpenDocument& document, std::size_t index);
// Re-derives what depends on the selection: further bots kept only while a bot among them is selected, the panels'
// indices, the current layout from a selected bot.
void selection_changed(OpenDocument& document);

// Replaces the open arena by a new document: its members of a wrong type found (or `wrong` taken as them, when whoever
// opened it looked already), selection cleared, layout 0, ids reconciled, a new history whose current snapshot is
// the document (the install is no undo step).
void install(OpenDocument& document, base::json::Value arena,
             std::optional<std::vector<arena::WrongType>> wrong = std::nullopt);
// The same with the document's reads and copies made beforehand.
void install(OpenDocument& document, PreparedArena prepared);

// Once per frame: records an undo step when the revision moved since the last recording, named after the edits'
// scope (see edit.h).
void commit_edits(OpenDocument& document);

// The history's current snapshot when it is the document exactly as it stands (every edit and every write
// recorded), so that a save can hand over its pieces instead of comparing the document again; none while edits or
// writes wait for commit_edits (a drag under way, a name being typed, a run of writes to come) or without a history.
const history::Snapshot* recorded_document(const OpenDocument& document);

// The bots written since the last recording (sorted), when every write since said which: a snapshot made against
// the current one need compare no other bot. None when some write did not say.
std::optional<std::span<const std::size_t>> written_since_recording(const OpenDocument& document);

// Messages of undo and redo, shown as 4-second information toasts.
inline constexpr std::string_view nothing_to_undo = "Nothing to undo.";
inline constexpr std::string_view nothing_to_redo = "Nothing to redo.";

// Undo: nothing at all while `busy` (a mouse button held or a gesture in progress); else pending edits are recorded
// first (so an edit of this frame is what is undone) and the newest undo entry is restored. Returns the message to
// show, or none.
std::optional<std::string_view> undo(OpenDocument& document, bool busy);
// Redo: the mirror of undo. Pending edits recorded first empty the redo entries, so redo after a change says
// "Nothing to redo.".
std::optional<std::string_view> redo(OpenDocument& document, bool busy);

// Installs a document restored from the history: the selection is kept unless its object no longer exists, ids are
// reconciled, the revision is raised and marked recorded, so the restore is no undo step.
void apply_restored_arena(OpenDocument& document, base::json::Value arena);

} // namespace editor
