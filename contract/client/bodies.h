#pragma once
// The JSON bodies the client sends, each written compactly with its members in the order declared here. Where a
// body leaves an absent member out and where it writes null is part of the protocol, noted on each member.
#include "contract/arena_list.h"
#include "contract/support.h"
#include "contract/teams.h"
#include "contract/client/request.h"
#include "contract/api_error.h"
#include "base/json/value.h"
#include "base/result.h"
#include "base/uuid.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace contract::client {

enum class ReportReason { impossible, low_quality, offensive, wrong_category };

std::string_view to_text(ReportReason reason);

struct MeUpdateRequest {
    std::optional<std::string> locale; // left out when absent: the body is then {}
};
// The currency of the account's prices: always written, null to leave the choice to the player's location.
struct MeCurrencyRequest {
    std::optional<std::string> currency;
};
struct EmailChangeRequest {
    std::string email;
    std::optional<std::string> current_password; // left out when absent
};
struct TeamRenameRequest {
    std::optional<std::string> name; // null when absent
};
struct MemberRoleRequest {
    TeamRole role = TeamRole::player;
};
struct OwnerHandOverRequest {
    base::Uuid user_id;
};
struct InviteAcceptRequest {
    std::uint16_t notice_version = 0;
};
struct ValveLinkRequest {
    std::string auth_code;
    std::string share_code;
};
struct CreatorApplicationRequest {
    std::string code;
    std::optional<std::string> message; // left out when absent
};
struct CreatorCallbackRequest {
    std::string code;
    std::string state;
};
struct LauncherRedeemRequest {
    std::string code;
    std::string verifier;
};
struct LessonProgressRequest {
    std::optional<std::uint32_t> position_seconds; // null when absent
    // Null when the post did not say: only the service knows whether the lesson was completed before.
    std::optional<bool> completed;
};
// A new support ticket, filled by the support feature.
struct NewTicketRequest {
    SupportKind kind = SupportKind::bug;
    std::string title;
    std::string body;
    base::json::Object context; // where the player opened the form
    std::vector<base::Uuid> attachment_ids; // always written, [] when none
};
struct ReplyRequest {
    std::string body;
};
struct UploadRequest {
    SupportAttachmentKind kind = SupportAttachmentKind::screenshot;
    std::string content_type;
    std::uint64_t size_bytes = 0;
};
struct ArenaCopyRequest {
    std::optional<base::Uuid> team_id; // null when absent: the copy goes to the player's own arenas
};
struct SetCopyRequest {
    base::Uuid team_id;
};
struct VoteRequest {
    Vote value = Vote::up;
};
struct ReportRequest {
    ReportReason reason = ReportReason::impossible;
    std::optional<std::string> note; // left out when absent
};
struct NoticesReadRequest {
    std::optional<std::vector<base::Uuid>> ids; // left out when absent: the body is then {}
};

base::json::Value to_json(const MeUpdateRequest& body);
base::json::Value to_json(const MeCurrencyRequest& body);
base::json::Value to_json(const EmailChangeRequest& body);
base::json::Value to_json(const TeamRenameRequest& body);
base::json::Value to_json(const MemberRoleRequest& body);
base::json::Value to_json(const OwnerHandOverRequest& body);
base::json::Value to_json(const InviteAcceptRequest& body);
base::json::Value to_json(const ValveLinkRequest& body);
base::json::Value to_json(const CreatorApplicationRequest& body);
base::json::Value to_json(const CreatorCallbackRequest& body);
base::json::Value to_json(const LauncherRedeemRequest& body);
base::json::Value to_json(const LessonProgressRequest& body);
base::json::Value to_json(const NewTicketRequest& body);
base::json::Value to_json(const ReplyRequest& body);
base::json::Value to_json(const UploadRequest& body);
base::json::Value to_json(const ArenaCopyRequest& body);
base::json::Value to_json(const SetCopyRequest& body);
base::json::Value to_json(const VoteRequest& body);
base::json::Value to_json(const ReportRequest& body);
base::json::Value to_json(const NoticesReadRequest& body);

// Gives the request `body` as compact JSON, with Content-Type "application/json" unless it has a content type
// already. Fails with Transport only when a text of the body is not UTF-8, which nothing could send as JSON.
base::Result<void, ApiError> with_json_body(Request& request, const base::json::Value& body);

} // namespace contract::client
