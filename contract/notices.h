#pragma once
// Staff notices to the owners of arenas and sets, and what a team invite code stands for.
#include "contract/json_reading.h"
#include "base/time.h"
#include "base/uuid.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace contract {

enum class OwnerNoticeKind { arena, set };
enum class OwnerNoticeAction { unpublished, deleted };

struct OwnerNotice {
    base::Uuid id;
    OwnerNoticeKind kind = OwnerNoticeKind::arena;
    std::string subject_id; // the arena's or set's id, held as text
    std::string subject_name;
    OwnerNoticeAction action = OwnerNoticeAction::unpublished;
    std::optional<ShownText> reason;
    base::Timestamp created_at;
    bool read = false;
    friend bool operator==(const OwnerNotice&, const OwnerNotice&) = default;
};

struct OwnerNoticeListResponse {
    std::vector<OwnerNotice> items;
    std::uint32_t page = 0;
    std::uint32_t per_page = 0;
    std::uint64_t total = 0;
    friend bool operator==(const OwnerNoticeListResponse&, const OwnerNoticeListResponse&) = default;
};

struct TeamInvite {
    std::string owner_display_name;
    std::optional<base::Uuid> team_id;
    std::optional<std::string> team_name;
    std::uint16_t notice_version = 0; // sent back when the invite is accepted
    friend bool operator==(const TeamInvite&, const TeamInvite&) = default;
};

// A team's new invite link.
struct InviteLink {
    std::string code;
    friend bool operator==(const InviteLink&, const InviteLink&) = default;
};

ReadResult<OwnerNoticeKind> read_json(const JsonValue& value, std::type_identity<OwnerNoticeKind>);
ReadResult<OwnerNoticeAction> read_json(const JsonValue& value, std::type_identity<OwnerNoticeAction>);
ReadResult<OwnerNotice> read_json(const JsonValue& value, std::type_identity<OwnerNotice>);
ReadResult<OwnerNoticeListResponse> read_json(const JsonValue& value, std::type_identity<OwnerNoticeListResponse>);
ReadResult<TeamInvite> read_json(const JsonValue& value, std::type_identity<TeamInvite>);
ReadResult<InviteLink> read_json(const JsonValue& value, std::type_identity<InviteLink>);

} // namespace contract
