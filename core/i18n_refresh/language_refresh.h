#pragma once
// Keeps the language registry in step with the web service's language list: one request at start and then one per
// interval, on the async runtime. The service's rows become the i18n library's own rows here, so that i18n knows
// nothing of the API client.
#include "i18n/locale_info.h"
#include "i18n/texts.h"

#include "contract/api_error.h"
#include "contract/client/api_client.h"
#include "contract/locales.h"

#include "base/result.h"
#include "base/runtime.h"

#include <boost/asio/awaitable.hpp>

#include <chrono>
#include <memory>
#include <vector>

namespace i18n_refresh {

// The service's rows as the registry's rows, member for member and in the same order.
i18n::LocaleInfo to_locale_info(contract::LocaleInfo row);
std::vector<i18n::LocaleInfo> to_locale_infos(std::vector<contract::LocaleInfo> rows);

// GET v1/i18n/locales without any per-request value (no token, client address, request id or language: only the
// client's own headers go out), then apply_locales of the normalised list. Blocks until the answer is read: run
// it on the blocking pool. Returns whether a new registry was installed, or the error of the request or of reading
// its body, in which case the registry in force stays.
base::Result<bool, contract::ApiError> refresh_languages_once(
    const contract::client::ApiClient& client, i18n::Texts& texts);

// The background task: refresh_languages_once at once and then every `interval`, each on the runtime's blocking
// pool. A failure is logged ("i18n.texts: reading the language registry failed error=...") and the registry in
// force stays until a later round succeeds; there is no earlier retry. Runs until the runtime stops, which must
// outlive it.
boost::asio::awaitable<void> refresh_languages(base::Runtime& runtime, contract::client::ApiClient client,
    std::shared_ptr<i18n::Texts> texts, std::chrono::steady_clock::duration interval);

} // namespace i18n_refresh
