// Sending from the ticket pages: the preview of what a ticket carries, a new ticket with its attachments, and an
// answer to a ticket.
#include "core/support/tickets/pages.h"

#include "core/support/tickets/failure.h"
#include "core/support/tickets/upload.h"
#include "core/support/templates/new_ticket.h"
#include "core/support/templates/ticket.h"
#include "core/support/bundle.h"
#include "core/support/draft.h"
#include "core/support/forms.h"

#include "core/page/language_context.h"
#include "core/page/render.h"
#include "web/forms/extract.h"

#include "contract/client/support.h"
#include "i18n/texts.h"

#include "base/overloaded.h"
#include "base/white_space.h"

#include <spdlog/spdlog.h>

#include <array>
#include <stdexcept>
#include <utility>

namespace {

using ::tickets::NewTicketForm;

// The field names handed to form_errors for each form; they match the names of the posted fields.
constexpr std::array<std::string_view, 2> ticket_fields{"title", "body"};
constexpr std::array<std::string_view, 1> answer_fields{"body"};

// The service names a reply's text "body", as it names a new ticket's description, and refuses both with the same
// codes; the reply form tells them in words of a reply.
constexpr std::array<std::pair<std::string_view, std::string_view>, 2> answer_codes{{
    {"body.empty", "answer.empty"},
    {"body.length", "answer.length"},
}};

// Works on its own copy of the problem and changes only the codes listed under "body". Other
// fields, and codes that the table lacks, pass through unchanged.
contract::Problem in_words_of_a_reply(contract::Problem problem)
{
    auto body = problem.errors.find("body");
    if (body == problem.errors.end())
        return problem;
    // "body.empty" becomes "answer.empty". The inner loop runs on after a replacement, which is
    // harmless as long as no reply code is also a service code in the table.
    for (std::string& code : body->second)
        for (const auto& [service, reply] : answer_codes)
            if (code == service)
                code = reply;
    return problem;
}

// The bundle of the wanted parts; none when building it failed (logged).
std::optional<support::bundle::SupportBundle> collect_bundle(const state::AppState& state,
                                                             support::bundle::BundleParts parts)
{
    // Nothing wanted gives an empty bundle rather than none, so that an absent result means only
    // that building failed.
    if (!parts.logs && !parts.diagnostics)
        return support::bundle::SupportBundle{};
    try {
        return support::bundle::build_bundle(state, parts);
    } catch (const std::exception& failure) {
        spdlog::error("routes.tickets: building the support bundle failed error={}", failure.what());
        return std::nullopt;
    }
}

// Shows the form again with what the player entered. The page and the form are moved in, so a
// caller must finish reading from them, the localizer included, before the call.
web::Response form_page(web::page::LoadedPage loaded, NewTicketForm form, web::error::FormErrors errors,
                        unsigned status)
{
    auto view = ::tickets::new_ticket_view(std::move(loaded), std::move(form));
    view.errors = std::move(errors);
    return web::page::render_answer(::support::templates::render_new_ticket, view, status);
}

// Gives each kind of failure its own answer. Refused and Unavailable bring the form back with its
// entries, while Off and Web leave it for another response.
web::Response send_failed_page(const state::AppState& state, web::page::LoadedPage loaded, NewTicketForm form,
                               ::tickets::TicketFailure failure)
{
    return std::visit(
        base::Overloaded{
            [&](::tickets::Off&) { return ::tickets::tickets_off_page(state, std::move(loaded)); },
            [&](::tickets::Refused& refused) {
                // The service would refuse the same ids again; the player picks the pictures anew.
                if (refused.problem.code == "support.attachment_invalid")
                    form.attachment_ids.clear();
                // Built before form_page is called, because the localizer lives inside the page
                // that the call moves away.
                auto errors = web::error::form_errors(refused.problem, refused.retry_after,
                                                      *loaded.frame.language.localizer, ticket_fields);
                return form_page(std::move(loaded), std::move(form), std::move(errors), refused.status);
            },
            [&](::tickets::Unavailable& unavailable) {
                spdlog::warn("routes.tickets: sending a ticket failed error={}", unavailable.error.to_string());
                web::error::FormErrors errors;
                errors.message = loaded.frame.t("status-unavailable");
                return form_page(std::move(loaded), std::move(form), std::move(errors), 503);
            },
            [&](::tickets::Web& local) { return web::into_response(std::move(local.error)); },
        },
        failure);
}

// Recognizes the one refusal that create_ticket recovers from. Status and code must both match: a
// 503 with another code is still a failed send.
bool attachments_disabled(const contract::ApiError& error)
{
    const auto* api = error.get_if<contract::ApiError::Api>();
    return api && api->status == 503 && api->problem.code == "support.attachments_disabled";
}

} // namespace

