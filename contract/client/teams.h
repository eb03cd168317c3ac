#pragma once
// The team and team-invite operations of the web API client. Each makes at most one request, blocks until its
// answer is read, and gives its record or an ApiError. An invite code is trimmed and checked before anything is
// sent: a malformed one fails at once like the service's 404 "team.invite_invalid".
#include "contract/notices.h"
#include "contract/teams.h"
#include "contract/client/api_client.h"
#include "contract/client/request.h"
#include "contract/api_error.h"
#include "base/result.h"
#include "base/uuid.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace contract::client {

// GET v1/me/teams.
base::Result<MyTeams, ApiError> get_my_teams(const ApiClient& client, const RequestContext& context);
// PATCH v1/me/teams/{team} with {"name": ...}, null without a name.
base::Result<void, ApiError> rename_team(const ApiClient& client, const RequestContext& context,
                                         const base::Uuid& team, const std::optional<std::string>& name);
// PUT v1/me/teams/{team}/members/{user}/role.
base::Result<void, ApiError> set_member_role(const ApiClient& client, const RequestContext& context,
                                             const base::Uuid& team, const base::Uuid& user, TeamRole role);
// DELETE v1/me/teams/{team}/members/{user}: removes a member, or leaves the team with the player's own id.
base::Result<void, ApiError> team_member_request(const ApiClient& client, const RequestContext& context,
                                                 const base::Uuid& team, const base::Uuid& user);
// PUT v1/me/teams/{team}/owner.
base::Result<void, ApiError> hand_over_team(const ApiClient& client, const RequestContext& context,
                                            const base::Uuid& team, const base::Uuid& new_owner);
// POST v1/me/teams/{team}/invite-link without a body.
base::Result<InviteLink, ApiError> create_invite_link(const ApiClient& client, const RequestContext& context,
                                                      const base::Uuid& team);
// DELETE v1/me/teams/{team}/invite-link.
base::Result<void, ApiError> delete_invite_link(const ApiClient& client, const RequestContext& context,
                                                const base::Uuid& team);
// GET v1/team-invites/{code}.
base::Result<TeamInvite, ApiError> get_team_invite(const ApiClient& client, const RequestContext& context,
                                                   std::string_view code);
// POST v1/team-invites/{code}/accept with the invite's notice version.
base::Result<void, ApiError> accept_team_invite(const ApiClient& client, const RequestContext& context,
                                                std::string_view code, std::uint16_t notice_version);

} // namespace contract::client
