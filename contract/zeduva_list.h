/*
 * Plain value types for one zeduva row and for a page of such rows with its paging numbers, plus
 * the read_json overloads that fill them from JSON. Both types compare member by member.
 */
#pragma once
// Zeduva rows and pages: grenade throws held by arenas.
#include "contract/json_reading.h"
#include "contract/teams.h"
#include "base/time.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace contract {

using FloatTriple = std::array<double, 3>;

// A std::optional member is one the JSON may lack. The reader requires the others, so the false
// that official starts with does not stand in for a missing value.
struct ZeduvaSummary {
    std::string arena_id;
    std::string zeduva_id;
    std::optional<std::string> name;
    std::string grenade;
    std::string technique;
    std::string map;
    std::string arena_name;
    std::optional<std::string> category;
    std::optional<std::string> owner;
    std::optional<std::string> owner_name;
    bool official = false;
    std::optional<FloatTriple> stand;  // where the thrower stands
    std::optional<FloatTriple> target; // where the throw lands
    base::Timestamp updated_at;
    std::optional<TeamRef> team;
    friend bool operator==(const ZeduvaSummary&, const ZeduvaSummary&) = default;
};

struct ZeduvaListResponse {
    std::vector<ZeduvaSummary> items;
    std::uint32_t page = 0;
    std::uint32_t per_page = 0;
    std::uint64_t total = 0;
    friend bool operator==(const ZeduvaListResponse&, const ZeduvaListResponse&) = default;
};

ReadResult<ZeduvaSummary> read_json(const JsonValue& value, std::type_identity<ZeduvaSummary>);
ReadResult<ZeduvaListResponse> read_json(const JsonValue& value, std::type_identity<ZeduvaListResponse>);

} // namespace contract