web::Response routes::tickets::preview(const state::AppState& state, web::Request& request)
{
    auto language = web::page::language_context(i18n::texts::current_texts(*state.texts), state::locale(state));
    const i18n::Localizer& localizer = *language.localizer;
    auto query = web::forms::read_query<web::forms::TicketPreviewQuery>(request);
    if (!query)
        return std::move(query.error());
    // Only the exact value "1" switches a part on; "true" or "yes" leaves it off.
    support::bundle::BundleParts parts{query->logs == "1", query->diagnostics == "1"};
    if (!parts.logs && !parts.diagnostics)
        return web::Response::text(200, i18n::localizer::text(localizer, "tickets-preview-none"));
    auto bundle = collect_bundle(state, parts);
    if (!bundle)
        return web::into_response(web::Unexpected{});
    // Keeps the very texts shown here, so that create_ticket can send what the player has read
    // instead of building new ones. The session token ties them to the sign-in; without a token
    // nothing is kept and create_ticket builds the parts itself. The steady clock keeps the
    // draft's age independent of changes to the system time.
    if (auto token = state.session->token())
        support::draft::save_draft(*state.draft, *token, {bundle->diagnostics, bundle->logs},
                                   std::chrono::steady_clock::now());
    std::string text;
    // Puts an empty line between parts but none before the first. A part that the bundle lacks
    // still gets its heading, with nothing under it.
    auto block = [&](std::string_view heading_id, const std::optional<std::string>& part) {
        if (!text.empty())
            text += "\n\n";
        text += i18n::localizer::text(localizer, heading_id);
        text += "\n";
        text += base::trim_white_space_end(part.value_or(""));
    };
    if (parts.logs)
        block("tickets-preview-logs", bundle->logs);
    if (parts.diagnostics)
        block("tickets-preview-diagnostics", bundle->diagnostics);
    return web::Response::text(200, std::move(text));
}

