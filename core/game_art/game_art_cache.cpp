/*
 * Builds the in-memory cache object and the names that depend on the game's package stamp. The
 * port is asked for the stamp at each call, and its safe form goes into the addresses, so they
 * change when the game's build does. The memory maps are keyed by the stamp as the port gave it,
 * not by the safe form.
 */
#include "core/game_art/game_art_cache.h"

game_art::GameArtCache::GameArtCache(std::shared_ptr<ports::MapArt> port, std::optional<std::filesystem::path> folder)
    : port_(std::move(port)), folder_(std::move(folder))
{
}

std::shared_ptr<game_art::GameArtCache> game_art::cache_dir(std::shared_ptr<ports::MapArt> port,
                                                            const std::optional<std::filesystem::path>& data_folder)
{
    std::optional<std::filesystem::path> folder;
    if (data_folder)
        folder = *data_folder / "game-cache";
    return std::make_shared<GameArtCache>(std::move(port), std::move(folder));
}

// Works byte by byte: "a é/b" becomes "a___b", as the space, the two-byte letter and the slash
// each give one "_".
std::string game_art::safe_file_name(std::string_view text)
{
    std::string safe;
    // Each byte adds at most one character, so the result never outgrows this reservation.
    safe.reserve(text.size());
    for (unsigned char c : text) {
        bool kept = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'
            || c == '.' || c == '_';
        if (kept)
            safe += static_cast<char>(c);
        else if ((c & 0xC0) != 0x80) // the continuation bytes of a UTF-8 sequence belong to the "_" of its lead
            safe += '_';
    }
    return safe;
}

std::optional<std::string> game_art::cache_stamp(const GameArtCache& cache)
{
    auto stamp = cache.port().package_stamp();
    if (!stamp)
        return std::nullopt;
    return safe_file_name(*stamp);
}

std::optional<std::string> game_art::radar_json_url(const GameArtCache& cache, std::string_view map)
{
    auto stamp = cache_stamp(cache);
    if (!stamp)
        return std::nullopt;
    return "/game/maps/" + std::string(map) + "/radar.json?b=" + *stamp;
}

std::optional<std::string> game_art::radar_png_url(const GameArtCache& cache, std::string_view map)
{
    auto stamp = cache_stamp(cache);
    if (!stamp)
        return std::nullopt;
    return "/game/maps/" + std::string(map) + "/radar.png?b=" + *stamp;
}

std::optional<std::string> game_art::radar_level_url(const GameArtCache& cache, std::string_view map,
                                                     std::string_view level)
{
    // The default level has no picture address of its own, so the level parameter is left out.
    if (level == "default")
        return radar_png_url(cache, map);
    auto stamp = cache_stamp(cache);
    if (!stamp)
        return std::nullopt;
    return "/game/maps/" + std::string(map) + "/radar.png?level=" + std::string(level) + "&b=" + *stamp;
}

// The flag tells apart two answers that both carry no picture: false means not asked yet, true
// with nothing means a stored negative answer.
std::pair<bool, std::optional<game_art::Picture>> game_art::lookup_cached(GameArtCache& cache, const MapKey& key)
{
    auto pictures = cache.pictures.lock();
    auto found = pictures->find(key);
    if (found == pictures->end())
        return {false, std::nullopt};
    return {true, found->second};
}
