#include "tolvo-editor/services/backend/exit_save.h"
#include "tolvo-editor/services/backend/service_access.h"

#include "tolvo-editor/services/api/answers.h"
#include "tolvo-editor/services/api/arena_calls.h"
#include "tolvo-editor/services/backend/backend.h"
#include "tolvo-editor/services/backend/own_saves.h"

#include "arena-format/json/access.h"

#include <utility>

namespace editor::backend {

std::unique_ptr<ExitSave> begin_exit_save(Service& service, const base::json::Value& arena,
                                          std::optional<OpenRevision> revision, SaveSource source)
{
    State& web = state_of(service);
    if (!web.origin || !signed_in(web) || web.conflict || web.not_owner || web.read_only)
        return nullptr;
    if (web.origin->saved_text && *web.origin->saved_text == open_text(web, arena, revision))
        return nullptr;
    if (save_blocker(arena))
        return nullptr;
    // Nothing goes out under a revision the service never gave (the save in the window says why).
    if (!web.origin->is_new && web.origin->revision_unconfirmed)
        return nullptr;
    // As in the window's saves, the recorded snapshot's lists are copied here, or what changed since the near one.
    auto pieces = std::make_shared<const SaveSnapshot>(
        take_save_snapshot(arena, source.recorded, source.near ? source.near : web.save_pieces.get()));
    std::shared_ptr<const SaveSnapshot> previous = std::exchange(web.save_pieces, pieces); // let go on the thread
    auto save = std::make_unique<ExitSave>();
    save->name = std::string(::arena::json::str_field(arena, "Name"));
    save->started = std::chrono::steady_clock::now();
    save->finished = std::make_shared<std::atomic<bool>>(false);
    save->saved = std::make_shared<std::atomic<bool>>(false);
    const ArenaOrigin origin = *web.origin;
    const bool team_refused = web.team_refusal && web.team_refusal->first == origin.id;
    api::spawn_worker(web.workers, [handle = web.handle, origin, pieces = std::move(pieces),
                                    previous = std::move(previous), team_refused, finished = save->finished,
                                    saved = save->saved, wake = web.wake, text = open_text(web, arena, revision),
                                    earlier = unanswered_saves(web, origin.id)] {
            const base::json::Value document = snapshot_document(*pieces);
            api::CallResult<contract::ArenaSaved> result;
            if (!origin.is_new) {
                result = api::save_with_flights(handle, origin.id, origin.revision, document);
            } else if (origin.team && !team_refused) {
                result = api::create_team_with_flights(handle, *origin.team, document);
                // The team is gone: the arena is made once more, in the player's own library.
                if (!result && result.error().code == "team.not_found")
                    result = api::create_with_flights(handle, document);
            } else {
                result = api::create_with_flights(handle, document);
            }
            // A save of this run whose answer was lost may have made the arena or its revision: the last changes
            // go over it.
            result = find_own_save(handle, origin.id, document, std::move(result), sent_digests(document, text), earlier);
            saved->store(result.has_value());
            finished->store(true);
            if (wake)
                wake();
        });
    return save;
}

} // namespace editor::backend