// The order matters: the form is checked first, then the files are gathered from the draft or
// built, then uploaded, and only then is the ticket filed with their ids. Each failure before the
// filing returns early, so no ticket is created without the files it was meant to carry, except
// when the service has files switched off.
web::Response routes::tickets::create_ticket(const state::AppState& state, web::Request& request)
{
    auto loaded = web::page::load_page_with_notices(request, state);
    if (!loaded)
        return web::into_response(std::move(loaded.error()));
    // Tested before the form is read, so that a body that could not be read gets its own answer
    // instead of being checked as a form.
    if (auto body = request.body(); !body)
        return web::body_rejection(body.error());
    NewTicketForm form = ::tickets::read_form(web::forms::read_form_pairs(request));
    if (auto errors = ::tickets::check_form(form, *loaded->frame.language.localizer))
        return form_page(std::move(*loaded), std::move(form), std::move(*errors), 422);

    // Stays empty without a token; the parts are then built below.
    std::optional<support::draft::DraftTexts> draft;
    if (auto token = state.session->token())
        draft = support::draft::load_draft(*state.draft, *token, support::draft::ticket_draft_age,
                                           std::chrono::steady_clock::now());
    // A copy, since the form keeps its own ids: if sending fails, it is shown again with the
    // pictures still attached.
    std::vector<base::Uuid> attachment_ids = form.attachment_ids;
    // A draft's text counts only for a part ticked on this form, so logs that were previewed and
    // then unticked are not sent.
    std::optional<std::string> logs = form.logs && draft ? draft->logs : std::nullopt;
    std::optional<std::string> diagnostics = form.diagnostics && draft ? draft->diagnostics : std::nullopt;
    // Only what the draft could not supply is built. With both parts ticked and a draft holding
    // just the logs, this is {false, true}.
    support::bundle::BundleParts missing{form.logs && !logs, form.diagnostics && !diagnostics};
    if (missing.logs || missing.diagnostics) {
        auto bundle = collect_bundle(state, missing);
        if (!bundle)
            return web::into_response(web::Unexpected{});
        // The guards keep a text taken from the draft from being overwritten by the bundle's field
        // for a part it was not asked for.
        if (missing.logs)
            logs = std::move(bundle->logs);
        if (missing.diagnostics)
            diagnostics = std::move(bundle->diagnostics);
    }

    struct Part {
        std::optional<std::string> bytes;
        std::string_view content_type;
        contract::SupportAttachmentKind kind;
    };
    // Uploaded in this order. The logs' bytes are filled in below once compressed; a part whose
    // bytes stay empty is skipped. The diagnostics go up as plain JSON.
    std::array<Part, 2> parts{{{std::nullopt, "application/zstd", contract::SupportAttachmentKind::logs},
                               {std::move(diagnostics), "application/json", contract::SupportAttachmentKind::diagnostics}}};
    if (logs) {
        // Compression comes before the first upload, so a failure here ends the request with
        // nothing sent.
        try {
            parts[0].bytes = support::bundle::compress(std::move(*logs));
        } catch (const std::logic_error& failure) {
            spdlog::error("routes.tickets: compressing the logs failed error={}", failure.what());
            return web::into_response(web::Unexpected{});
        }
    }
    // Ids gained in this request are held apart from the form's until the loop is done.
    std::vector<base::Uuid> uploaded;
    bool without_files = false;
    for (Part& part : parts) {
        if (!part.bytes)
            continue;
        auto id = ::tickets::upload_attachment(*state.api, loaded->context.api, std::move(*part.bytes),
                                               part.content_type, part.kind);
        if (id) {
            uploaded.push_back(*id);
            continue;
        }
        if (std::holds_alternative<::tickets::UploadStorageFailed>(id.error())) {
            // The form carries only the ids it was posted with, so sending again uploads the logs
            // and diagnostics anew.
            web::error::FormErrors errors;
            errors.message = loaded->frame.t("tickets-upload-failed");
            return form_page(std::move(*loaded), std::move(form), std::move(errors), 502);
        }
        // Relies on an upload error being one of these two kinds; std::get would throw on any
        // other.
        auto& refused = std::get<::tickets::UploadApiFailed>(id.error());
        if (!attachments_disabled(refused.error))
            return send_failed_page(state, std::move(*loaded), std::move(form),
                                    ::tickets::classify_failure(std::move(refused.error)));
        // Files are switched off: the ticket goes without any, the screenshots included.
        without_files = true;
        // Ids already gained are dropped as well: if the logs were accepted and the diagnostics
        // then refused, the ticket carries neither. The loop stops, as a further upload would have
        // no use.
        attachment_ids.clear();
        uploaded.clear();
        break;
    }
    // The form's own ids come first, then the logs, then the diagnostics. With files switched off
    // both lists are empty and this adds nothing.
    attachment_ids.insert(attachment_ids.end(), uploaded.begin(), uploaded.end());

    auto request_body = ::tickets::ticket_request(form, *state.config, std::move(attachment_ids));
    auto ticket = contract::client::support::create_ticket(*state.api, loaded->context.api, request_body);
    if (!ticket)
        return send_failed_page(state, std::move(*loaded), std::move(form),
                                ::tickets::classify_failure(std::move(ticket.error())));
    // Cleared only once the ticket exists, so that a failed send leaves the previewed texts for
    // the next attempt.
    support::draft::clear_draft(*state.draft);
    state::set_flash(state, {without_files ? "flash-tickets-sent-without-files" : "flash-tickets-sent", false});
    // The 303 makes the browser fetch the ticket with a GET, so reloading that page does not file
    // a second one.
    return web::Response::see_other("/dashboard/tickets/" + ticket->summary.id.to_string());
}

