#pragma once
// Support tickets: the list with its unread count, a ticket with its conversation and attachments, and the slot
// for uploading a new attachment.
#include "contract/json_reading.h"
#include "base/time.h"
#include "base/uuid.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace contract {

enum class SupportKind { bug, idea, account, question };
// Any status word the program does not know reads as unknown.
enum class SupportStatus { open, in_progress, waiting_for_player, resolved, closed, unknown };
enum class SupportAuthor { player, staff };
enum class SupportAttachmentKind { screenshot, logs, diagnostics };

std::string_view to_text(SupportKind kind);
std::string_view to_text(SupportAttachmentKind kind);

struct SupportTicketSummary {
    base::Uuid id;
    SupportKind kind = SupportKind::bug;
    ShownText title;
    SupportStatus status = SupportStatus::unknown;
    std::optional<std::string> fixed_in;
    bool has_unread = false;
    base::Timestamp created_at;
    base::Timestamp updated_at;
    friend bool operator==(const SupportTicketSummary&, const SupportTicketSummary&) = default;
};

struct SupportTicketList {
    std::uint32_t unread_count = 0;
    CutList<SupportTicketSummary> tickets; // the first 500, and how many the answer held past them
    friend bool operator==(const SupportTicketList&, const SupportTicketList&) = default;
};

struct SupportMessage {
    base::Uuid id;
    SupportAuthor author = SupportAuthor::player;
    std::string body;
    base::Timestamp created_at;
    base::Timestamp updated_at;
    friend bool operator==(const SupportMessage&, const SupportMessage&) = default;
};

struct SupportAttachmentInfo {
    base::Uuid id;
    SupportAttachmentKind kind = SupportAttachmentKind::screenshot;
    std::uint64_t size_bytes = 0;
    friend bool operator==(const SupportAttachmentInfo&, const SupportAttachmentInfo&) = default;
};

// Where the bytes of one new attachment go. The address is the service's; check it with service_address before
// sending anything to it.
struct SupportUpload {
    base::Uuid id;
    std::string upload_url;
    base::Timestamp expires_at;
    friend bool operator==(const SupportUpload&, const SupportUpload&) = default;
};

// One ticket: its row data side by side with the conversation in one JSON object.
struct SupportTicket {
    SupportTicketSummary summary;
    CutList<SupportMessage> messages; // the first 1,000, and how many the answer held past them
    // The first 100 that read, and how many the answer held past them; one that does not read is left out.
    CutList<SupportAttachmentInfo> attachments;
    bool can_answer = false;
    friend bool operator==(const SupportTicket&, const SupportTicket&) = default;
};

ReadResult<SupportKind> read_json(const JsonValue& value, std::type_identity<SupportKind>);
ReadResult<SupportStatus> read_json(const JsonValue& value, std::type_identity<SupportStatus>);
ReadResult<SupportAuthor> read_json(const JsonValue& value, std::type_identity<SupportAuthor>);
ReadResult<SupportAttachmentKind> read_json(const JsonValue& value, std::type_identity<SupportAttachmentKind>);
ReadResult<SupportTicketSummary> read_json(const JsonValue& value, std::type_identity<SupportTicketSummary>);
ReadResult<SupportTicketList> read_json(const JsonValue& value, std::type_identity<SupportTicketList>);
ReadResult<SupportMessage> read_json(const JsonValue& value, std::type_identity<SupportMessage>);
ReadResult<SupportAttachmentInfo> read_json(const JsonValue& value, std::type_identity<SupportAttachmentInfo>);
ReadResult<SupportUpload> read_json(const JsonValue& value, std::type_identity<SupportUpload>);
ReadResult<SupportTicket> read_json(const JsonValue& value, std::type_identity<SupportTicket>);

} // namespace contract
