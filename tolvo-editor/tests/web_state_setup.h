#pragma once
// Puts the web service straight into a known state, without the requests and answers that would lead there: for
// the tests, which start from the state a run leaves. The editor itself changes the state only through the
// service's functions (backend.h).
#include "tolvo-editor/services/backend/state.h"

#include "contract/account.h"
#include "contract/notices.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace editor::backend {

void set_handle(Service& web, api::ApiHandle handle);
void set_token(Service& web, std::optional<std::string> token);
// A new account generation: answers asked for before it are late.
void begin_generation(Service& web);
void set_account_state(Service& web, std::optional<contract::Me> account, bool pending);
void add_refused_token(Service& web, std::string token);
void set_session_poll_in_flight(Service& web, bool in_flight);

void set_origin(Service& web, std::optional<ArenaOrigin> origin);
void set_saving(Service& web, bool saving);
void set_conflict(Service& web, bool conflict);
void set_not_owner(Service& web, bool not_owner);
void set_save_error(Service& web, std::optional<std::string> error);
void set_team_refusal(Service& web, std::optional<std::pair<std::string, std::string>> refusal);

void set_teams(Service& web, std::vector<api::TeamChoice> teams);
void set_notices(Service& web, std::vector<contract::OwnerNotice> notices);
void set_filters(Service& web, std::optional<CachedFilters> filters);
void set_sets_request(Service& web, std::optional<State::SetsRequest> request);
void set_map_scan(Service& web, std::optional<State::MapScan> scan);

void set_import_batch(Service& web, std::optional<ImportBatch> batch);
void set_import_waiting_map(Service& web, std::optional<ImportResult> import);
void set_import_waiting_account(Service& web, std::optional<ImportResult> import);
void set_pending_round_saves(Service& web, std::uint32_t count);

} // namespace editor::backend
