#include "tolvo-editor/services/backend/save_snapshot.h"

#include "tolvo-editor/services/api/service_member_names.h"

#include <cstdio>
#include <cstdlib>

namespace editor::backend {

SaveSnapshot take_save_snapshot(const base::json::Value& arena, const SaveSnapshot* recorded, const SaveSnapshot* kept,
                                std::size_t* copied)
{
    if (recorded && recorded_check != RecordedCheck::trust && !history::same_bits(history::restore(*recorded), arena)) {
        if (recorded_check == RecordedCheck::stop) {
            std::fprintf(stderr,
                "the open arena was written with neither an edit nor unrecorded_writes: a save would "
                "send the undo history's older snapshot of it\n");
            std::abort();
        }
        // Made again as without a recorded snapshot, sharing what of it is still the arena's.
        kept = recorded;
        recorded = nullptr;
    }
    if (recorded) {
        if (copied)
            *copied = 0;
        return *recorded;
    }
    history::SnapshotResult made = history::snapshot(arena, kept);
    if (copied)
        *copied = made.copied;
    return std::move(made.snapshot);
}

base::json::Value snapshot_document(const SaveSnapshot& snapshot)
{
    // Taken out of the restored copy in place, as without_service_members would of a copy of its own.
    base::json::Value document = history::restore(snapshot);
    if (auto* object = document.get_if<base::json::Object>())
        for (std::string_view name : api::service_member_names)
            object->erase(name);
    return document;
}

} // namespace editor::backend
