// The service's state changes that the shell's orchestration asks for: each keeps the state's own rules (a new
// origin clears the last one's refusals, a round's answers are counted until none is left) in one place.
#include "tolvo-editor/services/backend/backend.h"
#include "tolvo-editor/services/backend/service_access.h"

#include "tolvo-editor/services/files/vault.h"

#include <algorithm>
#include <utility>

namespace editor::backend {

// The handle and the cached filters are in place before the fetch, because the request copies the
// handle as it is then and sends the cached tag. Started any earlier, it would go out without
// either.
void start(Service& service, std::string_view api_base_url, std::optional<std::string> steam_id,
           std::optional<std::string> launcher_request, std::optional<CachedFilters> filters)
{
    State& web = state_of(service);
    web.handle = api::new_handle(api_base_url, std::nullopt, std::move(steam_id));
    web.launcher_request = std::move(launcher_request);
    web.filters = std::move(filters);
    // The filters are the service's whoever is signed in: asked for at once, with the cached tag.
    fetch_filters(service);
}

void set_waker(Service& service, api::Waker wake) { state_of(service).wake = std::move(wake); }

void end_account_request(Service& service) { state_of(service).account_pending = false; }

// Only the Steam id and the base address change: the token is carried over from the old handle,
// and the account generation stays, so requests under way still count as this account's.
void remake_handle(Service& service, std::string_view api_base_url, std::string steam_id)
{
    State& web = state_of(service);
    web.handle = api::new_handle(api_base_url, web.handle.token, std::move(steam_id));
}

void set_account(Service& service, contract::Me account) { state_of(service).account = std::move(account); }

// The handle, the open arena's origin and the account generation are left as they are; ending the
// session itself is left to `end_session`.
void forget_account(Service& service)
{
    State& web = state_of(service);
    web.account.reset();
    web.rows.clear();
    web.teams.clear();
}

bool mark_too_old(Service& service)
{
    // The exchange gives the flag's former value, so the call that raises it returns true and
    // further calls return false while it stays up.
    return !std::exchange(state_of(service).too_old, true);
}

std::optional<std::string> refuse_session_token(Service& service, const vault::Vault* vault)
{
    State& web = state_of(service);
    if (!web.handle.token)
        return std::nullopt;
    // Without a vault the refusal is remembered in this state only, and there is no other place to
    // look for a newer token.
    if (!vault) {
        web.refused_tokens.insert(*web.handle.token);
        return std::nullopt;
    }
    return vault::refuse_token(*vault, *web.handle.token, web.refused_tokens);
}

void end_session(Service& service, std::string_view api_base_url, std::optional<std::string> steam_id)
{
    State& web = state_of(service);
    // Answers carry the generation their request started under, so raising it lets those of the
    // ended session be told from later ones.
    ++web.account_generation;
    web.handle = api::new_handle(api_base_url, std::nullopt, std::move(steam_id));
}

void ask_to_open(Service& service, std::string id) { state_of(service).handed_open = std::move(id); }

std::optional<std::string> take_handed_open(Service& service)
{
    // The exchange empties the slot as it reads it, so a second call gets none. An id asked for
    // before the first was taken replaces it.
    return std::exchange(state_of(service).handed_open, std::nullopt);
}

std::optional<std::string> take_launcher_request(Service& service)
{
    return std::exchange(state_of(service).launcher_request, std::nullopt);
}

void show_notices(Service& service) { state_of(service).show_notices = true; }
void notices_shown(Service& service) { state_of(service).show_notices = false; }

namespace {

// The service names the owner and the author of a listed arena by the player's Steam id, as the "Owner" of its
// documents; the editor knows the player by account id (the rows it makes itself say so), and a row of the
// player's own library must read as the player's, not as another's community arena.
void name_player_by_account(const State& web, ArenaRow& row)
{
    // An empty Steam id must not get through: it would match a row whose owner is an empty string
    // and give that row to the player.
    if (!web.account || web.account->steam.steam_id64.empty())
        return;
    const std::string account = web.account->id.to_string();
    for (std::optional<std::string>* who : {&row.owner, &row.author})
        if (*who == web.account->steam.steam_id64)
            *who = account;
}

} // namespace

// Names are replaced against the account known now. Rows taken before the account is set keep the
// ids they came with, as `set_account` does not go over them.
void set_rows(Service& service, std::vector<ArenaRow> rows)
{
    State& web = state_of(service);
    for (ArenaRow& row : rows)
        name_player_by_account(web, row);
    web.rows = std::move(rows);
}

void put_row(Service& service, ArenaRow row)
{
    name_player_by_account(state_of(service), row);
    std::vector<ArenaRow>& rows = state_of(service).rows;
    const auto existing = std::find_if(rows.begin(), rows.end(), [&](const ArenaRow& r) { return r.id == row.id; });
    // The row is replaced whole, so a mark such as `changes_required` lasts only when the new row
    // carries it too.
    if (existing != rows.end())
        *existing = std::move(row);
    else
        rows.push_back(std::move(row));
}

void remove_row(Service& service, const std::string& id)
{
    std::erase_if(state_of(service).rows, [&](const ArenaRow& row) { return row.id == id; });
}

void mark_changes_required(Service& service, const std::string& id)
{
    for (ArenaRow& row : state_of(service).rows)
        if (row.id == id) {
            row.changes_required = true;
            return;
        }
}

void arena_request_answered(Service& service)
{
    std::uint32_t& requests = state_of(service).arena_requests;
    // The count is unsigned: an answer with none outstanding leaves it at 0, where a plain
    // decrement would wrap to 4294967295.
    requests -= requests > 0 ? 1 : 0;
}

void bind_origin(Service& service, std::optional<ArenaOrigin> origin)
{
    State& web = state_of(service);
    web.origin = std::move(origin);
    web.conflict = web.not_owner = false;
    web.save_error.reset();
    web.refusal.reset();
}

void take_opened(Service& service, ArenaOrigin origin)
{
    State& web = state_of(service);
    // Read before the origin is moved into the state on the next line.
    web.not_owner = !origin.may_change;
    web.origin = std::move(origin);
    web.conflict = false;
    web.save_error.reset();
    web.refusal.reset();
    web.last_seen_text.reset();
}

void drop_origin(Service& service) { state_of(service).origin.reset(); }

namespace {

// `held` is true only when setting the arena aside added the hold itself. A hold that was there
// before, such as that of an offered copy, is left for its owner to end.
void release_set_aside(State& web)
{
    if (web.set_aside && web.set_aside->held) {
        web.unsaved.held.erase(web.set_aside->origin.id);
        web.unsaved.kept_digest = {};
    }
    web.set_aside.reset();
}

} // namespace

void set_aside_new_arena(Service& service, std::uint64_t ticket)
{
    State& web = state_of(service);
    if (!web.origin) {
        // With nothing bound, an earlier open has already left the arena. If it was set aside for
        // ticket 4 and ticket 5 now opens, it moves to 5: the answer to 4 gets none from
        // `take_set_aside`, the answer to 5 gets the arena.
        if (web.set_aside)
            web.set_aside->ticket = ticket;
        return;
    }
    // This comes before the new hold is inserted. For the same id, the insert would otherwise find
    // the old hold, and releasing that afterwards would leave the arena with none.
    release_set_aside(web);
    if (!web.origin->is_new)
        return;
    // Unbound while it waits, the document would count as unchanged and its copy be removed.
    const bool held = web.unsaved.held.insert(web.origin->id).second;
    // The origin is copied, not moved: the arena stays bound until the caller drops or replaces
    // it.
    web.set_aside = State::SetAside{ticket, *web.origin, held};
}

std::optional<ArenaOrigin> take_set_aside(Service& service, std::uint64_t ticket)
{
    State& web = state_of(service);
    if (!web.set_aside || web.set_aside->ticket != ticket)
        return std::nullopt;
    // Copied out first, since the release still reads the id from the set-aside origin and then
    // destroys it.
    ArenaOrigin origin = web.set_aside->origin;
    release_set_aside(web);
    return origin;
}

void clear_save_error(Service& service) { state_of(service).save_error.reset(); }

void forget_team_refusal(Service& service, const std::string& id)
{
    State& web = state_of(service);
    if (web.team_refusal && web.team_refusal->first == id)
        web.team_refusal.reset();
}

bool move_open_arena_to_own_library(Service& service)
{
    State& web = state_of(service);
    // Nothing has changed yet when this returns false, so a caller may ask without checking first.
    if (!web.origin || !web.origin->team)
        return false;
    web.origin->team.reset();
    // A missing row is no failure: the origin has already moved, and the call still returns true.
    for (ArenaRow& row : web.rows)
        if (row.id == web.origin->id) {
            row.team.reset();
            row.team_name.reset();
        }
    web.team_refusal.reset();
    web.save_error.reset();
    // The refusal was given while the arena was the team's, so it must not hold back a save into
    // the player's own library.
    web.refusal.reset();
    return true;
}

void note_close_intercepted(Service& service) { state_of(service).close_intercepted = true; }

// The state keeps the newest ticket given out, so an answer with a lower one belongs to an open
// that has since been replaced.
std::uint64_t next_open_ticket(Service& service) { return ++state_of(service).open_ticket; }

void queue_action(Service& service, ArenaAction action) { state_of(service).pending.push_back(std::move(action)); }

// The queue is left empty before the actions run, so one queued meanwhile lands in the new queue
// and not in the one being walked.
std::deque<ArenaAction> take_pending(Service& service) { return std::exchange(state_of(service).pending, {}); }

void drop_pending(Service& service) { state_of(service).pending.clear(); }

bool take_flights_notice(Service& service)
{
    State& web = state_of(service);
    if (!web.handle.flights_state)
        return false;
    std::uint8_t found = 1;
    // Only a notice of 1 passes and becomes 2, in one atomic step, so a single call reports it. At
    // any other value the exchange fails and writes that value into `found`, which is why it is
    // set afresh in each call.
    if (!web.handle.flights_state->notice.compare_exchange_strong(found, 2))
        return false;
    web.flights_dropped = true;
    return true;
}

std::optional<login::SignInResult> take_sign_in_result(Service& service)
{
    State& web = state_of(service);
    if (!web.sign_in)
        return std::nullopt;
    // An empty result means the sign-in is still running and is kept. The result is held in a
    // local, so ending the sign-in cannot take it away.
    std::optional<login::SignInResult> result = web.sign_in->take();
    if (result)
        web.sign_in.reset();
    return result;
}

bool tell_vault_failure_once(Service& service) { return !std::exchange(state_of(service).vault_failure_told, true); }

void keep_readonly_original(Service& service, std::optional<base::json::Value> original)
{
    State& web = state_of(service);
    web.readonly_original = std::move(original);
    // The revision was checked against the former original. Kept, it would let the new one pass
    // uncompared whenever the edit revision happened to be the same.
    web.readonly_checked.reset();
}

bool readonly_check_due(Service& service, std::uint64_t revision)
{
    State& web = state_of(service);
    // With no revision recorded the compare is due. Once 12 is recorded, 12 is not due and 13 is,
    // and the count goes up only for the latter.
    if (web.readonly_checked == revision)
        return false;
    ++web.readonly_compares;
    return true;
}

void readonly_checked(Service& service, std::uint64_t revision) { state_of(service).readonly_checked = revision; }

void hold_read_only(Service& service, bool read_only) { state_of(service).read_only = read_only; }

std::uint64_t next_import_ticket(Service& service) { return ++state_of(service).import_tickets; }

void begin_import_batch(Service& service, ImportBatch batch) { state_of(service).import_batch = std::move(batch); }

std::optional<ImportBatch> take_import_batch(Service& service)
{
    return std::exchange(state_of(service).import_batch, std::nullopt);
}

// There is one slot for the map and one for the account; a second import put into the same slot
// replaces the one waiting there.
void wait_for_map(Service& service, ImportResult import) { state_of(service).import_waiting_map = std::move(import); }

std::optional<ImportResult> take_import_waiting_map(Service& service)
{
    return std::exchange(state_of(service).import_waiting_map, std::nullopt);
}

void wait_for_account(Service& service, ImportResult import)
{
    state_of(service).import_waiting_account = std::move(import);
}

std::optional<ImportResult> take_import_waiting_account(Service& service)
{
    return std::exchange(state_of(service).import_waiting_account, std::nullopt);
}

void hold_for_account(Service& service, action::OpenImported arenas)
{
    state_of(service).arenas_waiting_account = std::move(arenas);
}

std::optional<action::OpenImported> take_arenas_waiting_account(Service& service)
{
    return std::exchange(state_of(service).arenas_waiting_account, std::nullopt);
}

// With two rounds out, a saved answer leaves one and gives none; a failed one then leaves zero and
// gives 1, and the tally starts again at 0. When all of them failed the result is 0, not none.
std::optional<std::uint32_t> take_round_answer(Service& service, bool saved)
{
    State& web = state_of(service);
    web.pending_round_saves -= web.pending_round_saves > 0 ? 1 : 0;
    if (saved)
        ++web.saved_rounds;
    if (web.pending_round_saves > 0)
        return std::nullopt;
    return std::exchange(web.saved_rounds, 0);
}

// The state holds no run until `keep_check_run` puts it back, so a caller with saves still left
// must do so.
std::optional<CheckRun> take_check_run(Service& service)
{
    return std::exchange(state_of(service).check_run, std::nullopt);
}

void keep_check_run(Service& service, CheckRun run) { state_of(service).check_run = std::move(run); }

} // namespace editor::backend
