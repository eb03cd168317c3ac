#pragma once
// Renaming an object in place in the Outline: the text typed so far, and its commit. An object without a "Name" is
// shown by a title made from its kind and number, so a name equal to that title (or no name) writes no "Name".
#include "tolvo-editor/document/document.h"

#include <cstddef>
#include <optional>
#include <string>

namespace editor {

struct PendingRename {
    std::string kind; // the kind's short name: "spawn", "bot", ... "bomb"
    std::size_t index = 0;
    std::string text;
};

// Takes the pending rename out (it is cleared in every case). Cancelling, an unknown kind or an object that is gone
// change nothing; otherwise the trimmed text becomes the "Name" unless it is empty or the default title, in which
// case zeduvas and routes get an empty "Name" and other kinds lose theirs, and the edit is committed (also when
// nothing was written). True when it committed.
bool finish_rename(OpenDocument& document, std::optional<PendingRename>& pending, bool commit);

} // namespace editor
