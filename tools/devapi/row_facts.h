#pragma once
// What the list routes' filters read of a row, taken from its JSON once and kept while the rows stay as they are, as
// a service answers a list from its index: a list request then compares these rather than looking every member up
// in every row again.
#include "tools/devapi/row_orders.h"

#include "base/json/value.h"

#include <cstddef>
#include <cstdint>
#include <optional>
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

// What the set list's filters read of a set row, as ArenaFacts does.
struct SetFacts {
    SectionFacts section;
    std::string id;
    std::string name;
    std::string description;
    std::string map;
    std::vector<std::string> maps;
    std::vector<std::string> categories;
    std::vector<std::string> arena_ids;
};

SetFacts set_facts(const base::json::Object& row);

// Facts of each of a list's rows, made again only when the rows have changed since: `rows_changed` is the state's
// count of the changes that may have touched them.
template <class Facts> class KeptFacts {
public:
    // `make(i)` gives the facts of row `i` of `count`.
    template <class Make>
    const std::vector<Facts>& facts(std::size_t count, std::uint64_t rows_changed, const Make& make)
    {
        if (made_at_ == rows_changed && facts_.size() == count)
            return facts_;
        facts_.clear();
        facts_.reserve(count);
        for (std::size_t i = 0; i < count; ++i)
            facts_.push_back(make(i));
        made_at_ = rows_changed;
        return facts_;
    }

private:
    std::vector<Facts> facts_;
    std::optional<std::uint64_t> made_at_;
};

} // namespace devapi
