/*
 * Turns a ticket's messages and attachments into display rows, with each label looked up through
 * the localizer by an id chosen from the enum value. message_rows spends one character allowance
 * across the whole conversation and reports how many messages it never reached. attachment_rows
 * has no such limit and formats each size with size_text. Both append to the caller's vector, so
 * rows already in it stay.
 */
#include "core/support/tickets/rows.h"

#include "core/text/date_text.h"

#include "base/utf8.h"

#include <fmt/format.h>

std::string_view tickets::author_label_id(contract::SupportAuthor author)
{
    switch (author) {
    case contract::SupportAuthor::player:
        return "tickets-author-player";
    case contract::SupportAuthor::staff:
        return "tickets-author-staff";
    }
    // Reached only by a value outside the enumerators named above, which is then labelled as the
    // player's.
    return "tickets-author-player";
}

std::string_view tickets::attachment_label_id(contract::SupportAttachmentKind kind)
{
    switch (kind) {
    case contract::SupportAttachmentKind::screenshot:
        return "tickets-attachment-screenshot";
    case contract::SupportAttachmentKind::logs:
        return "tickets-attachment-logs";
    case contract::SupportAttachmentKind::diagnostics:
        return "tickets-attachment-diagnostics";
    }
    return "tickets-attachment-screenshot";
}

std::uint64_t tickets::message_rows(std::vector<contract::SupportMessage> messages, const i18n::Localizer& localizer,
                                    std::vector<TicketMessageRow>& rows)
{
    std::size_t shown = 0;
    std::size_t taken = 0;
    // The share is tested before a message is taken, so the last one may run past it: with 499,999
    // characters shown, a further body still gets its full 20,000.
    for (; taken < messages.size() && shown < shown_conversation_characters; ++taken) {
        contract::SupportMessage& message = messages[taken];
        std::string author = i18n::localizer::text(localizer, author_label_id(message.author));
        std::string date = text::date_text(localizer, message.created_at);
        const std::string_view kept = base::utf8_prefix(message.body, shown_body_characters);
        const std::size_t kept_characters = base::utf8_character_count(kept);
        // The kept text is a prefix of the body, so its byte length is where the rest begins. A
        // body of 20,005 characters gives 5 here.
        const std::size_t left_out = base::utf8_character_count(std::string_view(message.body).substr(kept.size()));
        shown += kept_characters;
        rows.push_back({std::move(author), std::move(date), body_segments(kept),
                        message.author == contract::SupportAuthor::staff, left_out});
    }
    // Thirty messages of 20,000 characters each spend the share after 25, so this gives 5.
    return messages.size() - taken;
}

void tickets::attachment_rows(std::vector<contract::SupportAttachmentInfo> attachments,
                              const i18n::Localizer& localizer, std::vector<TicketAttachmentRow>& rows)
{
    rows.reserve(rows.size() + attachments.size());
    for (const contract::SupportAttachmentInfo& attachment : attachments) {
        std::string kind = i18n::localizer::text(localizer, attachment_label_id(attachment.kind));
        rows.push_back({std::move(kind), size_text(attachment.size_bytes)});
    }
}

std::string tickets::size_text(std::uint64_t bytes)
{
    constexpr std::uint64_t kib = 1024;
    constexpr std::uint64_t mib = 1024 * 1024;
    if (bytes < mib) {
        // 1,025 bytes give 2 KB and 1,048,575 give 1024 KB; zero is raised to 1.
        std::uint64_t whole = bytes == 0 ? 1 : (bytes + kib - 1) / kib;
        return fmt::format("{} KB", whole);
    }
    // The tenth is taken from the remainder, so that ten times the count cannot overflow near 2^64.
    return fmt::format("{}.{} MB", bytes / mib, (bytes % mib) * 10 / mib);
}
