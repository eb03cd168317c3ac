#pragma once
// The vote and report posts of the arena and set pages: each passes the player's vote or report on to the web
// service and returns to the posting page, with a message when the service refused or, for a report, when it was
// sent.
#include "core/state/app_state.h"
#include "web/request.h"
#include "web/response.h"

#include "contract/client/bodies.h"

#include "base/result.h"

#include <optional>
#include <string>
#include <string_view>

namespace routes::training::votes {

enum class VoteChoice { up, down, none };

// "up", "down" and "none", exactly; any other text is no vote.
std::optional<VoteChoice> read_vote(std::string_view value);

// POST /dashboard/arenas/{id}/vote and /dashboard/sets/{id}/vote.
web::Response vote_arena(const state::AppState& state, web::Request& request);
web::Response vote_set(const state::AppState& state, web::Request& request);

} // namespace routes::training::votes

namespace routes::training::reports {

struct Report {
    contract::client::ReportReason reason = contract::client::ReportReason::impossible;
    std::optional<std::string> note; // trimmed; none when nothing was left
    friend bool operator==(const Report&, const Report&) = default;
};

// The report of the form: a reason of the route's list (sets take no "wrong_category"), byte for byte, and a note of
// at most 280 characters once trimmed of white space. None for any other form.
std::optional<Report> check_report(std::string_view reason, std::string_view note, bool wrong_category_accepted);

// POST /dashboard/arenas/{id}/report and /dashboard/sets/{id}/report.
web::Response report_arena(const state::AppState& state, web::Request& request);
web::Response report_set(const state::AppState& state, web::Request& request);

} // namespace routes::training::reports
