/*
 * Settles whether a save that ended without a clear answer reached the service after all, by
 * comparing SHA-256 digests of saved texts. A save's document is digested in each form the service
 * may hold; after a lost answer or a refusal the held arena is read and digested the same way. The
 * match decides between reporting success, saving over the held revision and passing the first
 * result on. The state is only read here, and the digests of earlier saves are copied out of it,
 * so that the look-up can run on a request thread.
 */
#include "tolvo-editor/services/backend/own_saves.h"

#include "tolvo-editor/services/api/arena_calls.h"
#include "tolvo-editor/services/backend/backend.h"
#include "tolvo-editor/services/backend/checked_flights.h"

#include "base/byte_view.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <limits>

namespace editor::backend {

namespace {

base::Sha256Digest digest_of(const std::string& text) { return base::sha256(base::ByteView(text)); }

bool holds(const std::vector<base::Sha256Digest>& digests, const base::Sha256Digest& digest)
{
    return std::find(digests.begin(), digests.end(), digest) != digests.end();
}

bool refused_as_taken(const api::ApiFailure& failure)
{
    return failure.code == "arena.exists" || failure.code == "arena.revision_moved_on";
}

} // namespace

std::vector<base::Sha256Digest> sent_digests(const base::json::Value& document, const std::string& text)
{
    std::vector<base::Sha256Digest> digests{digest_of(text)};
    // An arena without recorded flights gives the same text twice and so one digest, one with
    // flights gives two. An empty text stands for one that could not be written and is left out.
    const std::string without = saved_text(api::without_flights(document));
    if (!without.empty() && without != text)
        digests.push_back(digest_of(without));
    return digests;
}

std::vector<base::Sha256Digest> unanswered_saves(const State& web, const std::string& arena_id)
{
    if (web.unanswered.arena_id != arena_id)
        return {};
    return {web.unanswered.digests.begin(), web.unanswered.digests.end()};
}

// A status of 404 gives false, while 0 and 502 give true.
bool answer_may_be_lost(const api::ApiFailure& failure) { return failure.status == 0 || failure.status >= 500; }

api::CallResult<contract::ArenaSaved> find_own_save(const api::ApiHandle& handle, const std::string& arena_id,
                                                     const base::json::Value& document,
                                                     api::CallResult<contract::ArenaSaved> result,
                                                     const std::vector<base::Sha256Digest>& sent,
                                                     const std::vector<base::Sha256Digest>& earlier)
{
    if (result || (!answer_may_be_lost(result.error()) && !refused_as_taken(result.error())))
        return result;
    // A refusal is only this editor's own save when an earlier answer was lost; a lost answer may be this one's.
    if (refused_as_taken(result.error()) && earlier.empty())
        return result;
    api::CallResult<api::FetchedDocument> held = api::get_arena_document(handle, arena_id);
    if (!held)
        return result;
    // The result's revision is a 32-bit field, so a figure outside 0 to 2147483647 leaves the
    // first result standing instead of being cut by the cast below.
    const std::optional<std::int64_t> revision = whole_revision(held->document);
    if (!revision || *revision < 0 || *revision > std::numeric_limits<std::int32_t>::max())
        return result;
    // The held document is written by saved_text before it is digested: digests only match when
    // the texts agree byte for byte, whatever layout the service sent.
    const base::Sha256Digest there = digest_of(saved_text(held->document));
    if (holds(sent, there)) {
        spdlog::info("tolvo_editor::api: the save of arena {} reached the server at revision {} though its answer "
                     "was lost",
                     arena_id, *revision);
        contract::ArenaSaved saved;
        saved.id = arena_id;
        saved.revision = static_cast<std::int32_t>(*revision);
        if (held->rules_revision)
            saved.rules_revision = *held->rules_revision;
        return saved;
    }
    if (!holds(earlier, there))
        return result;
    spdlog::info("tolvo_editor::api: arena {} holds at revision {} a save whose answer was lost: saved over it",
                 arena_id, *revision);
    // The outcome of this second save is final: if its answer is lost too, it is not looked for
    // again.
    return api::save_with_flights(handle, arena_id, *revision, document);
}

} // namespace editor::backend