// Posts the reply and redirects to the ticket. When that fails, it shows the ticket's page again
// with the typed text in the answer form, which usually means reading the ticket from the service
// first.
web::Response routes::tickets::send_answer(const state::AppState& state, web::Request& request)
{
    auto loaded = web::page::load_page_with_notices(request, state);
    if (!loaded)
        return web::into_response(std::move(loaded.error()));
    if (auto body = request.body(); !body)
        return web::body_rejection(body.error());
    // A missing id is parsed as empty text; whatever does not parse as an id is answered as not
    // found.
    auto id = base::Uuid::parse(request.param("id").value_or(""));
    if (!id)
        return web::into_response(web::NotFound{});
    // The first field named "body" wins. If there is none, the text stays empty and is still sent,
    // leaving the service to judge it.
    std::string text;
    for (const auto& [name, value] : web::forms::read_form_pairs(request))
        if (name == "body") {
            text = ::tickets::normalize_newlines(value);
            break;
        }
    // The text is copied into the request because the failure pages below put it back into the
    // form.
    auto sent = contract::client::support::reply(*state.api, loaded->context.api, *id, {text});
    if (sent) {
        state::set_flash(state, {"flash-tickets-answered", false});
        return web::Response::see_other("/dashboard/tickets/" + id->to_string());
    }
    ::tickets::TicketFailure failure = ::tickets::classify_failure(std::move(sent.error()));
    return std::visit(
        base::Overloaded{
            [&](::tickets::Off&) { return ::tickets::tickets_off_page(state, std::move(*loaded)); },
            [&](::tickets::Refused& refused) {
                // The answer form sits on the ticket's page, so the ticket has to be read again.
                // If that fails too, the second error decides the page and the refusal is not
                // shown.
                auto ticket = contract::client::support::get_ticket(*state.api, loaded->context.api, *id);
                if (!ticket)
                    return ::tickets::refused_page(state, std::move(*loaded), std::move(ticket.error()));
                // Worded while the page still holds its localizer; ticket_view takes the page over
                // next.
                auto errors = web::error::form_errors(in_words_of_a_reply(std::move(refused.problem)),
                                                      refused.retry_after,
                                                      *loaded->frame.language.localizer, answer_fields);
                auto view = ::tickets::ticket_view(std::move(*loaded), std::move(*ticket));
                view.answer = std::move(text);
                view.errors = std::move(errors);
                // Keeps the service's status when it has three digits, else answers 422: a status
                // of 0 becomes 422.
                unsigned status = refused.status >= 100 && refused.status <= 999 ? refused.status : 422;
                return web::page::render_answer(::support::templates::render_ticket, view, status);
            },
            [&](::tickets::Unavailable& unavailable) {
                spdlog::warn("routes.tickets: sending an answer failed error={}", unavailable.error.to_string());
                // Read now, because either view below moves the page away.
                std::string message = loaded->frame.t("status-unavailable");
                auto ticket = contract::client::support::get_ticket(*state.api, loaded->context.api, *id);
                // The service may still be failing, so a ticket that cannot be read falls back to
                // the answer form alone, and the player's text survives in both cases.
                auto view = ticket ? ::tickets::ticket_view(std::move(*loaded), std::move(*ticket))
                                   : ::tickets::bare_ticket_view(std::move(*loaded), *id);
                view.answer = std::move(text);
                view.errors.message = std::move(message);
                return web::page::render_answer(::support::templates::render_ticket, view, 503);
            },
            [&](::tickets::Web& local) { return web::into_response(std::move(local.error)); },
        },
        failure);
}
