#pragma once
// What a save of the open arena hands to its request thread: the document as a snapshot of the undo history, shared
// pieces that are never changed once made. The history records the document after every edit anyway, so a save of
// the document as recorded copies only the lists of its pieces on the GUI thread; the request thread puts the
// document together and leaves out the service's own members.
#include "tolvo-editor/document/snapshot.h"

#include "base/json/value.h"

#include <cstddef>

namespace editor::backend {

using SaveSnapshot = history::Snapshot;

// What a save of the open arena takes its pieces from.
struct SaveSource {
    // The history's current snapshot, when it is the document exactly as it stands (see recorded_document).
    const SaveSnapshot* recorded = nullptr;
    // Otherwise a recent snapshot whose pieces that are still the document's are shared, none: the last save's.
    const SaveSnapshot* near = nullptr;
};

// What take_save_snapshot makes of a recorded snapshot. It is the arena only while every writer of the open arena
// either edits it (raising the revision) or sets unrecorded_writes; a writer that does neither has the save send the
// arena as it was while the player sees it changed, and the chip say "Saved".
enum class RecordedCheck {
    trust, // taken as it is
    fall_back, // compared bit for bit with the arena first; when they differ the arena is sent as it stands
    stop, // compared likewise, and a difference stops the program so that the tests find the writer
};
// Debug builds stop; release builds trust the snapshot, whose point is that a save reads the arena no more (the
// comparison is a restore and a walk of the whole arena at every save, of 4,000 bots). Only the test of the fall-back
// sets it otherwise.
#ifdef NDEBUG
inline RecordedCheck recorded_check = RecordedCheck::trust;
#else
inline RecordedCheck recorded_check = RecordedCheck::stop;
#endif

// The snapshot of `arena` as a save sends it: `recorded` as it is when there is one (see recorded_check), else made
// again of the arena, sharing each piece of `kept` that is bit for bit the same value. `copied` counts the values
// copied from the arena.
SaveSnapshot take_save_snapshot(const base::json::Value& arena, const SaveSnapshot* recorded,
                                const SaveSnapshot* kept, std::size_t* copied = nullptr);

// The document the snapshot holds less the service's own members: what without_service_members gives for the arena
// it was taken of.
base::json::Value snapshot_document(const SaveSnapshot& snapshot);

} // namespace editor::backend
