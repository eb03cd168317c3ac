#pragma once
// Set rows and pages, and the identity and revision of a set after the service stored it.
#include "contract/json_reading.h"
#include "contract/arena_list.h"
#include "contract/teams.h"
#include "base/time.h"
#include "base/uuid.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace contract {

struct SetSummary {
    base::Uuid id;
    std::string name;
    std::string map;
    std::optional<std::string> owner;
    std::optional<std::string> owner_name;
    std::int32_t revision = 0;
    Visibility visibility = Visibility::private_;
    bool official = false;
    base::Timestamp updated_at;
    std::vector<std::string> arena_ids;
    std::vector<std::string> maps;
    std::optional<ShownText> description;
    std::vector<std::string> categories;
    std::uint32_t arena_count = 0;
    std::uint64_t saves = 0;
    bool saved = false;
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
    friend bool operator==(const SetSummary&, const SetSummary&) = default;
};

struct SetListResponse {
    std::vector<SetSummary> items;
    std::uint32_t page = 0;
    std::uint32_t per_page = 0;
    std::uint64_t total = 0;
    friend bool operator==(const SetListResponse&, const SetListResponse&) = default;
};

struct SetSaved {
    base::Uuid id;
    std::int32_t revision = 0;
    friend bool operator==(const SetSaved&, const SetSaved&) = default;
};

ReadResult<SetSummary> read_json(const JsonValue& value, std::type_identity<SetSummary>);
ReadResult<SetListResponse> read_json(const JsonValue& value, std::type_identity<SetListResponse>);
ReadResult<SetSaved> read_json(const JsonValue& value, std::type_identity<SetSaved>);

} // namespace contract
