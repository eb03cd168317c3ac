#pragma once
// The rows of one support ticket's page: each message with its author, date and linked body, and each attachment
// with its kind and size.
#include "core/support/tickets/body_segments.h"

#include "contract/support.h"
#include "i18n/localizer.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tickets {

// What a ticket's page shows of one message's body, and of the bodies of its conversation together, in characters.
// A player writes 5,000 characters a message at most and a conversation has some tens; the service's answer may
// hold a message of millions, which the page would otherwise carry whole. The rest of a body is counted after what
// the page shows of it; the messages that start past the conversation's share are counted below it, as those past
// the list's own limit are.
inline constexpr std::size_t shown_body_characters = 20'000;
inline constexpr std::size_t shown_conversation_characters = 500'000;

struct TicketMessageRow {
    std::string author; // the author's label
    std::string date; // the day the message was written, in the page language
    std::vector<BodySegment> body;
    bool from_staff = false;
    std::uint64_t characters_left_out = 0; // the body's characters past those shown
    bool operator==(const TicketMessageRow&) const = default;
};

struct TicketAttachmentRow {
    std::string kind; // the kind's label
    std::string size; // as size_text gives it
    bool operator==(const TicketAttachmentRow&) const = default;
};

// The message ids of the labels.
std::string_view author_label_id(contract::SupportAuthor author);
std::string_view attachment_label_id(contract::SupportAttachmentKind kind);

// Appends one row per message, in the ticket's order, each body cut at its share, until the conversation's share is
// spent; gives the number of messages left out after them.
std::uint64_t message_rows(std::vector<contract::SupportMessage> messages, const i18n::Localizer& localizer,
                  std::vector<TicketMessageRow>& rows);
// Appends one row per attachment, in the ticket's order.
void attachment_rows(std::vector<contract::SupportAttachmentInfo> attachments, const i18n::Localizer& localizer,
                     std::vector<TicketAttachmentRow>& rows);

// A byte count as "<k> KB" (whole kibibytes rounded up, at least 1) below 1 MiB, else "<w>.<t> MB" with the
// mebibytes cut, not rounded, to one decimal. The same in every language.
std::string size_text(std::uint64_t bytes);

} // namespace tickets
