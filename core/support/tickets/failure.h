#pragma once
// How the ticket handlers sort a failed web API call (switched off, refused, unavailable, or a local error) and the
// answers the ticket pages give for them: the tickets-off page, the rate-limit page, or the local error.
#include "core/page/loading.h"
#include "core/state/app_state.h"

#include "contract/api_error.h"
#include "web/response.h"
#include "web/web_error.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace tickets {

struct Off {};
struct Refused {
    std::uint16_t status = 0;
    contract::Problem problem;
    std::optional<std::uint64_t> retry_after;
};
struct Unavailable {
    contract::ApiError error;
};
struct Web {
    web::WebError error;
};
using TicketFailure = std::variant<Off, Refused, Unavailable, Web>;

// 409, 413, 415, 422 and 429 are refusals of this request; 503 "support.disabled" is Off; other 5xx and transport
// failures are Unavailable; the rest is the local error of web::error::from_api_error.
TicketFailure classify_failure(contract::ApiError error);

// The tickets status page (its title and text in the dashboard layout) with `status`.
web::Response status_page(web::page::LoadedPage loaded, unsigned status, std::string title, std::string text);

// The badge switched off and the status page "tickets are switched off", 503.
web::Response tickets_off_page(const state::AppState& state, web::page::LoadedPage loaded);

// The answer of a ticket page whose web call failed: the tickets-off page, the rate-limit page (429), a logged
// refusal as 500, or the local error of the failure.
web::Response refused_page(const state::AppState& state, web::page::LoadedPage loaded, contract::ApiError error);

} // namespace tickets
