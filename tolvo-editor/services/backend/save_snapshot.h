#pragma once
// What a save of the open arena hands to its request thread: the document without the service's own members, held
// as shared pieces that are never changed once made (each member of the arena, and each element of a member that is
// an array). A save takes the pieces of the save before it where they are still exactly the document's, so that the
// GUI thread copies only what changed since; the request thread puts the document together from the pieces.
#include "base/json/value.h"

#include <memory>
#include <string>
#include <vector>

namespace editor::backend {

struct SaveSnapshot {
    struct Member {
        std::string name;
        // The member's value, or for an array each of its elements (`whole` then null).
        std::shared_ptr<const base::json::Value> whole;
        std::vector<std::shared_ptr<const base::json::Value>> elements;
    };
    // An arena that isn't an object is kept whole here, as a save sends it as it is.
    std::shared_ptr<const base::json::Value> not_object;
    std::vector<Member> members;
};

// The snapshot of `arena` as a save sends it, sharing each piece of `kept` that is bit for bit the same value (the
// same members in the same order, doubles of the same bits), so that nothing the writer would write differently is
// ever taken over. `copied` counts the pieces copied from the arena.
SaveSnapshot take_save_snapshot(const base::json::Value& arena, const SaveSnapshot* kept,
                                std::size_t* copied = nullptr);

// The document the snapshot holds: what without_service_members gives for the arena it was taken of.
base::json::Value snapshot_document(const SaveSnapshot& snapshot);

} // namespace editor::backend
