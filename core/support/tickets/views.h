#pragma once
// The view records of the ticket pages: the list, one ticket with its conversation and answer form, the new-ticket
// form, and the status page that tells why tickets cannot be shown. Each holds the loaded page's frame and account
// beside its own values, every text already in the page language.
#include "core/support/tickets/form.h"
#include "core/support/tickets/rows.h"

#include "core/error/api_errors.h"
#include "core/page/page_frame.h"

#include "contract/account.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tickets {

struct TicketRow {
    std::string href;
    std::string title;
    std::string kind_text;
    std::string status_text;
    std::string date_text;
    std::optional<std::string> fixed_in;
    bool unread = false;
};

struct TicketListPage {
    web::page::PageFrame frame;
    contract::Me me;
    std::string section; // "tickets"
    std::vector<TicketRow> rows;
    std::uint64_t rows_left_out = 0; // the tickets the answer held past the rows
};

struct TicketPage {
    web::page::PageFrame frame;
    contract::Me me;
    std::string section; // "tickets"
    std::string answer_action;
    std::string title;
    std::uint64_t title_left_out = 0; // the title's characters past those shown, said below the heading
    std::string kind_text; // empty on the bare page of a ticket that could not be read
    std::string status_text;
    std::vector<TicketMessageRow> messages;
    std::uint64_t messages_left_out = 0; // the later messages the answer held past those shown
    std::vector<TicketAttachmentRow> attachments;
    std::uint64_t attachments_left_out = 0; // the attachments the answer held past the rows
    std::string answer; // the answer box's value
    std::optional<std::string> fixed_in;
    web::error::FormErrors errors;
    bool can_answer = false;
};

struct KindOption {
    std::string value;
    std::string label;
    bool selected = false;
};

struct NewTicketPage {
    web::page::PageFrame frame;
    contract::Me me;
    std::string section; // "tickets"
    NewTicketForm form;
    std::vector<KindOption> kinds;
    web::error::FormErrors errors;
};

struct TicketStatusPage {
    web::page::PageFrame frame;
    contract::Me me;
    std::string section; // "tickets"
    std::string title;
    std::string text;
};

} // namespace tickets
