/*
 * Reads the Faceit and Valve connection records from JSON. Each record type has a constexpr table
 * that ties a JSON key to a member and to the reader that checks its value, and each status has a
 * table of words. The read_json overloads at the end are the way in: they pick the table by the
 * type_identity tag, as overloads cannot differ by return type alone. The overview tables read
 * their nested account or link with read_as for that type.
 */
#include "contract/connections.h"

#include "contract/json_readers.h"
#include "base/json/record.h"

namespace {

using namespace base::json;

using namespace contract::number_limits;
using contract::FaceitAccount;
using contract::FaceitOverview;
using contract::FaceitStatus;
using contract::read_as;
using contract::ValveLink;
using contract::ValveLinkStatus;
using contract::ValveOverview;

// The words are listed without naming an enumerator, so keep their order in step with FaceitStatus
// when either changes.
constexpr EnumVariant faceit_status_words[] = {{"active"}, {"steam_mismatch"}, {"not_found"}};
constexpr EnumVariant valve_status_words[] = {{"active"}, {"code_rejected"}, {"share_code_expired"}};

// The 9 is the number of fields listed, so a new field changes both. Skill level, rating and last
// sync are optional, which lets an account without them still be read; the other six must be
// there. This is the one table here that also accepts the array form.
constexpr Record<FaceitAccount, 9> faceit_account_record{
    "FaceitAccount",
    {
        required<&FaceitAccount::player_id, contract::read_identifier>("player_id"),
        required<&FaceitAccount::nickname, contract::read_person_name>("nickname"),
        required<&FaceitAccount::profile_url, contract::read_address>("profile_url"),
        optional<&FaceitAccount::skill_level, contract::read_number_detail<level, std::int16_t>>("skill_level"),
        optional<&FaceitAccount::elo, contract::read_number_detail<rating, std::int32_t>>("elo"),
        required<&FaceitAccount::status, read_as<FaceitStatus>>("status"),
        required<&FaceitAccount::matches_synced, contract::number_within<count, std::int64_t>>("matches_synced"),
        optional<&FaceitAccount::last_synced_at, contract::read_timestamp>("last_synced_at"),
        required<&FaceitAccount::linked_at, contract::read_timestamp>("linked_at"),
    },
    {.array_form = ArrayForm::accepted}};

// Only the availability flag is required: {"available": true} is a complete overview of a player
// with no linked account.
constexpr Record<FaceitOverview, 2> faceit_overview_record{
    "FaceitOverview",
    {
        required<&FaceitOverview::available, read_bool>("available"),
        optional<&FaceitOverview::account, contract::read_detail<&read_as<FaceitAccount>>>("account"),
    }};

// last_synced_at is the one optional field, so a link that has not been synced yet can still be
// read.
constexpr Record<ValveLink, 4> valve_link_record{
    "ValveLink",
    {
        required<&ValveLink::status, read_as<ValveLinkStatus>>("status"),
        required<&ValveLink::matches_found, contract::number_within<count, std::int64_t>>("matches_found"),
        optional<&ValveLink::last_synced_at, contract::read_timestamp>("last_synced_at"),
        required<&ValveLink::linked_at, contract::read_timestamp>("linked_at"),
    }};

// Built like the Faceit overview: the flag must be present, while the link may be missing.
constexpr Record<ValveOverview, 2> valve_overview_record{
    "ValveOverview",
    {
        required<&ValveOverview::available, read_bool>("available"),
        optional<&ValveOverview::link, contract::read_detail<&read_as<ValveLink>>>("link"),
    }};

} // namespace

contract::ReadResult<contract::FaceitStatus> contract::read_json(const JsonValue& value,
                                                                std::type_identity<FaceitStatus>)
{
    return read_enumeration<FaceitStatus>(value, faceit_status_words);
}

contract::ReadResult<contract::ValveLinkStatus> contract::read_json(const JsonValue& value,
                                                                   std::type_identity<ValveLinkStatus>)
{
    // Gets its own word table; passing the Faceit one would still fit the type but accept the
    // wrong words.
    return read_enumeration<ValveLinkStatus>(value, valve_status_words);
}

contract::ReadResult<contract::FaceitAccount> contract::read_json(const JsonValue& value,
                                                                 std::type_identity<FaceitAccount>)
{
    return faceit_account_record.read(value);
}

contract::ReadResult<contract::FaceitOverview> contract::read_json(const JsonValue& value,
                                                                  std::type_identity<FaceitOverview>)
{
    return faceit_overview_record.read(value);
}

contract::ReadResult<contract::ValveLink> contract::read_json(const JsonValue& value, std::type_identity<ValveLink>)
{
    return valve_link_record.read(value);
}

contract::ReadResult<contract::ValveOverview> contract::read_json(const JsonValue& value,
                                                                 std::type_identity<ValveOverview>)
{
    return valve_overview_record.read(value);
}
