#pragma once
// The last save as the editor window closes. The save runs on a thread of its own while the window keeps
// drawing its progress; the editor ends only once the save has an answer (each request bounded by its 120-second
// time-out), so closing never drops unsaved changes without trying.
#include "tolvo-editor/services/backend/state.h"

#include "base/json/value.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace editor::backend {

struct ExitSave {
    std::string name; // the arena's
    std::chrono::steady_clock::time_point started;
    std::shared_ptr<std::atomic<bool>> finished;
    std::shared_ptr<std::atomic<bool>> saved; // the service holds the arena as it closed

    bool done() const { return finished->load(); }
};

// Starts the last save when the open arena has changes the service may take: signed in, not too old, no
// conflict, not another's, a Format 2 document with a player spawn. Null when there is nothing to send.
// `arena` is the open one, at the edit `revision` of the document when given (its text is then the one the window
// made for that revision). The answer is not applied: nothing is shown and the web state is not updated.
std::unique_ptr<ExitSave> begin_exit_save(Service& web, const base::json::Value& arena,
                                          std::optional<OpenRevision> revision,
                                          SaveSource source = {});

} // namespace editor::backend
