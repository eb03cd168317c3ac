/*
 * Turns the request structs into JSON values and puts a finished value on a request. The to_json
 * overloads build their objects from a few small helpers, listing the members in the order they
 * are to be written. An absent optional goes one of two ways: append_present leaves the member
 * out, while a conditional with Value(nullptr) writes null. with_json_body comes last, called by
 * prepare in call.cpp, and reports a value that cannot be written as an error.
 */
#include "contract/client/bodies.h"

#include "base/json/writer.h"

#include <array>

namespace {

using base::json::Array;
using base::json::Object;
using base::json::Value;

// An object with its members in the order given.
Value object(std::vector<Object::Member> members)
{
    return Value(Object(std::move(members)));
}

Value text(std::string_view value)
{
    return Value(std::string(value));
}

Value uuid_text(const base::Uuid& id)
{
    return Value(id.to_string());
}

Value uuid_list(const std::vector<base::Uuid>& ids)
{
    Array list;
    for (const base::Uuid& id : ids)
        list.push_back(uuid_text(id));
    return Value(std::move(list));
}

// Appends the member only when the value is present.
template <typename T, typename F>
void append_present(std::vector<Object::Member>& members, std::string name, const std::optional<T>& value, F&& write)
{
    // `write` is deduced from a plain function name such as text or uuid_list, so those helpers
    // must not be overloaded: with a second text, F could not be deduced.
    if (value)
        members.emplace_back(std::move(name), write(*value));
}

// Indexed by the numeric value of ReportReason, so the words must stay in the enum's order:
// wrong_category is 3 and takes the fourth word.
constexpr std::array<std::string_view, 4> reason_words = {"impossible", "low_quality", "offensive", "wrong_category"};

} // namespace

std::string_view contract::client::to_text(ReportReason reason)
{
    // at throws std::out_of_range for a number cast to ReportReason that has no word here, instead
    // of reading past the array.
    return reason_words.at(static_cast<std::size_t>(reason));
}

Value contract::client::to_json(const MeUpdateRequest& body)
{
    std::vector<Object::Member> members;
    append_present(members, "locale", body.locale, text);
    return object(std::move(members));
}

Value contract::client::to_json(const MeCurrencyRequest& body)
{
    // Without a currency the body is {"currency":null}, not {}, so append_present, which serves
    // the locale, does not fit here.
    return object({{"currency", body.currency ? text(*body.currency) : Value(nullptr)}});
}

Value contract::client::to_json(const EmailChangeRequest& body)
{
    std::vector<Object::Member> members{{"email", text(body.email)}};
    append_present(members, "current_password", body.current_password, text);
    return object(std::move(members));
}

Value contract::client::to_json(const TeamRenameRequest& body)
{
    return object({{"name", body.name ? text(*body.name) : Value(nullptr)}});
}

Value contract::client::to_json(const MemberRoleRequest& body)
{
    // The qualified name picks the to_text of the outer namespace; contract::client declares its
    // own for ReportReason, which the report body uses.
    return object({{"role", text(contract::to_text(body.role))}});
}

Value contract::client::to_json(const OwnerHandOverRequest& body)
{
    return object({{"user_id", uuid_text(body.user_id)}});
}

Value contract::client::to_json(const InviteAcceptRequest& body)
{
    std::vector<Object::Member> members;
    // The cast widens the 16-bit number to the unsigned 64-bit type that the other numbers in
    // these bodies are passed as.
    members.emplace_back("notice_version", static_cast<std::uint64_t>(body.notice_version));
    return object(std::move(members));
}

Value contract::client::to_json(const ValveLinkRequest& body)
{
    return object({{"auth_code", text(body.auth_code)}, {"share_code", text(body.share_code)}});
}

Value contract::client::to_json(const CreatorApplicationRequest& body)
{
    std::vector<Object::Member> members{{"code", text(body.code)}};
    append_present(members, "message", body.message, text);
    return object(std::move(members));
}

Value contract::client::to_json(const CreatorCallbackRequest& body)
{
    return object({{"code", text(body.code)}, {"state", text(body.state)}});
}

Value contract::client::to_json(const LauncherRedeemRequest& body)
{
    return object({{"code", text(body.code)}, {"verifier", text(body.verifier)}});
}

Value contract::client::to_json(const LessonProgressRequest& body)
{
    // Position 0 and completed false are present values and are written as 0 and false; only an
    // empty optional becomes null.
    Value position = body.position_seconds ? Value(static_cast<std::uint64_t>(*body.position_seconds)) : Value(nullptr);
    Value completed = body.completed ? Value(*body.completed) : Value(nullptr);
    return object({{"position_seconds", std::move(position)}, {"completed", std::move(completed)}});
}

Value contract::client::to_json(const NewTicketRequest& body)
{
    return object({{"kind", text(contract::to_text(body.kind))},
                   {"title", text(body.title)},
                   {"body", text(body.body)},
                   {"context", Value(body.context)},
                   {"attachment_ids", uuid_list(body.attachment_ids)}});
}

Value contract::client::to_json(const ReplyRequest& body)
{
    return object({{"body", text(body.body)}});
}

Value contract::client::to_json(const UploadRequest& body)
{
    std::vector<Object::Member> members;
    members.emplace_back("kind", text(contract::to_text(body.kind)));
    members.emplace_back("content_type", text(body.content_type));
    members.emplace_back("size_bytes", body.size_bytes);
    return object(std::move(members));
}

Value contract::client::to_json(const ArenaCopyRequest& body)
{
    return object({{"team_id", body.team_id ? uuid_text(*body.team_id) : Value(nullptr)}});
}

Value contract::client::to_json(const SetCopyRequest& body)
{
    return object({{"team_id", uuid_text(body.team_id)}});
}

Value contract::client::to_json(const VoteRequest& body)
{
    return object({{"value", text(contract::to_text(body.value))}});
}

Value contract::client::to_json(const ReportRequest& body)
{
    std::vector<Object::Member> members{{"reason", text(to_text(body.reason))}};
    append_present(members, "note", body.note, text);
    return object(std::move(members));
}

Value contract::client::to_json(const NoticesReadRequest& body)
{
    std::vector<Object::Member> members;
    // A list that is present but empty is written as {"ids":[]}, which differs from the {} of an
    // absent one.
    append_present(members, "ids", body.ids, uuid_list);
    return object(std::move(members));
}

base::Result<void, contract::ApiError> contract::client::with_json_body(Request& request, const base::json::Value& body)
{
    auto written = base::json::to_text(body, {.layout = base::json::Layout::compact});
    if (!written)
        return base::unexpected(ApiError::Transport{ApiError::Transport::Kind::other,
                                                    "the request body cannot be written: " + written.error().message});
    // The request is changed only once the whole text has been written, so a failed write leaves
    // it as it was.
    request.set_body(written.release_value(), "application/json");
    return {};
}
