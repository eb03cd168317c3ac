#pragma once
// What the list routes' filters read of a row, taken from its JSON once and kept while the rows stay as they are, as
// a service answers a list from its index: a list request then compares these rather than looking every member up
// in every row again.
#include "base/json/value.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace devapi {

// What the `section` and `team` filters read of a row.
struct SectionFacts {
    bool official = false;
    bool published = false; // published, or of no visibility at all
    bool saved = false;
    std::string team; // the canonical id of the row's team; empty for none
    std::string owner;
};

SectionFacts section_facts(const base::json::Object& row);

// What the arena list's filters read of an arena row. A member that is not text reads as empty text, as the
// filters compare it.
struct ArenaFacts {
    SectionFacts section;
    std::string id;
    std::string name;
    std::string brief;
    std::string map;
    std::string category;
    std::string ranked;
    std::string format; // the integer as the query writes it; "0" without one
    std::vector<std::string> tags;
};

ArenaFacts arena_facts(const base::json::Object& row);

// The facts of the arena rows, made again only when the rows have changed since: `rows_changed` is the state's
// count of the changes that may have touched them.
class KeptArenaFacts {
public:
    const std::vector<ArenaFacts>& facts(std::span<const base::json::Object> rows, std::uint64_t rows_changed);

private:
    std::vector<ArenaFacts> facts_;
    std::optional<std::uint64_t> made_at_;
};

} // namespace devapi
