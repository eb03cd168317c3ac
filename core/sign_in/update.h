#pragma once
// The launcher's own update as the pages drive it: starting it, the page that follows it while it downloads and
// installs, and the way to that page.
#include "core/state/app_state.h"
#include "web/request.h"
#include "web/response.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace routes::update {

// 303 to "/update?next=<path>", the path form-encoded.
web::Response redirect_to_update(std::string_view path);

// The whole per cent of `received` out of `total`, rounded down and at most 100; nothing without a total or with
// a total of 0.
std::optional<std::uint8_t> percent_of(std::uint64_t received, std::optional<std::uint64_t> total);

// GET /update?next=<path>: the update page while the update downloads or installs (it reloads itself every
// second); otherwise 303 to `next` when web::safe_back_path accepts it, else "/dashboard", and after a failed
// update first the flash "launcher-update-failed", the failure being cleared so that it is reported once.
web::Response update_page(const state::AppState& state, web::Request& request);

// POST /update with the form field `next`: starts the update and answers 303 to the update page; while an update
// is already under way it starts nothing and answers the same. When the update cannot start, logs it, sets the
// flash "launcher-update-off" when updates are off in this build, "launcher-update-running" when the setup program of
// an earlier start still runs and "launcher-update-failed" otherwise, and answers 303 to the safe `next` or
// "/dashboard".
web::Response install_update(const state::AppState& state, web::Request& request);

// POST /update/cancel with the form field `next`: stops the download under way, sets the flash
// "launcher-update-cancelled" and answers 303 to the safe `next` or "/dashboard"; when no download runs (the
// installation has begun) it answers 303 to the update page.
web::Response cancel_update(const state::AppState& state, web::Request& request);

} // namespace routes::update
