/*
 * Revalidates a language's entry with the service and stores a fresh answer. The lock is taken
 * briefly before and after the web call but not held during it, so a slow service does not block
 * other readers; two calls for one language may both ask, and the later store wins.
 */
#include "core/training/filters_cache.h"

#include "contract/client/training.h"

#include <spdlog/spdlog.h>

std::optional<state::FiltersEntry> training::filters::cached_filters(FiltersCache& cache, std::string_view language)
{
    auto entries = cache.lock();
    auto found = entries->find(std::string(language));
    if (found == entries->end())
        return std::nullopt;
    return found->second;
}

training::filters::SharedFilters training::filters::fetch_filters(FiltersCache& cache,
                                                                  const contract::client::ApiClient& client,
                                                                  const contract::client::RequestContext& context)
{
    std::string language = context.accept_language.value_or("");
    // The entry as it was when the call began is both the tag to send and the fallback.
    std::optional<state::FiltersEntry> known = cached_filters(cache, language);
    SharedFilters fallback = known ? known->filters : nullptr;
    auto fetched = contract::client::training::get_filters(client, context, known ? known->etag : "");
    if (!fetched) {
        spdlog::warn("training.filters: the training filters could not be read error={}", fetched.error().to_string());
        return fallback;
    }
    // An answer without fresh filters means unchanged, so the entry read before the call is given.
    auto* fresh = std::get_if<contract::client::FreshFilters>(&*fetched);
    if (!fresh)
        return fallback;
    // A new object is stored, so pages still holding the earlier pointer keep their filters
    // intact.
    auto filters = std::make_shared<const contract::TrainingFilters>(std::move(fresh->filters));
    cache.lock()->insert_or_assign(std::move(language), state::FiltersEntry{std::move(fresh->etag), filters});
    return filters;
}
