/*
 * Builds the views of the ticket list, a ticket and the new-ticket form, and answers the routes
 * that show them. Each route first loads the page, then reads what it needs from the API or the
 * query, and hands the loaded page to a view function, which moves its frame and player into the
 * view. A failed list or ticket read goes to refused_page instead. The list and ticket routes
 * update the shared unread badge, and must copy it into the frame before the view takes that
 * frame.
 */
#include "core/support/tickets/pages.h"

#include "core/support/tickets/failure.h"
#include "core/support/templates/new_ticket.h"
#include "core/support/templates/ticket.h"
#include "core/support/templates/ticket_list.h"
#include "core/support/draft.h"
#include "core/support/forms.h"

#include "core/frame/ticket_badge.h"
#include "core/page/render.h"
#include "core/text/date_text.h"
#include "web/forms/extract.h"

#include "contract/client/support.h"

#include <spdlog/spdlog.h>

#include <array>

namespace {

// Indexed by the value of SupportStatus, so the order here has to follow that enum, with unknown
// last.
constexpr std::array<std::string_view, 6> status_ids{
    "tickets-status-open",     "tickets-status-in_progress", "tickets-status-waiting_for_player",
    "tickets-status-resolved", "tickets-status-closed",      "tickets-status-unknown"};

std::string kind_text(contract::SupportKind kind, const i18n::Localizer& localizer)
{
    // The message id is made from the kind's API name, "bug" giving "tickets-kind-bug", so each
    // kind needs a text under such an id.
    return i18n::localizer::text(localizer, "tickets-kind-" + std::string(contract::to_text(kind)));
}

std::string status_text(contract::SupportStatus status, const i18n::Localizer& localizer)
{
    return i18n::localizer::text(localizer, status_ids[static_cast<std::size_t>(status)]);
}

// Copies the shared count into this frame once; a later change of the badge does not reach it.
// Call it after the count is updated and before the frame is moved.
void read_badge(const state::AppState& state, web::page::PageFrame& frame)
{
    auto badge = support::badge::unread_count(state);
    frame.ticket_badge = {badge.count, badge.known};
}

} // namespace

tickets::TicketRow tickets::ticket_row(const contract::SupportTicketSummary& summary,
                                       const i18n::Localizer& localizer)
{
    return {"/dashboard/tickets/" + summary.id.to_string(),
            summary.title.text,
            kind_text(summary.kind, localizer),
            status_text(summary.status, localizer),
            text::date_text(localizer, summary.updated_at),
            summary.fixed_in,
            summary.has_unread};
}

tickets::TicketListPage tickets::ticket_list_view(web::page::LoadedPage loaded, contract::SupportTicketList list)
{
    TicketListPage view;
    // The localizer is reached through loaded.frame, so the rows are built before the frame is
    // moved below.
    for (const auto& summary : list.tickets.rows)
        view.rows.push_back(ticket_row(summary, *loaded.frame.language.localizer));
    view.rows_left_out = list.tickets.left_out;
    view.frame = std::move(loaded.frame);
    view.me = std::move(loaded.context.me);
    view.section = "tickets";
    return view;
}

tickets::TicketPage tickets::ticket_view(web::page::LoadedPage loaded, contract::SupportTicket ticket)
{
    const i18n::Localizer& localizer = *loaded.frame.language.localizer;
    TicketPage view;
    view.answer_action = "/dashboard/tickets/" + ticket.summary.id.to_string() + "/messages";
    view.title = std::move(ticket.summary.title.text);
    view.title_left_out = ticket.summary.title.characters_left_out;
    view.kind_text = kind_text(ticket.summary.kind, localizer);
    view.status_text = status_text(ticket.summary.status, localizer);
    // Rows can be lost in two places: message_rows returns how many it dropped to keep the page
    // within its size, and the decoded list has its own count of rows past its limit. The page
    // shows the sum. With 100 messages of 19,000 letters the list drops none and message_rows
    // shows 27, so 73 are left out.
    view.messages_left_out = message_rows(std::move(ticket.messages.rows), localizer, view.messages);
    view.messages_left_out += ticket.messages.left_out;
    attachment_rows(std::move(ticket.attachments.rows), localizer, view.attachments);
    view.attachments_left_out = ticket.attachments.left_out;
    view.fixed_in = std::move(ticket.summary.fixed_in);
    view.can_answer = ticket.can_answer;
    view.frame = std::move(loaded.frame);
    view.me = std::move(loaded.context.me);
    view.section = "tickets";
    return view;
}

// A ticket page made from the id alone, with no messages and a general title. can_answer is set
// because no ticket is at hand to tell, and the answer form needs it.
tickets::TicketPage tickets::bare_ticket_view(web::page::LoadedPage loaded, const base::Uuid& id)
{
    TicketPage view;
    view.title = loaded.frame.t("tickets-title");
    view.answer_action = "/dashboard/tickets/" + id.to_string() + "/messages";
    view.can_answer = true;
    view.frame = std::move(loaded.frame);
    view.me = std::move(loaded.context.me);
    view.section = "tickets";
    return view;
}

