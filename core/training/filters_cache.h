#pragma once
// The training filters the list pages label their cards and fill their filter bars with, kept per page language
// and revalidated with the service's entity tag on every use, so that an unchanged list costs one answer without a
// body.
#include "core/state/app_state.h"

#include "contract/client/api_client.h"
#include "contract/client/request.h"
#include "contract/training_filters.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace training::filters {

using SharedFilters = std::shared_ptr<const contract::TrainingFilters>;
using FiltersCache = base::Locked<std::map<std::string, state::FiltersEntry>>;

// A copy of the language's entry, or none. Holds the cache's lock for the lookup only; throws base::PoisonedLock
// ("filters cache lock poisoned") on a poisoned cell.
std::optional<state::FiltersEntry> cached_filters(FiltersCache& cache, std::string_view language);

// The current filters of the context's language: a fresh answer is stored, a 304 keeps the entry; when the service
// cannot answer, "the training filters could not be read" is logged and the last good filters of the language are
// given, else none. Never fails. Blocks on the web API.
SharedFilters fetch_filters(FiltersCache& cache, const contract::client::ApiClient& client,
                            const contract::client::RequestContext& context);

} // namespace training::filters
