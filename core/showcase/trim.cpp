/*
 * Keeps the sizes and use stamps of the cache index and works out what to remove when the cache
 * grows past its limits. trim_to_budget only reads the index and measures folders, and hands back
 * a plan; apply_trim then carries that plan over to the index. Neither deletes a file, so the
 * folders named in the plan are left to the caller. Sums stop at the largest value and differences
 * at zero, so odd sizes can't wrap around.
 */
#include "core/showcase/trim.h"

#include "core/showcase/cache_folders.h"

#include <algorithm>
#include <limits>
#include <map>

namespace {

constexpr auto most = std::numeric_limits<std::uint64_t>::max();

std::uint64_t add(std::uint64_t a, std::uint64_t b)
{
    return b > most - a ? most : a + b;
}

std::uint64_t take(std::uint64_t a, std::uint64_t b)
{
    return b > a ? 0 : a - b;
}

} // namespace

std::uint64_t showcase::cache::total_bytes(const ShowcaseIndex& index)
{
    std::uint64_t total = 0;
    for (const auto& [key, entry] : index.entries)
        total = add(total, entry.bytes);
    return total;
}

void showcase::cache::mark_used(ShowcaseIndex& index, const std::string& entry)
{
    std::uint64_t stamp = index.new_stamp();
    index.entries[entry].shown = stamp;
}

void showcase::cache::set_bytes(ShowcaseIndex& index, const std::string& entry, std::uint64_t bytes)
{
    index.entries[entry].bytes = bytes;
}

// Works in two passes over the same order, oldest stamp first. Entries in `keep` count towards the
// total but are never candidates, so a plan may still end above the budget.
std::optional<showcase::cache::TrimPlan> showcase::cache::trim_to_budget(const ShowcaseIndex& index,
                                                                         const std::filesystem::path& root,
                                                                         std::uint64_t budget,
                                                                         const std::set<std::string>& keep)
{
    std::uint64_t total = total_bytes(index);
    std::size_t count = index.entries.size();
    if (budget >= total && count <= most_index_entries)
        return std::nullopt;
    std::vector<std::pair<std::string, IndexEntry>> order;
    for (const auto& [key, entry] : index.entries)
        if (!keep.contains(key))
            order.emplace_back(key, entry);
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
        // Equal stamps fall back to the key, which makes the plan the same for the same index.
        return a.second.shown != b.second.shown ? a.second.shown < b.second.shown : a.first < b.first;
    });
    TrimPlan plan;
    std::map<std::string, std::uint64_t> remaining;
    for (const auto& [key, entry] : order) {
        // Only bytes matter in this pass, since dropping frames leaves the number of entries as it
        // is.
        if (total <= budget)
            break;
        auto folder = entry_folder_of_key(root, key);
        if (!folder)
            continue;
        std::error_code ec;
        auto gameplay = *folder / "gameplay";
        if (!std::filesystem::is_directory(gameplay, ec))
            continue;
        std::uint64_t left = take(entry.bytes, size_on_disk(gameplay));
        // Swaps the entry's old size for what is left. With a total of 150, an entry of 80 and
        // frames of 50, that gives 150 - 80 + 30 = 100.
        total = add(take(total, entry.bytes), left);
        remaining[key] = left;
        plan.gameplay.push_back({key, left, gameplay});
    }
    for (const auto& [key, entry] : order) {
        if (total <= budget && count <= most_index_entries)
            break;
        auto left = remaining.find(key);
        // An entry already stripped of its frames counts with its remaining size, or the frames
        // would be subtracted twice.
        total = take(total, left != remaining.end() ? left->second : entry.bytes);
        --count;
        plan.entries.push_back({key, entry_folder_of_key(root, key)});
    }
    return plan;
}

void showcase::cache::apply_trim(ShowcaseIndex& index, const TrimPlan& plan)
{
    for (const TrimGameplay& item : plan.gameplay) {
        auto found = index.entries.find(item.entry);
        // Sizes are only ever lowered here, and an entry gone from the index meanwhile is not
        // added back.
        if (found != index.entries.end() && item.remaining < found->second.bytes)
            found->second.bytes = item.remaining;
    }
    for (const TrimEntry& item : plan.entries)
        index.entries.erase(item.entry);
}
