/*
 * Polls the web service for its language list and installs it in the shared texts. The coroutine
 * waits for a tick, hands one blocking round to the runtime's pool and logs the outcome. A round
 * fetches the rows, converts them, normalises them and applies them, in that order. An error ends
 * only its own round, so the loop goes on to the next tick.
 */
#include "core/i18n_refresh/language_refresh.h"

#include "i18n/locale_list.h"

#include "contract/client/account.h"

#include "base/interval.h"

#include <boost/asio/this_coro.hpp>
#include <spdlog/spdlog.h>

namespace {

i18n::LocaleStatus to_status(contract::LocaleStatus status)
{
    // The cases name the three statuses without a default, which lets a compiler warn when an
    // enumerator is added but not mapped.
    switch (status) {
    case contract::LocaleStatus::disabled:
        return i18n::LocaleStatus::disabled;
    case contract::LocaleStatus::hidden:
        return i18n::LocaleStatus::hidden;
    case contract::LocaleStatus::public_:
        return i18n::LocaleStatus::public_;
    }
    // Reached only by a value that matches no case; such a language counts as disabled.
    return i18n::LocaleStatus::disabled;
}

} // namespace

i18n::LocaleInfo i18n_refresh::to_locale_info(contract::LocaleInfo row)
{
    return i18n::LocaleInfo { std::move(row.code), std::move(row.native_name), std::move(row.format_locale),
        to_status(row.status), std::move(row.fallback), row.sort_order };
}

std::vector<i18n::LocaleInfo> i18n_refresh::to_locale_infos(std::vector<contract::LocaleInfo> rows)
{
    std::vector<i18n::LocaleInfo> out;
    out.reserve(rows.size());
    for (contract::LocaleInfo& row : rows)
        out.push_back(to_locale_info(std::move(row)));
    return out;
}

base::Result<bool, contract::ApiError> i18n_refresh::refresh_languages_once(
    const contract::client::ApiClient& client, i18n::Texts& texts)
{
    // On an error TRY returns it from here, before the texts are touched, which is why the
    // registry in force survives a failed request.
    auto locales = TRY(contract::client::get_locales(client, contract::client::RequestContext {}));
    return i18n::texts::apply_locales(texts, i18n::texts::normalise_locales(to_locale_infos(std::move(locales))));
}

boost::asio::awaitable<void> i18n_refresh::refresh_languages(base::Runtime& runtime, contract::client::ApiClient client,
    std::shared_ptr<i18n::Texts> texts, std::chrono::steady_clock::duration interval)
{
    // The immediate first tick makes the first round run at start instead of one interval later.
    base::Interval ticks(co_await boost::asio::this_coro::executor, interval, base::FirstTick::immediate);
    for (;;) {
        co_await ticks.tick();
        // The lambda may hold references because client and texts are parameters by value: they
        // live in the coroutine's frame, which stays suspended here until the blocking call is
        // done.
        auto refreshed
            = co_await runtime.run_blocking([&client, &texts] { return refresh_languages_once(client, *texts); });
        if (!refreshed) {
            spdlog::warn("i18n.texts: reading the language registry failed error={}", refreshed.error().to_string());
        } else if (*refreshed) {
            // Until this line a kept language other than Polish is shown in Polish: say when the list came in.
            std::string codes;
            for (const i18n::LocaleInfo& row : i18n::texts::current_texts(*texts)->locales)
                codes += (codes.empty() ? "" : ",") + row.code;
            // Logged only for a round that installed a registry; a successful round that returned
            // false logs nothing.
            spdlog::info("i18n.texts: the service's language list is in force languages={}", codes);
        }
    }
}
