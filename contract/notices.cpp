/*
 * Reads staff notices, their paged list, team invites and invite links from JSON. Each record has
 * a constexpr table that ties a JSON name to a struct member and to the reader of its value, and
 * the read_json overloads at the end only hand the value to their table. The list's table reads
 * its rows as OwnerNotice, and a notice's table reads its kind and action by the two word lists.
 */
#include "contract/notices.h"

#include "contract/json_readers.h"
#include "base/json/record.h"

namespace {

using namespace base::json;

using namespace contract::number_limits;

// One page of rows: the most any page asks for.
constexpr contract::ListLimit items_limit{"OwnerNoticeListResponse.items", contract::most_page_rows};

using contract::InviteLink;
using contract::OwnerNotice;
using contract::OwnerNoticeAction;
using contract::OwnerNoticeKind;
using contract::OwnerNoticeListResponse;
using contract::read_as;
using contract::read_list_of;
using contract::TeamInvite;

// In the order of OwnerNoticeKind: "set" is at index 1, as OwnerNoticeKind::set is. A word added
// to one must be added to the other at the same place.
constexpr EnumVariant kind_words[] = {{"arena"}, {"set"}};
// In the order of OwnerNoticeAction, by the same rule as the kinds.
constexpr EnumVariant action_words[] = {{"unpublished"}, {"deleted"}};

// Shared by the four records below, so each is accepted as an object or as an array of its members
// in table order.
constexpr RecordOptions arrays_too{.array_form = ArrayForm::accepted};

// Reordering these entries changes the meaning of the array form. The reason may be null, but its
// position must still be there since "read" comes two places after it. It is read as ShownText,
// which also counts the characters cut off, so that a page can say so.
constexpr Record<OwnerNotice, 8> notice_record{
    "OwnerNotice",
    {
        required<&OwnerNotice::id, contract::read_uuid>("id"),
        required<&OwnerNotice::kind, read_as<OwnerNoticeKind>>("kind"),
        required<&OwnerNotice::subject_id, contract::read_identifier>("subject_id"),
        required<&OwnerNotice::subject_name, contract::read_title>("subject_name"),
        required<&OwnerNotice::action, read_as<OwnerNoticeAction>>("action"),
        optional<&OwnerNotice::reason, contract::read_shown_description>("reason"),
        required<&OwnerNotice::created_at, contract::read_timestamp>("created_at"),
        required<&OwnerNotice::read, read_bool>("read"),
    },
    arrays_too};

// The total is the service's own number and is not counted from items, which holds one page at
// most; it is 64 bits wide where the page numbers are 32.
constexpr Record<OwnerNoticeListResponse, 4> notice_list_record{
    "OwnerNoticeListResponse",
    {
        required<&OwnerNoticeListResponse::items, read_list_of<OwnerNotice, items_limit>>("items"),
        required<&OwnerNoticeListResponse::page, contract::number_within<count, std::uint32_t>>("page"),
        required<&OwnerNoticeListResponse::per_page, contract::number_within<count, std::uint32_t>>("per_page"),
        required<&OwnerNoticeListResponse::total, contract::number_within<total, std::uint64_t>>("total"),
    },
    arrays_too};

// The version that the acceptance sends back defaults to 0 when the service leaves it out.
constexpr Record<TeamInvite, 4> invite_record{
    "TeamInvite",
    {
        required<&TeamInvite::owner_display_name, contract::read_person_name>("owner_display_name"),
        optional_trailing<&TeamInvite::team_id, contract::read_uuid>("team_id"),
        optional_trailing<&TeamInvite::team_name, contract::read_title>("team_name"),
        defaulted<&TeamInvite::notice_version, contract::read_detail_or_none<contract::number_within<version, std::uint16_t>>>("notice_version"),
    },
    arrays_too};

// With a single member the array form is still an array: both {"code":"abc"} and ["abc"] give the
// code "abc".
constexpr Record<InviteLink, 1> invite_link_record{"InviteLink",
                                                   {
                                                       required<&InviteLink::code, contract::read_word>("code"),
                                                   },
                                                   arrays_too};

} // namespace

// Without a catch-all, unlike the match sources: OwnerNoticeKind has no enumerator for an unlisted
// word.
contract::ReadResult<contract::OwnerNoticeKind> contract::read_json(const JsonValue& value,
                                                                   std::type_identity<OwnerNoticeKind>)
{
    return read_enumeration<OwnerNoticeKind>(value, kind_words);
}

contract::ReadResult<contract::OwnerNoticeAction> contract::read_json(const JsonValue& value,
                                                                     std::type_identity<OwnerNoticeAction>)
{
    return read_enumeration<OwnerNoticeAction>(value, action_words);
}

contract::ReadResult<contract::OwnerNotice> contract::read_json(const JsonValue& value,
                                                               std::type_identity<OwnerNotice>)
{
    return notice_record.read(value);
}

contract::ReadResult<contract::OwnerNoticeListResponse> contract::read_json(
    const JsonValue& value, std::type_identity<OwnerNoticeListResponse>)
{
    return notice_list_record.read(value);
}

// Only the owner's name is required. The array ["Owner"] gives an invite with no team id, no team
// name and notice_version 0.
contract::ReadResult<contract::TeamInvite> contract::read_json(const JsonValue& value, std::type_identity<TeamInvite>)
{
    return invite_record.read(value);
}

contract::ReadResult<contract::InviteLink> contract::read_json(const JsonValue& value, std::type_identity<InviteLink>)
{
    return invite_link_record.read(value);
}
