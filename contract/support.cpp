#include "contract/support.h"

#include "contract/json_readers.h"
#include "base/json/record.h"

#include <array>
#include <vector>

namespace {

using namespace base::json;

using namespace contract::number_limits;

// More than a player's tickets: some tens.
constexpr contract::ListLimit tickets_limit{"SupportTicketList.tickets", 500};
// More than the messages of one conversation: some tens.
constexpr contract::ListLimit messages_limit{"SupportTicket.messages", 1'000};
// More than the pictures of one ticket: a few.
constexpr contract::ListLimit attachments_limit{"SupportTicket.attachments", 100};

using contract::read_as;
using contract::read_cut_list;
using contract::read_list_of;
using contract::SupportAttachmentInfo;
using contract::SupportAttachmentKind;
using contract::SupportAuthor;
using contract::SupportKind;
using contract::SupportMessage;
using contract::SupportStatus;
using contract::SupportTicket;
using contract::SupportTicketList;
using contract::SupportTicketSummary;
using contract::SupportUpload;

constexpr std::array<std::string_view, 4> kind_words = {"bug", "idea", "account", "question"};
constexpr std::array<std::string_view, 3> attachment_words = {"screenshot", "logs", "diagnostics"};

constexpr EnumVariant kind_variants[] = {{"bug"}, {"idea"}, {"account"}, {"question"}};
// "unknown" is listed only so that the catch-all has a place; every unknown word reads as it.
constexpr EnumVariant status_variants[] = {{"open"},     {"in_progress"}, {"waiting_for_player"},
                                           {"resolved"}, {"closed"},      {"unknown"}};
constexpr EnumVariant author_variants[] = {{"player"}, {"staff"}};
constexpr EnumVariant attachment_variants[] = {{"screenshot"}, {"logs"}, {"diagnostics"}};

// Inside a whole ticket the status may also come as its position: 0 to 4 name the five states, anything larger
// reads as unknown.
base::Result<SupportStatus, RawError> read_status_or_position(const RawValue& value)
{
    auto index = contract::read_enumeration_index(value, status_variants, 5);
    if (!index)
        return base::unexpected(index.release_error());
    return static_cast<SupportStatus>(*index);
}

template <auto ReadStatus>
constexpr Record<SupportTicketSummary, 8> summary_record_with{
    "SupportTicketSummary",
    {
        required<&SupportTicketSummary::id, contract::read_uuid>("id"),
        required<&SupportTicketSummary::kind, read_as<SupportKind>>("kind"),
        required<&SupportTicketSummary::title, contract::read_shown_title>("title"),
        required<&SupportTicketSummary::status, ReadStatus>("status"),
        optional<&SupportTicketSummary::fixed_in, contract::read_word>("fixed_in"),
        required<&SupportTicketSummary::has_unread, read_bool>("has_unread"),
        required<&SupportTicketSummary::created_at, contract::read_timestamp>("created_at"),
        required<&SupportTicketSummary::updated_at, contract::read_timestamp>("updated_at"),
    },
    {.array_form = ArrayForm::accepted}};

constexpr const auto& summary_record = summary_record_with<read_as<SupportStatus>>;
constexpr const auto& ticket_summary_record = summary_record_with<read_status_or_position>;

constexpr Record<SupportTicketList, 2> list_record{
    "SupportTicketList",
    {
        required<&SupportTicketList::unread_count, contract::read_detail_or_none<contract::number_within<count, std::uint32_t>>>("unread_count"),
        required<&SupportTicketList::tickets, read_cut_list<SupportTicketSummary, tickets_limit>>("tickets"),
    },
    {.array_form = ArrayForm::accepted}};

constexpr Record<SupportMessage, 5> message_record{
    "SupportMessage",
    {
        required<&SupportMessage::id, contract::read_uuid>("id"),
        required<&SupportMessage::author, read_as<SupportAuthor>>("author"),
        required<&SupportMessage::body, read_text>("body"),
        required<&SupportMessage::created_at, contract::read_timestamp>("created_at"),
        required<&SupportMessage::updated_at, contract::read_timestamp>("updated_at"),
    },
    {.array_form = ArrayForm::accepted}};

constexpr Record<SupportAttachmentInfo, 3> attachment_record{
    "SupportAttachmentInfo",
    {
        required<&SupportAttachmentInfo::id, contract::read_uuid>("id"),
        required<&SupportAttachmentInfo::kind, read_as<SupportAttachmentKind>>("kind"),
        required<&SupportAttachmentInfo::size_bytes, contract::number_within<size, std::uint64_t>>("size_bytes"),
    },
    {.array_form = ArrayForm::accepted}};

constexpr Record<SupportUpload, 3> upload_record{
    "SupportUpload",
    {
        required<&SupportUpload::id, contract::read_uuid>("id"),
        required<&SupportUpload::upload_url, contract::read_followed_address>("upload_url"),
        required<&SupportUpload::expires_at, contract::read_timestamp>("expires_at"),
    },
    {.array_form = ArrayForm::accepted}};

// Reads one of the ticket's own members, refusing a second occurrence before its value is looked at.
template <typename T, typename Reader>
base::Result<void, RawError> read_once(const RawMember& member, std::optional<T>& slot, Reader&& reader)
{
    if (slot)
        return base::unexpected(RawError::duplicate_field(member.name()).at(member.name_offset()));
    auto value = reader(member.value);
    if (!value)
        return base::unexpected(std::move(value.error()).in_member(member.name()).at(member.value.offset()));
    slot = value.release_value();
    return {};
}

} // namespace

std::string_view contract::to_text(SupportKind kind)
{
    return kind_words.at(static_cast<std::size_t>(kind));
}

std::string_view contract::to_text(SupportAttachmentKind kind)
{
    return attachment_words.at(static_cast<std::size_t>(kind));
}

contract::ReadResult<contract::SupportKind> contract::read_json(const JsonValue& value,
                                                               std::type_identity<SupportKind>)
{
    return read_enumeration<SupportKind>(value, kind_variants);
}

contract::ReadResult<contract::SupportStatus> contract::read_json(const JsonValue& value,
                                                                 std::type_identity<SupportStatus>)
{
    return read_enumeration<SupportStatus>(value, status_variants, SupportStatus::unknown);
}

contract::ReadResult<contract::SupportAuthor> contract::read_json(const JsonValue& value,
                                                                 std::type_identity<SupportAuthor>)
{
    return read_enumeration<SupportAuthor>(value, author_variants);
}

contract::ReadResult<contract::SupportAttachmentKind> contract::read_json(const JsonValue& value,
                                                                         std::type_identity<SupportAttachmentKind>)
{
    return read_enumeration<SupportAttachmentKind>(value, attachment_variants);
}

contract::ReadResult<contract::SupportTicketSummary> contract::read_json(const JsonValue& value,
                                                                        std::type_identity<SupportTicketSummary>)
{
    return summary_record.read(value);
}

contract::ReadResult<contract::SupportTicketList> contract::read_json(const JsonValue& value,
                                                                     std::type_identity<SupportTicketList>)
{
    return list_record.read(value);
}

contract::ReadResult<contract::SupportMessage> contract::read_json(const JsonValue& value,
                                                                  std::type_identity<SupportMessage>)
{
    return message_record.read(value);
}

contract::ReadResult<contract::SupportAttachmentInfo> contract::read_json(const JsonValue& value,
                                                                         std::type_identity<SupportAttachmentInfo>)
{
    return attachment_record.read(value);
}

contract::ReadResult<contract::SupportUpload> contract::read_json(const JsonValue& value,
                                                                 std::type_identity<SupportUpload>)
{
    return upload_record.read(value);
}

contract::ReadResult<contract::SupportTicket> contract::read_json(const JsonValue& value,
                                                                 std::type_identity<SupportTicket>)
{
    if (!value.is_object())
        return base::unexpected(RawError::invalid_type(value, "struct SupportTicket"));
    std::optional<contract::CutList<SupportMessage>> messages;
    std::optional<contract::CutList<SupportAttachmentInfo>> attachments;
    std::optional<bool> can_answer;
    // The row's members stand beside the ticket's own; they are set aside and read as the row at the end.
    std::vector<RawMember> row;
    for (const RawMember& member : value.members()) {
        std::string_view name = member.name();
        if (name == "messages")
            TRY(read_once(member, messages, read_cut_list<SupportMessage, messages_limit>));
        else if (name == "attachments")
            TRY(read_once(member, attachments,
                          read_cut_list_of_readable<attachments_limit, &read_as<SupportAttachmentInfo>>));
        else if (name == "can_answer")
            TRY(read_once(member, can_answer, read_bool));
        else
            row.push_back(member);
    }
    std::size_t closing = value.end_offset() == 0 ? 0 : value.end_offset() - 1;
    if (!can_answer)
        return base::unexpected(RawError::missing_field("can_answer").at(closing));
    if (!messages)
        return base::unexpected(RawError::missing_field("messages").at(closing));
    if (!attachments)
        return base::unexpected(RawError::missing_field("attachments").at(closing));

    RawValue row_object = RawValue::make_object(row, static_cast<std::uint32_t>(value.offset()),
                                                static_cast<std::uint32_t>(value.end_offset()));
    auto summary = ticket_summary_record.read(row_object);
    if (!summary)
        return base::unexpected(summary.release_error());
    return SupportTicket{summary.release_value(), std::move(*messages), std::move(*attachments), *can_answer};
}
