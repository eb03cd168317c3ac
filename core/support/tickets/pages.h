#pragma once
// The ticket pages: the list, one ticket with its conversation, the new-ticket form with its preview, sending a
// new ticket, and answering one. Each handler loads the page, asks the web service, keeps the unread-ticket badge
// in step with what the player has just seen, and renders its page.
#include "core/support/tickets/views.h"

#include "core/page/loading.h"
#include "web/request.h"
#include "web/response.h"

namespace state {
struct AppState;
}

namespace routes::tickets {

// GET /dashboard/tickets.
web::Response list_page(const state::AppState& state, web::Request& request);
// GET /dashboard/tickets/{id}: the ticket, marked seen.
web::Response ticket_page(const state::AppState& state, web::Request& request);
// GET /dashboard/tickets/new: the empty form for the kind and context of the query; empties the support draft.
web::Response new_ticket_page(const state::AppState& state, web::Request& request);
// GET /dashboard/tickets/new/preview: the logs and diagnostics that a ticket would carry, as plain text.
web::Response preview(const state::AppState& state, web::Request& request);
// POST /dashboard/tickets: checks, uploads the logs and diagnostics, files the ticket, 303 to it.
web::Response create_ticket(const state::AppState& state, web::Request& request);
// POST /dashboard/tickets/{id}/messages.
web::Response send_answer(const state::AppState& state, web::Request& request);

} // namespace routes::tickets

namespace tickets {

TicketRow ticket_row(const contract::SupportTicketSummary& summary, const i18n::Localizer& localizer);
TicketListPage ticket_list_view(web::page::LoadedPage loaded, contract::SupportTicketList list);
TicketPage ticket_view(web::page::LoadedPage loaded, contract::SupportTicket ticket);
// The page of a ticket that could not be read: its answer form alone.
TicketPage bare_ticket_view(web::page::LoadedPage loaded, const base::Uuid& id);
NewTicketPage new_ticket_view(web::page::LoadedPage loaded, NewTicketForm form);

} // namespace tickets
