// What the service keeps of its answers on its own: the account's teams, the staff's notices, the sets of the open
// arena, the training filters' cache and the stored session's poll.
#include "tolvo-editor/services/backend/backend.h"

#include <algorithm>
#include <cstdio>

namespace editor::backend {

void adopt_session(State& web, std::string_view api_base_url, std::string token,
                   std::optional<std::string> steam_id)
{
    web.too_old = false;
    ++web.account_generation;
    web.handle = api::new_handle(api_base_url, std::move(token), std::move(steam_id));
    fetch_filters(web);
    web.account.reset();
    web.account_pending = true;
    fetch_account(web);
}

void take_teams(State& web, api::answer::Teams answer)
{
    if (answer.result)
        web.teams = std::move(*answer.result);
}

bool take_notices(State& web, api::answer::Notices answer)
{
    if (!answer.result)
        return false;
    web.notices = std::move(answer.result->items);
    return std::any_of(web.notices.begin(), web.notices.end(),
                       [](const contract::OwnerNotice& notice) { return !notice.read; });
}

void take_arena_sets(State& web, api::answer::ArenaSets answer)
{
    const bool team = web.origin && web.origin->id == answer.arena_id && web.origin->team;
    const contract::ListSection expected = team ? contract::ListSection::team : contract::ListSection::mine;
    if (!web.sets_request || web.sets_request->arena_id != answer.arena_id || answer.section != expected)
        return;
    web.sets_request->sets = answer.result ? std::move(*answer.result) : std::vector<contract::SetSummary>{};
}

void take_filters(State& web, api::answer::Filters answer, const std::filesystem::path& cache_file)
{
    if (!answer.result)
        return;
    auto* fresh = std::get_if<contract::client::FreshFilters>(&*answer.result);
    if (!fresh)
        return;
    CachedFilters cache;
    cache.etag = fresh->etag.empty() ? std::nullopt : std::optional<std::string>(fresh->etag);
    cache.filters = std::move(fresh->filters);
    web.filters = cache;
    auto written = settings::save_cached_filters(cache_file, cache);
    if (!written)
        std::fprintf(stderr, "the dictionary couldn't be written: %s\n", settings::to_string(written.error()).c_str());
}

std::optional<std::string> take_stored_token(State& web, api::answer::StoredToken answer, bool current)
{
    web.session_poll_in_flight = false;
    web.next_session_poll = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    if (answer.token && current && !web.handle.token && !web.refused_tokens.contains(*answer.token))
        return std::move(answer.token);
    return std::nullopt;
}

} // namespace editor::backend
