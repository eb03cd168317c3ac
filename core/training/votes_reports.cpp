/*
 * Answers the forms with which a player votes on or reports an arena or a set. The handlers share
 * one path: `open` loads the page context and the form, the form's texts are turned into contract
 * values, the web service is called with the opened context, and the outcome becomes a redirect.
 * An unknown vote goes back without a message and an invalid report goes back with one; neither
 * reaches the service. Set ids must parse as UUIDs, while arena ids are passed on as plain text.
 */
#include "core/training/votes_reports.h"

#include "core/http/redirect_with_flash.h"
#include "core/page/loading.h"
#include "core/training/forms.h"
#include "core/training/outcomes.h"

#include "web/forms/extract.h"
#include "web/safe_back_path.h"

#include "contract/client/training.h"

#include "base/utf8.h"
#include "base/uuid.h"
#include "base/white_space.h"

#include <algorithm>

namespace {

// Counted in characters, not bytes, so a note in a non-Latin script gets the same room: 280 pass,
// 281 do not.
constexpr std::size_t longest_note = 280;

template <typename Form>
struct Opened {
    contract::client::RequestContext api;
    Form form;
};

// The page context first (its failure is the answer), then the form; only the context's web API values are kept.
template <typename Form>
base::Result<Opened<Form>, web::Response> open(const state::AppState& state, web::Request& request)
{
    auto loaded = web::page::load_page_with_notices(request, state);
    if (!loaded)
        return base::unexpected(web::into_response(std::move(loaded.error())));
    // A form error is passed on as it is, whereas the page error above first has to be turned into
    // a response.
    auto form = web::forms::read_form<Form>(request);
    if (!form)
        return base::unexpected(std::move(form).error());
    return Opened<Form>{std::move(loaded->context.api), std::move(*form)};
}

// Reduces a vote's outcome to success or error, because the redirect has no use for the new vote
// state.
base::Result<void, contract::ApiError> dropped(const base::Result<contract::VoteState, contract::ApiError>& outcome)
{
    if (!outcome)
        return base::unexpected(outcome.error());
    return {};
}

// The answer to a vote value that can't be read. `next` comes from the form, so it is followed
// only if safe_back_path accepts it; without a usable one the player lands on the arena list, for
// set votes too.
web::Response no_vote(const std::optional<std::string>& next)
{
    std::optional<std::string> back = next ? web::safe_back_path(*next) : std::nullopt;
    return web::Response::see_other(back.value_or("/dashboard/arenas"));
}

} // namespace

// "none" is a real choice that withdraws a vote, while an empty result means that nothing is sent
// at all.
std::optional<routes::training::votes::VoteChoice> routes::training::votes::read_vote(std::string_view value)
{
    if (value == "up")
        return VoteChoice::up;
    if (value == "down")
        return VoteChoice::down;
    if (value == "none")
        return VoteChoice::none;
    return std::nullopt;
}

web::Response routes::training::votes::vote_arena(const state::AppState& state, web::Request& request)
{
    auto opened = open<web::forms::VoteForm>(state, request);
    if (!opened)
        return std::move(opened).error();
    std::string arena(request.param("id").value_or(""));
    auto choice = read_vote(opened->form.value);
    if (!choice)
        return no_vote(opened->form.next);
    // Clearing is a call of its own, so the inner choice has only up and down left to tell apart.
    base::Result<contract::VoteState, contract::ApiError> outcome =
        *choice == VoteChoice::none
            ? contract::client::training::clear_arena_vote(*state.api, opened->api, arena)
            : contract::client::training::vote_arena(*state.api, opened->api, arena,
                                                     *choice == VoteChoice::up ? contract::Vote::up
                                                                               : contract::Vote::down);
    return vote_redirect(state, dropped(outcome), opened->form.next);
}

web::Response routes::training::votes::vote_set(const state::AppState& state, web::Request& request)
{
    auto opened = open<web::forms::VoteForm>(state, request);
    if (!opened)
        return std::move(opened).error();
    // The set's id is checked before the value, so a text that is no set id never reaches the service.
    auto set = base::Uuid::parse(request.param("id").value_or(""));
    if (!set)
        return web::into_response(web::NotFound{});
    // Read after the id, so a bad set id answers "not found" whatever the vote says.
    auto choice = read_vote(opened->form.value);
    if (!choice)
        return no_vote(opened->form.next);
    base::Result<contract::VoteState, contract::ApiError> outcome =
        *choice == VoteChoice::none
            ? contract::client::training::clear_set_vote(*state.api, opened->api, *set)
            : contract::client::training::vote_set(*state.api, opened->api, *set,
                                                   *choice == VoteChoice::up ? contract::Vote::up
                                                                             : contract::Vote::down);
    return vote_redirect(state, dropped(outcome), opened->form.next);
}

// Checks the reason first and then the note, and one failure discards the whole report. With the
// flag false, "wrong_category" falls through to the last branch like any unknown reason.
std::optional<routes::training::reports::Report> routes::training::reports::check_report(std::string_view reason,
                                                                                        std::string_view note,
                                                                                        bool wrong_category_accepted)
{
    Report report;
    if (reason == "impossible")
        report.reason = contract::client::ReportReason::impossible;
    else if (reason == "low_quality")
        report.reason = contract::client::ReportReason::low_quality;
    else if (reason == "offensive")
        report.reason = contract::client::ReportReason::offensive;
    else if (reason == "wrong_category" && wrong_category_accepted)
        report.reason = contract::client::ReportReason::wrong_category;
    else
        return std::nullopt;
    std::string_view trimmed = base::trim_white_space(note);
    // Measured after trimming: 280 characters with five spaces around them still pass.
    if (base::utf8_character_count(trimmed) > longest_note)
        return std::nullopt;
    // A note of nothing but white space is left unset instead of being sent as an empty text.
    if (!trimmed.empty())
        report.note = std::string(trimmed);
    return report;
}

web::Response routes::training::reports::report_arena(const state::AppState& state, web::Request& request)
{
    auto opened = open<web::forms::ReportForm>(state, request);
    if (!opened)
        return std::move(opened).error();
    std::string arena(request.param("id").value_or(""));
    // Arenas accept the "wrong_category" reason, hence the true.
    auto report = check_report(opened->form.reason, opened->form.note, true);
    if (!report)
        return web::redirect_with_flash(state, "error-report-invalid", opened->form.next, "/dashboard/sets");
    auto sent = contract::client::training::report_arena(*state.api, opened->api, arena, report->reason, report->note);
    return report_redirect(state, sent, opened->form.next);
}

web::Response routes::training::reports::report_set(const state::AppState& state, web::Request& request)
{
    auto opened = open<web::forms::ReportForm>(state, request);
    if (!opened)
        return std::move(opened).error();
    // An id that is no UUID, or a missing one read as empty text, ends here before the report is
    // looked at.
    auto set = base::Uuid::parse(request.param("id").value_or(""));
    if (!set)
        return web::into_response(web::NotFound{});
    // False, since "wrong_category" is no valid reason for a set.
    auto report = check_report(opened->form.reason, opened->form.note, false);
    if (!report)
        return web::redirect_with_flash(state, "error-report-invalid", opened->form.next, "/dashboard/sets");
    auto sent = contract::client::training::report_set(*state.api, opened->api, *set, report->reason, report->note);
    return report_redirect(state, sent, opened->form.next);
}
