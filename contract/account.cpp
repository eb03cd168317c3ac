#include "contract/account.h"

#include "contract/json_readers.h"
#include "base/json/record.h"

namespace {

using namespace base::json;

using namespace contract::number_limits;
using contract::CheckInboxResponse;
using contract::Me;
using contract::MeReferral;
using contract::read_as;
using contract::read_person_name;
using contract::SteamAccount;

constexpr Record<SteamAccount, 4> steam_record{"SteamAccount",
                                               {
                                                   required<&SteamAccount::steam_id64,
                                                            contract::read_steam_id>("steam_id64"),
                                                   required<&SteamAccount::nickname, read_person_name>("nickname"),
                                                   optional<&SteamAccount::avatar_url,
                                                            contract::read_address>("avatar_url"),
                                                   optional<&SteamAccount::profile_url,
                                                            contract::read_address>("profile_url"),
                                               }};

constexpr Record<MeReferral, 3> referral_record{"MeReferral",
                                                {
                                                    required<&MeReferral::code, contract::read_word>("code"),
                                                    required<&MeReferral::discount, read_as<contract::Discount>>("discount"),
                                                    required<&MeReferral::payments_used, contract::number_within<count, std::uint32_t>>("payments_used"),
                                                },
                                                {.array_form = ArrayForm::accepted}};

// A missing locale keeps the record's default ("pl"); a null one is refused like any non-string.
constexpr Record<Me, 9> me_record{"Me",
                                  {
                                      required<&Me::id, contract::read_uuid>("id"),
                                      required<&Me::display_name, read_person_name>("display_name"),
                                      optional<&Me::email, contract::read_email>("email"),
                                      optional<&Me::pending_email, contract::read_email>("pending_email"),
                                      required<&Me::has_password, read_bool>("has_password"),
                                      required<&Me::steam, read_as<SteamAccount>>("steam"),
                                      defaulted<&Me::locale, contract::read_word>("locale"),
                                      optional<&Me::referral, contract::read_detail<&read_as<MeReferral>>>("referral"),
                                      optional<&Me::currency, contract::read_word>("currency"),
                                  }};

constexpr Record<CheckInboxResponse, 1> inbox_record{"CheckInboxResponse",
                                                     {
                                                         required<&CheckInboxResponse::status,
                                                                  contract::read_word>("status"),
                                                     }};

} // namespace

std::string contract::default_locale()
{
    return "pl";
}

contract::ReadResult<contract::SteamAccount> contract::read_json(const JsonValue& value,
                                                                std::type_identity<SteamAccount>)
{
    return steam_record.read(value);
}

contract::ReadResult<contract::MeReferral> contract::read_json(const JsonValue& value, std::type_identity<MeReferral>)
{
    return referral_record.read(value);
}

contract::ReadResult<contract::Me> contract::read_json(const JsonValue& value, std::type_identity<Me>)
{
    return me_record.read(value);
}

contract::ReadResult<contract::CheckInboxResponse> contract::read_json(const JsonValue& value,
                                                                      std::type_identity<CheckInboxResponse>)
{
    return inbox_record.read(value);
}