tickets::NewTicketPage tickets::new_ticket_view(web::page::LoadedPage loaded, NewTicketForm form)
{
    NewTicketPage view;
    // Read before form is moved into the view. Text that is no known kind gives bug, so exactly
    // one choice is marked as chosen.
    contract::SupportKind chosen = read_kind(form.kind);
    for (auto kind : {contract::SupportKind::bug, contract::SupportKind::idea, contract::SupportKind::account,
                      contract::SupportKind::question})
        view.kinds.push_back({std::string(contract::to_text(kind)),
                              kind_text(kind, *loaded.frame.language.localizer), kind == chosen});
    view.form = std::move(form);
    view.frame = std::move(loaded.frame);
    view.me = std::move(loaded.context.me);
    view.section = "tickets";
    return view;
}

web::Response routes::tickets::list_page(const state::AppState& state, web::Request& request)
{
    auto loaded = web::page::load_page_with_notices(request, state);
    if (!loaded)
        return web::into_response(std::move(loaded.error()));
    auto list = contract::client::support::list_tickets(*state.api, loaded->context.api);
    if (!list)
        return ::tickets::refused_page(state, std::move(*loaded), std::move(list.error()));
    // Stored together with the token the list was fetched with. It has to come before read_badge,
    // so that the badge on this page agrees with the list below it.
    support::badge::set_count(state, loaded->context.api.bearer_token, list->unread_count);
    read_badge(state, loaded->frame);
    return web::page::render_answer(::support::templates::render_ticket_list,
                                    ::tickets::ticket_list_view(std::move(*loaded), std::move(*list)));
}

web::Response routes::tickets::ticket_page(const state::AppState& state, web::Request& request)
{
    auto loaded = web::page::load_page_with_notices(request, state);
    if (!loaded)
        return web::into_response(std::move(loaded.error()));
    // A missing id is read as empty text and, like any other text that is not a UUID, answers not
    // found before the ticket is asked for.
    auto id = base::Uuid::parse(request.param("id").value_or(""));
    if (!id)
        return web::into_response(web::NotFound{});
    // Fetched before the seen mark, so has_unread still tells the state before this visit, and a
    // ticket that could not be read is not marked as seen.
    auto ticket = contract::client::support::get_ticket(*state.api, loaded->context.api, *id);
    if (!ticket)
        return ::tickets::refused_page(state, std::move(*loaded), std::move(ticket.error()));
    // The page is shown even when the seen mark fails; the badge then waits for the next count.
    auto seen = contract::client::support::mark_seen(*state.api, loaded->context.api, *id);
    // The badge goes down by one only if the mark succeeded and the ticket was unread; opening a
    // ticket that was already read must not lower the count for the others.
    if (!seen)
        spdlog::warn("routes.tickets: marking a ticket as seen failed error={}", seen.error().to_string());
    else if (ticket->summary.has_unread)
        support::badge::mark_one_seen(state, loaded->context.api.bearer_token);
    read_badge(state, loaded->frame);
    auto view = ::tickets::ticket_view(std::move(*loaded), std::move(*ticket));
    return web::page::render_answer(::support::templates::render_ticket, view);
}

web::Response routes::tickets::new_ticket_page(const state::AppState& state, web::Request& request)
{
    auto loaded = web::page::load_page_with_notices(request, state);
    if (!loaded)
        return web::into_response(std::move(loaded.error()));
    // Checked before the draft is cleared, so a query that does not read leaves an earlier draft
    // in place.
    auto query = web::forms::read_query<web::forms::NewTicketQuery>(request);
    if (!query)
        return std::move(query.error());
    // A new form never sends the texts of an earlier preview.
    support::draft::clear_draft(*state.draft);
    ::tickets::NewTicketForm form;
    // The query's values are replaced by what was understood from them: an unknown kind becomes
    // "bug", an unknown page "tickets", and an arena or set that does not read becomes empty text.
    contract::SupportKind kind = ::tickets::read_kind(query->kind);
    form.kind = std::string(contract::to_text(kind));
    auto context = ::tickets::ticket_context(query->page, query->arena, query->set);
    form.page = std::string(::tickets::to_text(context.page));
    form.arena = context.arena.value_or("");
    form.set = context.set ? context.set->to_string() : "";
    // Logs and diagnostics start ticked for a bug report alone. A query without a known kind
    // counts as a bug, so both are ticked there too; "idea" leaves both clear.
    form.logs = form.diagnostics = kind == contract::SupportKind::bug;
    auto view = ::tickets::new_ticket_view(std::move(*loaded), std::move(form));
    return web::page::render_answer(::support::templates::render_new_ticket, view);
}
