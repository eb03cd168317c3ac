#pragma once
// The string tables that packets create and update. The reader keeps their entries; the entity baselines of
// "instancebaseline" are what it uses.
#include "cs2-demo/parser/messages.h"

#include "base/memory_budget.h"

#include <optional>
#include <string>
#include <vector>

namespace cs2_demo::parser {

struct StringTableEntry {
    std::string key;
    std::string value;
};

// A table holds what its entries take of the read's budget: the room of every index up to its highest (a table is
// as large as its highest index says, whatever it holds), each key and value, and the table itself.
struct StringTable {
    explicit StringTable(base::MemoryBudget& budget_) : budget(&budget_), held(budget_) {}

    std::string name;
    bool fixed_size = false;
    std::int32_t size_bits = 0;
    std::int32_t flags = 0;
    bool varint_bitcounts = false;
    std::vector<StringTableEntry> entries;
    base::MemoryBudget* budget;
    base::BudgetCharge held;
};

// Reads `count` entries into the table; the indices of the entries changed are appended to `changed`. Fails with a
// text when the data is damaged, or with the budget's when the table would take more than it.
std::optional<std::string> read_string_table_entries(
    StringTable& table, std::span<const std::uint8_t> data, std::int32_t count, std::vector<std::size_t>& changed);

} // namespace cs2_demo::parser
