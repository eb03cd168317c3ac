// The setup functions: plain writes of the state, which only the service may make.
#include "tolvo-editor/tests/web_state_setup.h"

#include "tolvo-editor/services/backend/service_access.h"

namespace editor::backend {

// Replaces the whole handle, its token included, so a token set earlier with set_token is lost;
// call this one first.
void set_handle(Service& web, api::ApiHandle handle) { state_of(web).handle = std::move(handle); }

// Changes the token alone: the account and its generation stay, so a test of an account switch
// must set those itself.
void set_token(Service& web, std::optional<std::string> token) { state_of(web).handle.token = std::move(token); }

// Counts up from the present value and clears nothing else.
void begin_generation(Service& web) { ++state_of(web).account_generation; }

void set_account_state(Service& web, std::optional<contract::Me> account, bool pending)
{
    // Must be a reference: both writes have to land in the service's own state, not in a copy.
    State& state = state_of(web);
    state.account = std::move(account);
    state.account_pending = pending;
}

// Adds to the tokens already refused, unlike the setters that replace their value.
void add_refused_token(Service& web, std::string token) { state_of(web).refused_tokens.insert(std::move(token)); }

void set_session_poll_in_flight(Service& web, bool in_flight) { state_of(web).session_poll_in_flight = in_flight; }

void set_origin(Service& web, std::optional<ArenaOrigin> origin) { state_of(web).origin = std::move(origin); }

void set_saving(Service& web, bool saving) { state_of(web).saving = saving; }

// Conflict, not_owner and save_error are separate members; setting one doesn't reset the others.
void set_conflict(Service& web, bool conflict) { state_of(web).conflict = conflict; }

void set_not_owner(Service& web, bool not_owner) { state_of(web).not_owner = not_owner; }

void set_save_error(Service& web, std::optional<std::string> error) { state_of(web).save_error = std::move(error); }

void set_team_refusal(Service& web, std::optional<std::pair<std::string, std::string>> refusal)
{
    // An empty optional takes the refusal away again.
    state_of(web).team_refusal = std::move(refusal);
}

void set_teams(Service& web, std::vector<api::TeamChoice> teams) { state_of(web).teams = std::move(teams); }

void set_notices(Service& web, std::vector<contract::OwnerNotice> notices)
{
    state_of(web).notices = std::move(notices);
}

void set_filters(Service& web, std::optional<CachedFilters> filters) { state_of(web).filters = std::move(filters); }

void set_sets_request(Service& web, std::optional<State::SetsRequest> request)
{
    state_of(web).sets_request = std::move(request);
}

void set_map_scan(Service& web, std::optional<State::MapScan> scan) { state_of(web).map_scan = std::move(scan); }

void set_import_batch(Service& web, std::optional<ImportBatch> batch) { state_of(web).import_batch = std::move(batch); }

void set_import_waiting_map(Service& web, std::optional<ImportResult> import)
{
    // Independent of the import waiting for an account: both can be set at once.
    state_of(web).import_waiting_map = std::move(import);
}

void set_import_waiting_account(Service& web, std::optional<ImportResult> import)
{
    state_of(web).import_waiting_account = std::move(import);
}

// Sets the count outright; it doesn't add to the saves already pending.
void set_pending_round_saves(Service& web, std::uint32_t count) { state_of(web).pending_round_saves = count; }

} // namespace editor::backend
