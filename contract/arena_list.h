#pragma once
// Arena rows and pages, the answer to copying an arena, and the vote tally after a vote on an arena or a set.
#include "contract/json_reading.h"
#include "contract/teams.h"
#include "base/time.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace contract {

enum class Visibility { private_, published };
// Also the value of a vote request.
enum class Vote { up, down };

std::string_view to_text(Vote vote);

struct ArenaSummary {
    std::string id; // the service's text, not necessarily a UUID
    std::string name;
    std::string map;
    CutList<std::string> tags; // the first 100, and how many the answer held past them
    std::optional<std::string> ranked;
    std::int32_t format = 0;
    std::optional<std::string> owner;
    std::optional<std::string> owner_name;
    std::int32_t revision = 0;
    std::optional<std::string> rules_revision;
    Visibility visibility = Visibility::private_;
    bool official = false;
    bool rated = false;
    base::Timestamp updated_at;
    std::optional<std::string> category;
    std::optional<ShownText> brief;
    std::uint32_t zeduva_count = 0;
    std::optional<base::Timestamp> published_at;
    bool changes_required = false;
    std::uint32_t votes_up = 0;
    std::uint32_t votes_down = 0;
    std::optional<Vote> my_vote;
    bool my_vote_changed = false;
    bool can_vote = false;
    std::optional<TeamRef> team;
    std::optional<std::string> author;
    std::optional<std::string> author_name;
    bool may_change = false;
    friend bool operator==(const ArenaSummary&, const ArenaSummary&) = default;
};

struct ArenaListResponse {
    std::vector<ArenaSummary> items;
    std::uint32_t page = 0;
    std::uint32_t per_page = 0;
    std::uint64_t total = 0;
    friend bool operator==(const ArenaListResponse&, const ArenaListResponse&) = default;
};

struct ArenaSaved {
    std::string id;
    std::int32_t revision = 0;
    std::string rules_revision;
    std::vector<std::string> warnings;
    friend bool operator==(const ArenaSaved&, const ArenaSaved&) = default;
};

struct VoteState {
    std::uint32_t votes_up = 0;
    std::uint32_t votes_down = 0;
    std::optional<Vote> my_vote;
    bool my_vote_changed = false;
    friend bool operator==(const VoteState&, const VoteState&) = default;
};

ReadResult<Visibility> read_json(const JsonValue& value, std::type_identity<Visibility>);
ReadResult<Vote> read_json(const JsonValue& value, std::type_identity<Vote>);
ReadResult<ArenaSummary> read_json(const JsonValue& value, std::type_identity<ArenaSummary>);
ReadResult<ArenaListResponse> read_json(const JsonValue& value, std::type_identity<ArenaListResponse>);
ReadResult<ArenaSaved> read_json(const JsonValue& value, std::type_identity<ArenaSaved>);
ReadResult<VoteState> read_json(const JsonValue& value, std::type_identity<VoteState>);

} // namespace contract
