/*
 * Loads pictures, radars and levels through three layers: the answers of this run in memory, the
 * files on disk, and the port. Each load takes the package stamp, builds a key from it and passes
 * its own slow read to one shared function, which does the locking and storing. Without a stamp
 * nothing is looked up or stored. On top of these loads sit a background task that reads a radar's
 * further levels ahead and a function that fills in the artwork addresses of cards.
 */
#include "core/game_art/readers.h"

#include "core/cards/set_cards.h"
#include "core/game_art/disk_cache.h"

#include "base/runtime.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <exception>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

template <typename Key, typename Value>
std::pair<bool, std::optional<Value>> lookup(base::Locked<std::map<Key, std::optional<Value>>>& cell, const Key& key)
{
    auto entries = cell.lock();
    auto found = entries->find(key);
    if (found == entries->end())
        return { false, std::nullopt };
    return { true, found->second };
}

// The stored answer for the key (`look` finds it), else the slow read's answer, stored (nothing included). The read
// runs behind the read gate, after a second look that finds what a caller ahead in the gate stored. A read that
// throws is logged with `failed` and counts as nothing.
template <typename Key, typename Value, typename Look, typename Read>
std::optional<Value> gated_read(game_art::GameArtCache& cache, base::Locked<std::map<Key, std::optional<Value>>>& cell,
    const Key& key, Look look, Read read, std::string_view failed)
{
    // The first look happens outside the gate, so an answer already in memory does not wait for
    // another map's slow read.
    if (auto [found, value] = look(); found)
        return value;
    // The gate is a plain mutex, so the slow read must not call one of the load functions on the
    // same cache: it would wait for itself.
    std::lock_guard gate(cache.read_gate);
    if (auto [found, value] = look(); found)
        return value;
    // Starts as nothing and stays so if the read throws. That nothing is stored like any other
    // answer, so a failed read is not tried again for this key in this run.
    std::optional<Value> result;
    try {
        result = read();
    } catch (const std::exception& error) {
        spdlog::error("game_art.read: {} error={}", failed, error.what());
    }
    (*cell.lock())[key] = result;
    return result;
}

} // namespace

// The name becomes part of file names and addresses. "de_dust2" passes, while "De_Dust2", "a/b"
// and an empty name do not.
bool game_art::is_map_name(std::string_view name)
{
    if (name.empty() || name.size() > 64)
        return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    return true;
}

std::pair<bool, std::optional<game_art::Radar>> game_art::lookup_radar(const MapKey& key, GameArtCache& cache)
{
    return lookup(cache.radars, key);
}

std::pair<bool, std::optional<game_art::Picture>> game_art::lookup_radar_level(const LevelKey& key, GameArtCache& cache)
{
    return lookup(cache.radar_levels, key);
}

std::optional<game_art::Picture> game_art::load_picture(GameArtCache& cache, std::string_view map)
{
    if (!is_map_name(map))
        return std::nullopt;
    auto stamp = cache.port().package_stamp();
    if (!stamp)
        return std::nullopt;
    // The stamp is fetched once and used for both the key and the folder, so one load cannot mix
    // two builds if the game is updated meanwhile.
    MapKey key { *stamp, std::string(map) };
    // Runs inside the gate, before its own answer is stored. That order matters: once an entry
    // with this stamp is in the map, the check below no longer sees a first read.
    auto read = [&] {
        // The first picture read of a stamp in this run clears the folders of other builds out of the cache.
        bool first_for_stamp = cache.pictures.with([&](const auto& pictures) {
            for (const auto& [entry, value] : pictures)
                if (std::get<0>(entry) == *stamp)
                    return false;
            return true;
        });
        // A stamp that is "." or ".." has no folder of its own. Cleaning up with such a name would
        // match no entry and so remove everything in the cache folder.
        std::string safe = safe_file_name(*stamp);
        if (first_for_stamp && cache.folder() && safe != "." && safe != "..")
            remove_old_cache_folders(*cache.folder(), safe);
        return read_picture_cached(cache.port(), cache.folder(), *stamp, map);
    };
    return gated_read(
        cache, cache.pictures, key, [&] { return lookup_cached(cache, key); }, read,
        "reading a game picture panicked");
}

std::optional<game_art::Radar> game_art::load_radar(GameArtCache& cache, std::string_view map)
{
    if (!is_map_name(map))
        return std::nullopt;
    auto stamp = cache.port().package_stamp();
    if (!stamp)
        return std::nullopt;
    MapKey key { *stamp, std::string(map) };
    return gated_read(
        cache, cache.radars, key, [&] { return lookup_radar(key, cache); },
        [&] { return read_radar_cached(cache.port(), cache.folder(), *stamp, map); }, "reading a radar panicked");
}

std::optional<game_art::Picture> game_art::load_radar_level(
    GameArtCache& cache, std::string_view map, std::string_view level)
{
    auto stamp = cache.port().package_stamp();
    if (!stamp)
        return std::nullopt;
    LevelKey key { *stamp, std::string(map), std::string(level) };
    return gated_read(
        cache, cache.radar_levels, key, [&] { return lookup_radar_level(key, cache); },
        [&] { return read_radar_level_cached(cache.port(), cache.folder(), *stamp, map, level); },
        "reading a radar level panicked");
}

namespace {

// The cache, map and names are taken by value, because the coroutine outlives the call that
// started it. The blocking lambda may refer to them, as the coroutine's frame stays alive while it
// waits. The runtime is held by reference and must outlast the task.
boost::asio::awaitable<void> read_levels(base::Runtime& runtime, std::shared_ptr<game_art::GameArtCache> cache,
                                         std::string map, std::vector<std::string> levels)
{
    // The levels are read one after another and their answers dropped here; the gain is that later
    // requests find them in memory.
    for (const std::string& level : levels)
        co_await runtime.run_blocking([&] { static_cast<void>(game_art::load_radar_level(*cache, map, level)); });
}

} // namespace

void game_art::start_reading_levels(base::Runtime& runtime, std::shared_ptr<GameArtCache> cache, const Radar& radar,
                                    std::string map)
{
    // With fewer than two levels there is nothing beyond the first to read ahead. The check also
    // keeps size() - 1 below from wrapping around.
    if (!cache || !radar || radar->info.levels.size() < 2)
        return;
    const auto& all = radar->info.levels;
    auto first = std::next(all.begin());
    // The first level is skipped and the count is capped: of three levels at most the second and
    // third are read, fewer if the limit is lower.
    auto last = first + std::ptrdiff_t(std::min(all.size() - 1, radar_levels_read_ahead));
    // The names are copied, so the task does not depend on the radar staying alive.
    std::vector<std::string> levels;
    for (auto level = first; level != last; ++level)
        levels.push_back(level->name);
    runtime.spawn("game_art.levels", read_levels(runtime, std::move(cache), std::move(map), std::move(levels)));
}

// May block, since each card with a map can cause a slow read.
void game_art::map_art_url(GameArtCache& cache, std::span<training::sets::SetCard> cards)
{
    for (auto& card : cards) {
        // A card without a map keeps whatever artwork address it already had.
        if (!card.map)
            continue;
        // Starts empty for each card, so an earlier address is cleared when the map has no picture
        // or the stamp is gone.
        std::optional<std::string> art;
        if (load_picture(cache, *card.map)) {
            if (auto stamp = cache.port().package_stamp())
                art = "/game/maps/" + *card.map + "/art.png?b=" + safe_file_name(*stamp);
        }
        card.art = std::move(art);
    }
}
