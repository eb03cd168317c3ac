/*
 * Builds the path and, where needed, the JSON body of each team request, then hands them to
 * call_json when a record comes back or to call_empty when only success or failure matters. Team
 * and user ids are typed UUIDs and go straight into uuid_path, while an invite code is free text
 * and must first pass invite_path. A failure there leaves the calling function through TRY before
 * any request is made. Nothing is kept between calls.
 */
#include "contract/client/teams.h"

#include "contract/client/call.h"
#include "contract/client/paths.h"

using contract::ApiError;
using contract::client::detail::call_empty;
using contract::client::detail::call_json;
using contract::client::detail::uuid_path;
using contract::client::detail::with_body;

namespace {

// Turns a code as the player gave it into a request path, or gives the not-found error. For a code
// that trims to X and passes the check, the suffix "/accept" gives v1/team-invites/X/accept, and
// an empty suffix ends the path at X.
base::Result<std::string, ApiError> invite_path(std::string_view code, std::string_view suffix)
{
    std::string_view trimmed = contract::client::trim_invite_code(code);
    // The trimmed text goes into the path below without any escaping, so this check has to stay
    // ahead of the concatenation and must look at the same trimmed text that is sent.
    if (!contract::client::is_invite_code(trimmed))
        return base::unexpected(contract::not_found_error("team.invite_invalid"));
    return "v1/team-invites/" + std::string(trimmed) + std::string(suffix);
}

} // namespace

base::Result<contract::MyTeams, ApiError> contract::client::get_my_teams(const ApiClient& client,
                                                                        const RequestContext& context)
{
    return call_json<MyTeams>(client, Method::get, "v1/me/teams", context);
}

base::Result<void, ApiError> contract::client::rename_team(const ApiClient& client, const RequestContext& context,
                                                          const base::Uuid& team,
                                                          const std::optional<std::string>& name)
{
    // The optional goes into the record as it is: a missing name is a change to send, not a reason
    // to skip the request.
    auto body = to_json(TeamRenameRequest{name});
    return call_empty(client, Method::patch, uuid_path("v1/me/teams/", team), context, with_body(body));
}

base::Result<void, ApiError> contract::client::set_member_role(const ApiClient& client, const RequestContext& context,
                                                              const base::Uuid& team, const base::Uuid& user,
                                                              TeamRole role)
{
    auto body = to_json(MemberRoleRequest{role});
    // Built from the inside out: the inner call gives /members/U/role for user U, and the outer
    // one appends that after team T, giving v1/me/teams/T/members/U/role.
    std::string path = uuid_path("v1/me/teams/", team, uuid_path("/members/", user, "/role"));
    return call_empty(client, Method::put, path, context, with_body(body));
}

base::Result<void, ApiError> contract::client::team_member_request(const ApiClient& client,
                                                                  const RequestContext& context,
                                                                  const base::Uuid& team, const base::Uuid& user)
{
    // The user id is not compared with the caller's here, so removing a member and leaving the
    // team are the same request.
    std::string path = uuid_path("v1/me/teams/", team, uuid_path("/members/", user));
    return call_empty(client, Method::delete_, path, context);
}

base::Result<void, ApiError> contract::client::hand_over_team(const ApiClient& client, const RequestContext& context,
                                                             const base::Uuid& team, const base::Uuid& new_owner)
{
    auto body = to_json(OwnerHandOverRequest{new_owner});
    return call_empty(client, Method::put, uuid_path("v1/me/teams/", team, "/owner"), context, with_body(body));
}

base::Result<contract::InviteLink, ApiError> contract::client::create_invite_link(const ApiClient& client,
                                                                                 const RequestContext& context,
                                                                                 const base::Uuid& team)
{
    return call_json<InviteLink>(client, Method::post, uuid_path("v1/me/teams/", team, "/invite-link"), context);
}

base::Result<void, ApiError> contract::client::delete_invite_link(const ApiClient& client,
                                                                 const RequestContext& context,
                                                                 const base::Uuid& team)
{
    // Same path as create_invite_link; the method alone decides between the two.
    return call_empty(client, Method::delete_, uuid_path("v1/me/teams/", team, "/invite-link"), context);
}

base::Result<contract::TeamInvite, ApiError> contract::client::get_team_invite(const ApiClient& client,
                                                                              const RequestContext& context,
                                                                              std::string_view code)
{
    std::string path = TRY(invite_path(code, ""));
    return call_json<TeamInvite>(client, Method::get, path, context);
}

base::Result<void, ApiError> contract::client::accept_team_invite(const ApiClient& client,
                                                                 const RequestContext& context, std::string_view code,
                                                                 std::uint16_t notice_version)
{
    // The path comes first so that a malformed code ends the call before a body is built.
    std::string path = TRY(invite_path(code, "/accept"));
    auto body = to_json(InviteAcceptRequest{notice_version});
    return call_empty(client, Method::post, path, context, with_body(body));
}
