#include "i18n/language_refresh.h"

#include "base/interval.h"
#include "contract/client/account.h"

#include <boost/asio/this_coro.hpp>
#include <spdlog/spdlog.h>

base::Result<bool, contract::ApiError> i18n::texts::refresh_languages_once(
    const contract::client::ApiClient& client, Texts& texts)
{
    auto locales = TRY(contract::client::get_locales(client, contract::client::RequestContext {}));
    return apply_locales(texts, normalise_locales(std::move(locales)));
}

boost::asio::awaitable<void> i18n::texts::refresh_languages(base::Runtime& runtime, contract::client::ApiClient client,
    std::shared_ptr<Texts> texts, std::chrono::steady_clock::duration interval)
{
    base::Interval ticks(co_await boost::asio::this_coro::executor, interval, base::FirstTick::immediate);
    for (;;) {
        co_await ticks.tick();
        auto refreshed
            = co_await runtime.run_blocking([&client, &texts] { return refresh_languages_once(client, *texts); });
        if (!refreshed)
            spdlog::warn("i18n.texts: reading the language registry failed error={}", refreshed.error().to_string());
    }
}
