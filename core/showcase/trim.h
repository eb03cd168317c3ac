#pragma once
// The showcase cache's byte budget: the index bookkeeping of sizes and uses, and the plan that brings the cache back
// under its budget by deleting gameplay frame folders first and then whole entries, least recently used first.
#include "core/showcase/index.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace showcase::cache {

struct TrimGameplay {
    std::string entry;
    std::uint64_t remaining = 0; // the entry's bytes once its frames are gone
    std::filesystem::path folder; // the entry's "gameplay" folder
    friend bool operator==(const TrimGameplay&, const TrimGameplay&) = default;
};

struct TrimEntry {
    std::string entry;
    std::optional<std::filesystem::path> folder; // none when the name gives no folder
    friend bool operator==(const TrimEntry&, const TrimEntry&) = default;
};

struct TrimPlan {
    std::vector<TrimGameplay> gameplay;
    std::vector<TrimEntry> entries;
    friend bool operator==(const TrimPlan&, const TrimPlan&) = default;
};

// The saturating sum of the entries' bytes.
std::uint64_t total_bytes(const ShowcaseIndex& index);
// Gives the entry a new stamp, adding it with 0 bytes when it is new.
void mark_used(ShowcaseIndex& index, const std::string& entry);
// Sets the entry's bytes, adding it with stamp 0 when it is new.
void set_bytes(ShowcaseIndex& index, const std::string& entry, std::uint64_t bytes);

// What to delete so that the index's total fits `budget` and it holds at most most_index_entries, never naming an
// entry of `keep`; none when it fits.
// Measures the gameplay folders of the candidates below `root`.
std::optional<TrimPlan> trim_to_budget(const ShowcaseIndex& index, const std::filesystem::path& root,
                                       std::uint64_t budget, const std::set<std::string>& keep);
// The plan's effect on the index: lowered sizes for deleted frames, removed entries.
void apply_trim(ShowcaseIndex& index, const TrimPlan& plan);

} // namespace showcase::cache
