#pragma once
// Conditional reads with entity tags: the answer 304 tells the caller to keep its copy; a fresh answer comes with
// the tags to send next time. The service's tags hold a revision number in double quotes, strong or behind "W/".
#include "contract/training_filters.h"
#include "base/json/value.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace contract::client {

// The service answered 304: the caller's copy is current.
struct NotModified {
    friend bool operator==(const NotModified&, const NotModified&) = default;
};

struct ArenaDocument {
    base::json::Value document;
    std::optional<std::int32_t> revision;      // from the ETag, when it holds one
    std::optional<std::string> rules_revision; // the "x-rules-revision" text, not parsed
    // The paths of the numbers too large for a double that the answer held ("Bots[2].Pos.X"), each null in
    // `document` (base::json::too_large_numbers).
    std::vector<std::string> too_large_numbers;
    friend bool operator==(const ArenaDocument&, const ArenaDocument&) = default;
};
using ArenaDocumentFetch = std::variant<NotModified, ArenaDocument>;

struct SetDocument {
    base::json::Value set;
    std::optional<std::string> etag; // exactly as received
    friend bool operator==(const SetDocument&, const SetDocument&) = default;
};
using SetFetch = std::variant<NotModified, SetDocument>;

struct FreshFilters {
    TrainingFilters filters;
    std::string etag; // empty when the answer had none that reads as text
    friend bool operator==(const FreshFilters&, const FreshFilters&) = default;
};
using FiltersFetch = std::variant<NotModified, FreshFilters>;

// The strong tag of a revision: the decimal number in double quotes ("\"12\"", "\"-1\"").
std::string quoted_revision(std::int32_t revision);

// The revision an entity tag holds: "W/" prefixes and the double quotes at both ends removed, then a decimal
// signed 32-bit number with an optional sign and nothing else. None for any other text.
std::optional<std::int32_t> revision_from_etag(std::string_view tag);

} // namespace contract::client
