// The copies of the open arena's unsaved changes: what the editor keeps on this computer so that a crash, a kill or
// a save the service refuses loses no more than the last half second of work.
#include "tolvo-editor/services/backend/backend.h"
#include "tolvo-editor/services/backend/checked_flights.h"
#include "tolvo-editor/services/backend/service_access.h"

#include "tolvo-editor/services/files/unsaved.h"

#include "arena-format/json/access.h"

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

namespace editor::backend {

// The GUI thread asks for each write and removal of a copy under a number that rises; a worker thread does it. One
// runs at a time, and one asked for before the last done for its arena is dropped: a copy never overwrites a newer
// one, and a removal is never undone by a write asked for before it. Lock order: `order`, then `failed_lock`.
struct CopyWrites {
    std::mutex order; // held across a file operation
    std::map<std::string, std::uint64_t> done; // guarded by order: the last operation done for each arena
    std::set<std::string> on_disk; // guarded by order: the arenas whose copy this run wrote or took over
    struct Failure {
        std::string arena_id;
        std::uint64_t operation = 0;
        std::string error;
    };
    std::mutex failed_lock; // held only to add or take a failure, never across a file operation
    std::vector<Failure> failed; // guarded by failed_lock
};

namespace {

using Operation = std::function<void(CopyWrites&)>;

CopyWrites& writes_of(State::UnsavedCopies& copies)
{
    if (!copies.writes)
        copies.writes = std::make_shared<CopyWrites>();
    return *copies.writes;
}

std::uint64_t start_in_order(State& web, const std::string& id, Operation operation)
{
    writes_of(web.unsaved);
    const std::uint64_t number = ++web.unsaved.operations;
    api::spawn_worker(web.workers, [writes = web.unsaved.writes, id, number, operation = std::move(operation)] {
        std::lock_guard order(writes->order);
        std::uint64_t& done = writes->done[id];
        if (number <= done)
            return;
        done = number;
        operation(*writes);
    });
    return number;
}

void forget_in_order(State& web, const std::filesystem::path& config, const std::string& id)
{
    start_in_order(web, id, [config, id](CopyWrites& writes) {
        if (writes.on_disk.erase(id) > 0)
            unsaved::forget(config, id);
    });
}

// The writes that failed since the last look: a failed write of the text kept is asked for again at the next look;
// the first failure of the run is told.
std::optional<std::string> take_failures(State::UnsavedCopies& copies)
{
    if (!copies.writes)
        return std::nullopt;
    std::vector<CopyWrites::Failure> failed;
    {
        std::lock_guard guard(copies.writes->failed_lock);
        failed.swap(copies.writes->failed);
    }
    std::optional<std::string> told;
    for (CopyWrites::Failure& failure : failed) {
        if (failure.arena_id == copies.kept_id && failure.operation == copies.kept_operation)
            copies.kept_digest = {};
        if (!std::exchange(copies.failure_told, true))
            told = std::move(failure.error);
    }
    return told;
}

} // namespace

std::optional<std::string> keep_unsaved_copy(Service& service, const base::json::Value& arena,
                                             const std::filesystem::path& config,
                                             std::chrono::steady_clock::time_point now,
                                             std::optional<OpenRevision> revision, SaveSource source)
{
    using namespace std::chrono_literals;
    State& web = state_of(service);
    State::UnsavedCopies& copies = web.unsaved;
    std::optional<std::string> told = take_failures(copies);
    if (now - copies.checked_at < 500ms)
        return told;
    copies.checked_at = now;
    const std::string id(::arena::json::str_field(arena, "Id"));
    if (id.empty() || copies.held.contains(id) || web.read_only)
        return told;
    const std::string& text = open_text(web, arena, revision);
    const bool bound = web.origin && web.origin->id == id;
    // Unchanged: what the service holds, or a document of no service arena as it was first shown.
    bool unchanged = false;
    if (bound) {
        unchanged = web.origin->saved_text && text == *web.origin->saved_text;
    } else {
        if (copies.unbound_id != id) {
            copies.unbound_id = id;
            copies.unbound_digest = open_digest(web, arena, revision);
        }
        unchanged = open_digest(web, arena, revision) == copies.unbound_digest;
    }
    if (unchanged) {
        if (copies.written.erase(id) > 0)
            forget_in_order(web, config, id);
        if (copies.kept_id == id)
            copies.kept_digest = {};
        return told;
    }
    if (copies.kept_id == id && copies.kept_digest == open_digest(web, arena, revision))
        return told;
    unsaved::Copy copy;
    copy.arena_id = id;
    copy.bound = bound;
    if (bound) {
        copy.revision = web.origin->revision;
        copy.revision_unconfirmed = web.origin->revision_unconfirmed;
        copy.after_unanswered_save =
            web.saving || (web.unanswered.arena_id == id && !web.unanswered.digests.empty());
        copy.is_new = web.origin->is_new;
        if (web.origin->team)
            copy.team = web.origin->team->to_string();
        copy.saved_text = web.origin->saved_text;
    }
    // The document as kept holds its derived members beside what its saved text holds; the rest is the record's.
    copy.text_bytes = text.size() + text.size() / 8 + (copy.saved_text ? 2 * copy.saved_text->size() : 0) + 4096;
    copy.written_at = std::chrono::duration_cast<std::chrono::seconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
    // As a save hands its document over: only the lists of the pieces are copied here, the document is put
    // together and written on the worker.
    auto pieces = std::make_shared<const SaveSnapshot>(
        take_save_snapshot(arena, source.recorded, source.near ? source.near : web.save_pieces.get()));
    copies.kept_operation = start_in_order(web, id, [config, copy = std::move(copy), pieces](CopyWrites& writes) mutable {
        copy.document = snapshot_document(*pieces);
        if (std::optional<std::string> failed = unsaved::keep(config, copy)) {
            std::lock_guard guard(writes.failed_lock);
            writes.failed.push_back({copy.arena_id, writes.done[copy.arena_id], std::move(*failed)});
            return;
        }
        writes.on_disk.insert(copy.arena_id);
    });
    copies.kept_id = id;
    copies.kept_digest = open_digest(web, arena, revision);
    copies.written.insert(id);
    return told;
}

void settle_unsaved_copy(Service& service, const base::json::Value& arena, const std::filesystem::path& config,
                         std::optional<OpenRevision> revision, bool exit_saved)
{
    State& web = state_of(service);
    const std::string id(::arena::json::str_field(arena, "Id"));
    if (!web.origin || web.origin->id != id || !web.unsaved.written.contains(id))
        return;
    const bool held = web.origin->saved_text && open_text(web, arena, revision) == *web.origin->saved_text;
    if (!held && !exit_saved)
        return;
    web.unsaved.written.erase(id);
    forget_in_order(web, config, id);
}

void release_unsaved_copy(Service& service, const std::string& id)
{
    State& web = state_of(service);
    web.unsaved.held.erase(id);
    // Whatever is open now is looked at afresh.
    web.unsaved.kept_digest = {};
}

void offer_unsaved_copies(Service& service, std::vector<unsaved::Copy> copies)
{
    State& web = state_of(service);
    for (unsaved::Copy& copy : copies) {
        web.unsaved.held.insert(copy.arena_id);
        web.unsaved.to_offer.push_back(std::move(copy));
    }
}

const unsaved::Copy* next_unsaved_offer(Service& service)
{
    State& web = state_of(service);
    State::UnsavedCopies& copies = web.unsaved;
    if (copies.to_offer.empty() || copies.comparing)
        return nullptr;
    const unsaved::Copy& first = copies.to_offer.front();
    const bool on_service = first.bound && !first.is_new;
    if (on_service && !copies.compared) {
        if (signed_in(web)) {
            copies.comparing = true;
            start_read(service, [id = first.arena_id](const api::ApiHandle& handle) {
                return api::ApiAnswer(api::answer::KeptCopyCheck{id, api::get_arena_document(handle, id)});
            });
            return nullptr;
        }
        const bool session_looked_for = web.next_session_poll != std::chrono::steady_clock::time_point{};
        if (!web.handle.token && (!session_looked_for || web.session_poll_in_flight || web.sign_in))
            return nullptr;
    }
    copies.compared = false;
    copies.offered = std::move(copies.to_offer.front());
    copies.to_offer.pop_front();
    return &*copies.offered;
}

void take_kept_copy_check(Service& service, api::answer::KeptCopyCheck answer, const std::filesystem::path& config)
{
    State& web = state_of(service);
    State::UnsavedCopies& copies = web.unsaved;
    copies.comparing = false;
    if (copies.to_offer.empty() || copies.to_offer.front().arena_id != answer.arena_id)
        return;
    const unsaved::Copy& first = copies.to_offer.front();
    const std::string kept = saved_text(first.document);
    const bool held_there = answer.result && !kept.empty() && saved_text(answer.result->document) == kept;
    // The player's arena saved on since the changes were kept over its revision: the saves of the window the copy
    // was kept from took them. Not so for a team's arena, which others save too, nor after a save whose answer
    // never came, which may be the later revision without the changes kept after it.
    const std::optional<std::int64_t> there = answer.result ? whole_revision(answer.result->document) : std::nullopt;
    const bool saved_on = there && first.bound && !first.is_new && !first.revision_unconfirmed &&
                          !first.after_unanswered_save && !first.team && *there > first.revision;
    if (!held_there && !saved_on) {
        copies.compared = true;
        return;
    }
    unsaved::forget(config, first.arena_id);
    copies.held.erase(first.arena_id);
    copies.to_offer.pop_front();
}

bool comparing_kept_copy(const State& web) { return web.unsaved.comparing; }

void adopt_unsaved_copy(Service& service, const std::string& id)
{
    State& web = state_of(service);
    web.unsaved.written.insert(id);
    start_in_order(web, id, [id](CopyWrites& writes) { writes.on_disk.insert(id); });
}

void note_unbound_changes(Service& service, const std::string& id)
{
    State::UnsavedCopies& copies = state_of(service).unsaved;
    copies.unbound_id = id;
    // No document's text is empty: whatever is open under this id differs from it.
    copies.unbound_digest = {};
}

void end_unsaved_offer(Service& service)
{
    State& web = state_of(service);
    if (!web.unsaved.offered)
        return;
    release_unsaved_copy(service, web.unsaved.offered->arena_id);
    web.unsaved.offered.reset();
}

} // namespace editor::backend
