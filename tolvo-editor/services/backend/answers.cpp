// What the service keeps of its answers on its own: the account's teams, the staff's notices, the sets of the open
// arena, the training filters' cache and the stored session's poll.
#include "tolvo-editor/services/backend/backend.h"
#include "tolvo-editor/services/backend/own_saves.h"
#include "tolvo-editor/services/backend/service_access.h"

#include "tolvo-editor/services/backend/rows.h"

#include "arena-format/json/access.h"

#include <algorithm>
#include <cstdio>

namespace editor::backend {

namespace {

// A refusal of the request itself (4xx, but a timeout or too many requests) stays the same however often the same
// text goes out again; the others (no answer, the service failing) may pass later, so they are tried again after a
// wait that doubles from 5 s up to 5 min, or the service's own Retry-After when that is longer.
void note_refusal(State& web, const api::ApiFailure& failure, const std::string& text)
{
    using namespace std::chrono_literals;
    // So 422 is final, while 408, 429, 503 and a failure without a status are not.
    const bool final = failure.status >= 400 && failure.status < 500 && failure.status != 408 && failure.status != 429;
    std::chrono::seconds wait = 5s;
    // Only a repeat of the same text after a passing refusal doubles the wait: 5, 10, 20, 40, 80,
    // 160, then 300 s. A changed text starts again at 5 s.
    if (web.refusal && web.refusal->text == text && !web.refusal->final)
        wait = std::min<std::chrono::seconds>(web.refusal->wait * 2, 300s);
    // The service can lengthen the wait but not shorten it, and by no more than an hour. The
    // longer wait is also what the next doubling starts from: after 600 s, a refusal without
    // Retry-After gives min(1200, 300) = 300 s.
    if (failure.retry_after)
        wait = std::max<std::chrono::seconds>(
            wait, std::chrono::seconds(std::min<std::uint64_t>(*failure.retry_after, 3600)));
    web.refusal = State::Refusal{text, final, std::chrono::steady_clock::now() + wait, wait};
}

} // namespace

void adopt_session(Service& service, std::string_view api_base_url, std::string token,
                   std::optional<std::string> steam_id)
{
    State& web = state_of(service);
    web.too_old = false;
    web.save_on_sign_in = true;
    ++web.account_generation;
    // The handle is replaced before either fetch starts, so neither begins while the previous
    // token is still in place. The old account is likewise cleared before the new one is asked
    // for.
    web.handle = api::new_handle(api_base_url, std::move(token), std::move(steam_id));
    fetch_filters(service);
    web.account.reset();
    web.account_pending = true;
    fetch_account(service);
}

void take_teams(Service& service, api::answer::Teams answer)
{
    State& web = state_of(service);
    // A failed answer leaves the last good list standing, so a passing error doesn't take the
    // teams away.
    if (answer.result)
        web.teams = std::move(*answer.result);
}

// True means the new list holds an unread notice. False covers a failed answer too, in which case
// the old notices stay, read or not.
bool take_notices(Service& service, api::answer::Notices answer)
{
    State& web = state_of(service);
    if (!answer.result)
        return false;
    web.notices = std::move(answer.result->items);
    return std::any_of(web.notices.begin(), web.notices.end(),
                       [](const contract::OwnerNotice& notice) { return !notice.read; });
}

void take_arena_sets(Service& service, api::answer::ArenaSets answer)
{
    State& web = state_of(service);
    // The expected section is worked out from the open arena as it is now, not as it was when the
    // request went out. An answer for `mine` is dropped if the arena has since become a team's,
    // and so is one for an arena no longer asked about.
    const bool team = web.origin && web.origin->id == answer.arena_id && web.origin->team;
    const contract::ListSection expected = team ? contract::ListSection::team : contract::ListSection::mine;
    if (!web.sets_request || web.sets_request->arena_id != answer.arena_id || answer.section != expected)
        return;
    // A failure is stored as an empty list, so it looks the same as an arena that is in no set.
    web.sets_request->sets = answer.result ? std::move(*answer.result) : std::vector<contract::SetSummary>{};
}

void take_filters(Service& service, api::answer::Filters answer, const std::filesystem::path& cache_file)
{
    State& web = state_of(service);
    if (!answer.result)
        return;
    // Anything but fresh filters leaves both the filters in memory and the cache file as they are.
    auto* fresh = std::get_if<contract::client::FreshFilters>(&*answer.result);
    if (!fresh)
        return;
    CachedFilters cache;
    cache.etag = fresh->etag.empty() ? std::nullopt : std::optional<std::string>(fresh->etag);
    cache.filters = std::move(fresh->filters);
    // Memory is updated before the file, so a failed write costs only the cache on disk and the
    // new filters are used regardless.
    web.filters = cache;
    auto written = settings::save_cached_filters(cache_file, cache);
    if (!written)
        std::fprintf(stderr, "the dictionary couldn't be written: %s\n", settings::to_string(written.error()).c_str());
}

// Returns true when this answer finishes the batch. It gives false while a slot is pending, for an
// answer with another batch's ticket, and when a set is still to be made; in that last case
// take_import_set reports the end.
bool take_import_arena(Service& service, api::answer::ImportArena answer)
{
    State& web = state_of(service);
    if (!web.import_batch || web.import_batch->ticket != answer.ticket)
        return false;
    ImportBatch& batch = *web.import_batch;
    if (answer.slot < batch.slots.size()) {
        ImportBatch::Slot& slot = batch.slots[answer.slot];
        if (answer.result) {
            // slot.text has two uses: the new arena's id once saved, the problem's sentence once
            // failed. Read it only together with the state.
            slot = {ImportBatch::Slot::State::saved, answer.result->id};
        } else {
            slot = {ImportBatch::Slot::State::failed, api::problem_message(answer.result.error())};
        }
    }
    const bool pending = std::any_of(batch.slots.begin(), batch.slots.end(), [](const ImportBatch::Slot& slot) {
        return slot.state == ImportBatch::Slot::State::pending;
    });
    if (pending)
        return false;
    std::vector<std::string> saved;
    for (const ImportBatch::Slot& slot : batch.slots)
        if (slot.state == ImportBatch::Slot::State::saved)
            saved.push_back(slot.text);
    // Failed slots don't prevent the set: with three arenas of which one failed, it is made from
    // the two saved ids. With none saved no set is asked for and the batch ends here.
    if (batch.want_set && !saved.empty() && batch.set_body) {
        create_import_set(service, batch.ticket, batch.set_body(batch.name, saved));
        return false;
    }
    return true;
}

bool take_import_set(Service& service, api::answer::ImportSet answer)
{
    State& web = state_of(service);
    if (!web.import_batch || web.import_batch->ticket != answer.ticket)
        return false;
    web.import_batch->set_failure = answer.result ? std::optional<std::string>()
                                                  : std::optional<std::string>(api::problem_message(answer.result.error()));
    return true;
}

// Settles the state after a save and tells the caller what became of it. `saving` is cleared
// before anything else, so no early return leaves a save marked as running.
SaveAnswer take_saved(Service& service, api::answer::Saved answer, const base::json::Value& arena)
{
    State& web = state_of(service);
    web.saving = false;
    web.flights_dropped = false;
    State::UnansweredSaves& unanswered = web.unanswered;
    if (unanswered.arena_id != answer.arena_id)
        unanswered = {answer.arena_id, {}};
    // An answer that may be lost leaves open whether the service stored the text, so the digests
    // of what was sent are kept, the oldest dropped first beyond the limit. A success clears them;
    // a definite refusal adds none.
    if (answer.result) {
        unanswered.digests.clear();
    } else if (answer_may_be_lost(answer.result.error())) {
        for (const base::Sha256Digest& digest : answer.sent)
            unanswered.digests.push_back(digest);
        while (unanswered.digests.size() > most_unanswered_saves)
            unanswered.digests.pop_front();
    }
    if (!answer.result) {
        const api::ApiFailure& failure = answer.result.error();
        // This return and the next two come before note_refusal, so they set neither an error text
        // nor a wait.
        if (failure.status == 401 || failure.status == 426)
            return SaveAnswer::unsaved; // the changes stay and go out once signed in again
        if (failure.code == "arena.not_owner") {
            web.not_owner = true;
            return SaveAnswer::not_owner;
        }
        if (failure.code == "arena.revision_moved_on") {
            web.conflict = true;
            return SaveAnswer::unsaved;
        }
        web.save_error = api::problem_message(failure);
        note_refusal(web, failure, answer.saved_text);
        // This applies only to a new arena that is still open and meant for a team. The sentence
        // is stored with the arena's id, so it can be matched to that arena later.
        if (failure.code == "team.not_found" && web.origin && web.origin->id == answer.arena_id &&
            web.origin->is_new && web.origin->team) {
            web.team_refusal = std::make_pair(answer.arena_id, *web.save_error);
            return SaveAnswer::team_refused;
        }
        return SaveAnswer::failed;
    }
    const std::int32_t revision = answer.result->revision;
    // Another arena may have been opened while the save was on its way; its origin must not take
    // over this revision. saved_text is the text that was sent, which may be older than the
    // arena's present state.
    if (web.origin && web.origin->id == answer.arena_id) {
        web.origin->is_new = false;
        web.origin->revision = revision;
        web.origin->revision_unconfirmed = false;
        web.origin->saved_text = answer.saved_text;
        // The copy was kept over the revision before: it goes now when nothing is left unsaved, else it is written
        // again over this revision, before a quit or a kill can leave it stale.
        web.unsaved.checked_at = {};
        if (web.unsaved.kept_id == answer.arena_id)
            web.unsaved.kept_digest = {};
    }
    web.save_error.reset();
    web.refusal.reset();
    // A negative revision is raised to 0 first, since the cast to unsigned would make it a huge
    // number.
    return refresh_row_from(service, answer.arena_id, arena, static_cast<std::uint64_t>(std::max(0, revision)))
               ? SaveAnswer::saved_listed
               : SaveAnswer::saved;
}

std::optional<std::string> take_stored_token(Service& service, api::answer::StoredToken answer, bool current)
{
    State& web = state_of(service);
    web.session_poll_in_flight = false;
    // The 3 s run from the answer, not from the request, so a slow read never overlaps the next
    // poll.
    web.next_session_poll = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    // A token is handed over only while signed out and only if it wasn't refused before; otherwise
    // a refused token would come back with every poll. It is returned, not put into the handle
    // here.
    if (answer.token && current && !web.handle.token && !web.refused_tokens.contains(*answer.token))
        return std::move(answer.token);
    return std::nullopt;
}

} // namespace editor::backend
