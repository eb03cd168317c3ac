#pragma once
// Keeping the editor's lists in step with what is really there: training-map records of packs that are gone or
// to be read afresh, and a remembered arena id that the player's arena list no longer holds.
#include "tolvo-editor/services/files/training_map_cache.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace editor::training_maps {

// Removes every record (anything with a `pack` path) whose pack is none of `found`; the kept ones keep their order.
template <typename Record> void keep_found(std::vector<Record>& records, std::span<const std::filesystem::path> found)
{
    std::erase_if(records, [&](const Record& record) {
        return std::none_of(found.begin(), found.end(),
                            [&](const std::filesystem::path& pack) { return same_path(record.pack, pack); });
    });
}

// Removes every record of the pack at `path`; the others keep their order.
template <typename Record> void forget_pack(std::vector<Record>& records, const std::filesystem::path& path)
{
    std::erase_if(records, [&](const Record& record) { return same_path(record.pack, path); });
}

} // namespace editor::training_maps

namespace editor::arena_list {

// The id when an entry of the list (anything with an `id` text) has exactly that id, byte for byte; else nothing.
template <typename ListEntry>
std::optional<std::string> known_id(std::optional<std::string> id, std::span<const ListEntry> list)
{
    if (!id)
        return std::nullopt;
    for (const ListEntry& entry : list) {
        if (entry.id == *id)
            return id;
    }
    return std::nullopt;
}

} // namespace editor::arena_list
