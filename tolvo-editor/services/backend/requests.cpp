// The request starters: each copies the handle and the inputs the call needs, takes the current account
// generation and leaves the call to a request thread of its own.
#include "tolvo-editor/services/backend/backend.h"
#include "tolvo-editor/services/backend/own_saves.h"
#include "tolvo-editor/services/backend/service_access.h"

#include "tolvo-editor/services/api/arena_calls.h"
#include "tolvo-editor/services/files/vault.h"

#include "arena-format/json/access.h"
#include "arena-format/validate/reach.h"

#include <utility>

namespace editor::backend {

namespace {

// An arena the service sent without its revision has no revision to save under: any figure made up for it would
// either be refused as moved on or, worse, match a revision the player never saw.
api::ApiFailure unconfirmed_revision() { return api::local_failure("the server sent the arena without its revision"); }

} // namespace

// The call runs on a worker thread, so it must use only what it captured and not the state. Its
// answer goes to the queue that take_answers empties. The generation handed over is the one at the
// start of the request; sign_out raises it, which sets older answers apart.
void start_request(Service& service, std::function<api::ApiAnswer()> call)
{
    State& web = state_of(service);
    api::spawn_request(web.workers, web.answers, web.account_generation, web.wake, std::move(call));
}

// The handle is passed beside the call and comes back to it as an argument, so the calls given
// here capture none; those given to start_request capture their own copy.
void start_read(Service& service, std::function<api::ApiAnswer(const api::ApiHandle&)> call)
{
    State& web = state_of(service);
    api::spawn_read(web.workers, web.answers, web.account_generation, web.wake, web.handle, std::move(call));
}

// To be called again and again: an answer that comes in after the drain stays in the queue for the
// next call.
std::vector<api::AnswerMessage> take_answers(Service& service)
{
    State& web = state_of(service);
    web.workers.reap();
    return web.answers->drain();
}

void fetch_account(Service& service)
{
    start_read(service,
               [](const api::ApiHandle& handle) { return api::ApiAnswer(api::answer::Account{api::get_me(handle)}); });
}

void fetch_arenas(Service& service)
{
    start_read(service, [](const api::ApiHandle& handle) {
        return api::ApiAnswer(api::answer::ArenaList{api::list_arenas(handle)});
    });
}

void fetch_teams(Service& service)
{
    start_read(service, [](const api::ApiHandle& handle) {
        return api::ApiAnswer(api::answer::Teams{api::team_choices(handle)});
    });
}

void fetch_notices(Service& service)
{
    start_read(service, [](const api::ApiHandle& handle) {
        return api::ApiAnswer(api::answer::Notices{api::staff_notices(handle)});
    });
}

// The etag of the filters already held goes with the question; without filters it is empty. It is
// copied before the thread starts, since the state's filters may be replaced while the request
// runs.
void fetch_filters(Service& service)
{
    State& web = state_of(service);
    std::optional<std::string> etag = web.filters ? web.filters->etag : std::nullopt;
    start_read(service, [etag](const api::ApiHandle& handle) {
        return api::ApiAnswer(api::answer::Filters{api::training_filters(handle, etag)});
    });
}

// The notices are shown as read at once, without waiting for the service, and only the ids of
// those that were unread are sent. With none unread no request is made. The answer is Done however
// the call ends.
void mark_notices_read(Service& service)
{
    State& web = state_of(service);
    std::vector<base::Uuid> unread;
    for (contract::OwnerNotice& notice : web.notices) {
        // The id is collected before the flag is raised; the other way round no notice would count
        // as unread.
        if (!notice.read)
            unread.push_back(notice.id);
        notice.read = true;
    }
    if (unread.empty())
        return;
    start_request(service, [handle = web.handle, unread] {
        (void)api::mark_notices_read(handle, unread);
        return api::ApiAnswer(api::answer::Done{});
    });
}

// A new arena is passed over. The request is noted in the state before it starts, with its result
// still empty, and the answer carries the same id and section, so that it can be matched with the
// request that stands by then. sync_open_arena_team drops the note when the arena changes library.
void fetch_sets_with_open_arena(Service& service)
{
    State& web = state_of(service);
    const auto& origin = web.origin;
    if (!origin || origin->is_new)
        return;
    const contract::ListSection section = origin->team ? contract::ListSection::team : contract::ListSection::mine;
    web.sets_request = State::SetsRequest{origin->id, section, {}};
    start_read(service, [id = origin->id, section](const api::ApiHandle& handle) {
        return api::ApiAnswer(api::answer::ArenaSets{api::list_sets_with_arena(handle, id, section), id, section});
    });
}

// The flag goes up before the thread starts, so a caller that tests it won't start a second poll
// meanwhile. The refused tokens are copied along because sign_out adds the token it gives up,
// while the vault may still hold that token until its own request has run. Without a vault the
// answer carries no token.
void poll_session(Service& service, std::shared_ptr<const vault::Vault> vault)
{
    State& web = state_of(service);
    web.session_poll_in_flight = true;
    start_request(service, [vault = std::move(vault), refused = web.refused_tokens] {
        return api::ApiAnswer(api::answer::StoredToken{vault ? vault::usable_token(*vault, refused) : std::nullopt});
    });
}

// The costly work on a document (type checks, preparing, writing its text) is done on the request
// thread, so that the answer's handler finds it finished. The ticket comes back unchanged with the
// answer, to tell this opening from another. A failed fetch, or a document over the count limit,
// is answered with neither `prepared` nor `text`.
void request_arena_document(Service& service, const std::string& id, std::uint64_t ticket)
{
    State& web = state_of(service);
    ++web.arena_requests;
    start_read(service, [id, ticket](const api::ApiHandle& handle) {
        auto fetched = api::get_arena_document(handle, id);
        std::optional<PreparedArena> prepared;
        std::optional<std::string> text;
        // A document past the counts an arena holds is refused by the answer's handler, its limit named: nothing is
        // made of it here (its ids, its copies, its first snapshot).
        if (fetched && !::arena::validate::over_count_limit(fetched->document)) {
            // This has to come before prepare_arena, which takes the document by move.
            std::vector<arena::WrongType> wrong = arena::wrong_types(fetched->document, fetched->too_large_numbers);
            // A document shown read-only is never saved: its text stays as it came, whatever ids the install gives.
            if (!wrong.empty())
                text = saved_text(fetched->document);
            // From here on the document inside `fetched` is moved from: the answer still carries
            // `fetched`, but the arena is to be read from `prepared`. For an arena without wrong
            // types the text is written after this step, so it holds whatever preparing changed.
            prepared = prepare_arena(std::move(fetched->document), std::move(wrong));
            if (!text)
                text = saved_text(prepared->arena);
        }
        return api::ApiAnswer(
            api::answer::OpenDocument{std::move(fetched), ticket, false, std::move(prepared), std::move(text)});
    });
}

void request_copy_to(Service& service, const std::string& id, std::optional<base::Uuid> team)
{
    State& web = state_of(service);
    std::optional<std::string> target;
    if (team) {
        // This general label stays when the team is not among the loaded ones. Without a team
        // `target` is empty.
        target = "the team's library";
        for (const auto& choice : web.teams)
            if (choice.id == *team)
                target = choice.label;
    }
    ++web.arena_requests;
    start_request(service, [handle = web.handle, id, team, target, ticket = web.open_ticket] {
        return api::ApiAnswer(api::answer::Copied{api::copy_arena(handle, id, team), target, ticket});
    });
}

void request_visibility(Service& service, const std::string& id, bool publish)
{
    State& web = state_of(service);
    ++web.arena_requests;
    start_request(service, [handle = web.handle, id, publish] {
        return api::ApiAnswer(api::answer::Visibility{id, api::set_published(handle, id, publish), publish});
    });
}

// The id and name travel with the answer, so that it can be reported without the arena's row.
void request_delete(Service& service, const std::string& id, const std::string& name)
{
    State& web = state_of(service);
    ++web.arena_requests;
    start_request(service, [handle = web.handle, id, name] {
        return api::ApiAnswer(api::answer::Deleted{api::delete_arena(handle, id), id, name});
    });
}

// Gives true only when a save was started. The cheap tests of the state and the id come before the
// text is written, and the tests that need the text come last. The caller's thread takes just the
// snapshot's pieces; putting the document together, sending it and looking for a lost save are
// left to the request thread.
bool save_if_changed(Service& service, const base::json::Value& arena, std::optional<OpenRevision> revision,
                     SaveSource source)
{
    State& web = state_of(service);
    if (!web.origin || !signed_in(web) || web.conflict || web.not_owner || web.read_only)
        return false;
    // The origin's id and revision are what the document is saved under, so an arena with another
    // id would overwrite the wrong one.
    if (::arena::json::str_field(arena, "Id") != web.origin->id)
        return false;
    // A copy: the memo of the open text may be written again before the request is made.
    const std::string text = open_text(web, arena, revision);
    // Without a recorded saved text there is nothing to compare with, and the save goes on.
    if (web.origin->saved_text && text == *web.origin->saved_text)
        return false;
    if (save_blocker(arena))
        return false;
    if (save_waits_on_refusal(web, text))
        return false;
    web.saving = true;
    // The text sent is one the autosave has seen: its failure is not lifted as if the arena had changed since.
    web.last_seen_text = text;
    // A copy, since the state's origin may be replaced or, by sign_out, reset while the request
    // runs.
    const ArenaOrigin origin = *web.origin;
    // The recorded snapshot is only its lists of pieces to copy here; without one, only what changed since the
    // snapshot near it is. The request thread puts the document together.
    auto pieces = std::make_shared<const SaveSnapshot>(
        take_save_snapshot(arena, source.recorded, source.near ? source.near : web.save_pieces.get()));
    // The pieces no longer kept are let go on the request thread, not here: after another arena was opened that is a
    // whole document.
    std::shared_ptr<const SaveSnapshot> previous = std::exchange(web.save_pieces, pieces);
    // The refusal counts only for the arena it was recorded for: a refusal of another arena does
    // not keep this one from being created in its team.
    const bool team_refused = web.team_refusal && web.team_refusal->first == origin.id;
    start_request(service, [handle = web.handle, origin, pieces = std::move(pieces), previous = std::move(previous),
                            text, team_refused, earlier = unanswered_saves(web, origin.id)] {
        // A known arena whose revision is unconfirmed fails here without any call to the service.
        // A new arena passes, as creating it needs no revision.
        if (!origin.is_new && origin.revision_unconfirmed)
            return api::ApiAnswer(api::answer::Saved{base::unexpected(unconfirmed_revision()), origin.id, text});
        const base::json::Value document = snapshot_document(*pieces);
        // A known arena is saved over its revision. A new one is created in its team, or without a
        // team when it has none or the team create was refused before.
        api::CallResult<contract::ArenaSaved> result =
            !origin.is_new ? api::save_with_flights(handle, origin.id, origin.revision, document)
            : origin.team && !team_refused ? api::create_team_with_flights(handle, *origin.team, document)
                                           : api::create_with_flights(handle, document);
        // The digests also go out with the answer, so that a save whose answer was lost can be
        // remembered and recognised by a later one.
        std::vector<base::Sha256Digest> sent = sent_digests(document, text);
        result = find_own_save(handle, origin.id, document, std::move(result), sent, earlier);
        return api::ApiAnswer(api::answer::Saved{std::move(result), origin.id, text, std::move(sent)});
    });
    return true;
}

// Each arena gets a request of its own, so the answers may come back in any order. The slot is the
// arena's place in `arenas`: three arenas give the slots 0, 1 and 2 under one ticket.
void create_import_arenas(Service& service, const std::vector<base::json::Value>& arenas, std::uint64_t ticket)
{
    State& web = state_of(service);
    for (std::size_t slot = 0; slot < arenas.size(); ++slot)
        start_request(service, [handle = web.handle, document = without_service_members(arenas[slot]), ticket, slot] {
            return api::ApiAnswer(api::answer::ImportArena{api::create_with_flights(handle, document), ticket, slot});
        });
}

void create_import_set(Service& service, std::uint64_t ticket, base::json::Value body)
{
    State& web = state_of(service);
    start_request(service, [handle = web.handle, body = std::move(body), ticket] {
        return api::ApiAnswer(api::answer::ImportSet{api::create_set(handle, body), ticket});
    });
}

void create_round(Service& service, base::json::Value document)
{
    State& web = state_of(service);
    document = without_service_members(document);
    // Read before the document is moved into the call, because the answer names the round.
    std::string round(::arena::json::str_field(document, "Name"));
    ++web.pending_round_saves;
    start_request(service, [handle = web.handle, document = std::move(document), round = std::move(round)] {
        return api::ApiAnswer(api::answer::RoundSaved{api::create_with_flights(handle, document), round});
    });
}

// Starts one request for each arena that has results. Nothing is started, and false returned, when
// signed out, when the account is not loaded yet or when there are no groups. The groups are taken
// by value because their results are moved into the requests.
bool save_checks_elsewhere(Service& service, std::vector<std::pair<std::string, play::CheckResults>> groups)
{
    State& web = state_of(service);
    if (!signed_in(web) || !web.account || groups.empty())
        return false;
    // A run still under way is added to, not replaced: with 2 remaining, three groups of which one
    // is empty make it 4.
    CheckRun run = web.check_run.value_or(CheckRun{});
    for (auto& [arena_id, results] : groups) {
        if (results.empty())
            continue;
        ++run.remaining;
        // Empty groups were skipped above, so there is a first result. The name is copied out
        // before the results are moved into the call.
        std::string name = results.front().first.arena_name;
        start_request(service, [handle = web.handle, arena_id, name = std::move(name),
                            results = std::move(results)]() mutable {
            auto checks = std::make_shared<CheckedFlights>();
            // A copy, since the save below takes the results by move: a failed answer can still
            // carry them. On success the copy is replaced by what the save returned.
            checks->results = results;
            api::CallResult<CheckedFlights> saved =
                save_checked_flights(handle, arena_id, std::nullopt, std::move(results));
            if (!saved)
                return api::ApiAnswer(api::answer::ChecksSaved{name, std::move(checks), base::unexpected(saved.error())});
            *checks = std::move(*saved);
            return api::ApiAnswer(api::answer::ChecksSaved{name, std::move(checks), {}});
        });
    }
    web.check_run = std::move(run);
    return true;
}

// The slot is shared between the sign-in's worker and the state. The state takes it only when an
// address came back; on failure an earlier sign-in stays as it was and the error goes to the
// caller.
base::Result<std::string, std::string> start_browser_sign_in(Service& service, const std::string& site_url)
{
    State& web = state_of(service);
    auto slot = std::make_shared<login::SignInSlot>();
    auto address = login::start(web.workers, web.handle, site_url, slot, web.wake);
    if (address)
        web.sign_in = std::move(slot);
    return address;
}

// Signs out in the state at once, without waiting for the service. The logout and the vault's
// clearing run on a request thread, with copies of the old handle and token.
void sign_out(Service& service, std::string_view api_base_url, std::shared_ptr<const vault::Vault> vault)
{
    State& web = state_of(service);
    if (web.handle.token) {
        const std::string token = *web.handle.token;
        // Marked as refused before the request starts, because until that request has cleared the
        // vault a poll_session could still find the token there.
        web.refused_tokens.insert(token);
        // Started before the generation is raised and the handle replaced below, so it still goes
        // out with the old token.
        start_request(service, [handle = web.handle, vault = std::move(vault), token] {
            (void)api::logout(handle);
            // The token is named because the vault may by now hold a newer one, from another
            // sign-in, that has to stay.
            if (vault)
                vault::forget_token_if_same(*vault, token);
            return api::ApiAnswer(api::answer::Done{});
        });
    }
    web.account.reset();
    web.account_pending = false;
    web.teams.clear();
    web.rows.clear();
    web.notices.clear();
    web.origin.reset();
    web.conflict = web.not_owner = web.saving = false;
    web.save_error.reset();
    web.refusal.reset();
    web.pending.clear();
    web.too_old = false;
    // Requests still running were started under the old number, so their answers can be told from
    // those of the next account.
    ++web.account_generation;
    web.handle = api::new_handle(api_base_url, std::nullopt, std::nullopt);
    // Signed out, the shared session file is looked at again a little later, in case the launcher signs in.
    web.next_session_poll = std::chrono::steady_clock::now() + std::chrono::seconds(3);
}

} // namespace editor::backend
