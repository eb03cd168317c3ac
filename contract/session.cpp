#include "contract/session.h"

#include "contract/json_readers.h"
#include "base/json/record.h"

namespace {

using namespace base::json;
using contract::GameServerTokenResponse;
using contract::SessionResponse;

// A missing locale keeps "pl"; a null one is refused like any non-string.
constexpr Record<SessionResponse, 3> session_record{
    "SessionResponse",
    {
        required<&SessionResponse::token, contract::read_token>("token"),
        required<&SessionResponse::expires_at, contract::read_timestamp>("expires_at"),
        defaulted<&SessionResponse::locale, contract::read_word>("locale"),
    },
    {.array_form = ArrayForm::accepted}};

constexpr Record<GameServerTokenResponse, 2> token_record{
    "GameServerTokenResponse",
    {
        required<&GameServerTokenResponse::token, contract::read_token>("token"),
        required<&GameServerTokenResponse::expires_at, contract::read_timestamp>("expires_at"),
    },
    {.array_form = ArrayForm::accepted}};

} // namespace

contract::ReadResult<contract::SessionResponse> contract::read_json(const JsonValue& value,
                                                                   std::type_identity<SessionResponse>)
{
    return session_record.read(value);
}

contract::ReadResult<contract::GameServerTokenResponse> contract::read_json(
    const JsonValue& value, std::type_identity<GameServerTokenResponse>)
{
    return token_record.read(value);
}
