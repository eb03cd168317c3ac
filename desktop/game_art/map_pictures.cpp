/*
 * Turns the files of an opened install into the PNG pictures and radar data that the art service
 * hands out. The functions keep no state between calls: each works on the file set passed in, so a
 * caller needs nothing but that set and a map name. A texture goes through a fixed path: its size
 * is looked up first, then the file is read, then it is converted to PNG under a limit. The size
 * must come first, because it is what stops a huge file before it is loaded. A radar also needs
 * the map's overview text, whose levels are kept only when their own pictures can be found.
 */
#include "desktop/game_art/map_pictures.h"

#include "desktop/game_art/overview.h"

#include "cs2-assets/discovery.h"
#include "cs2-assets/texture/png.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <utility>

namespace {

constexpr std::uint32_t radar_limit = 4096;
constexpr std::uint32_t artwork_limit = 512;
// Tried in this order, so the smallest rendition wins and the larger ones serve only when it is
// missing or cannot be read.
constexpr std::array<std::string_view, 3> artwork_folders { "panorama/images/map_icons/screenshots/360p",
    "panorama/images/map_icons/screenshots/720p", "panorama/images/map_icons/screenshots/1080p" };

// At four bytes a pixel the largest radar takes 4096 * 4096 * 4 = 67,108,864 bytes. The first
// factor is widened to 64 bits so that a raised limit cannot wrap the product: 65536 * 65536 would
// be 0 in 32 bits.
static_assert(std::uint64_t { radar_limit } * radar_limit * 4 <= assets::max_picture_bytes,
    "a decoded radar is a picture the pages may show");

// The length of the file `name` in the first member of the set that holds it, as read_game_file finds it: the
// package directories' entries, then the loose files that are regular files. Nothing when none holds it or the
// name leaves the install.
std::optional<std::uint64_t> game_file_size(const assets::GameFiles& files, std::string_view name)
{
    // Callers paste map and level names into the path, so this check has to come before the name
    // is joined to a folder on disk.
    if (!assets::is_safe_game_name(name))
        return std::nullopt;
    const std::string key = assets::game_file_key(name);
    for (const auto& package : files.packages)
        if (auto size = assets::vpk::file_size(*package, key))
            return size;
    // Asked only after the packages: a key that fails here can still be found in a package, but is
    // never looked up on disk.
    if (!assets::is_loose_file_name(key))
        return std::nullopt;
    for (const auto& folder : files.loose_folders) {
        std::error_code error;
        const std::filesystem::path path = folder / key;
        // With the error argument a missing or inaccessible path does not throw; it counts as no
        // regular file and the next folder is tried.
        if (!std::filesystem::is_regular_file(path, error))
            continue;
        auto size = std::filesystem::file_size(path, error);
        // The search ends here instead of going on, since a later folder's file would not be the
        // one just found.
        if (error)
            return std::nullopt;
        return size;
    }
    return std::nullopt;
}

// Whether a texture file of `size` bytes may be read as a picture; a longer one is logged as too large to show
// (`what` is "radar" or "artwork").
bool picture_file_within(std::uint64_t size, std::string_view what, std::string_view map)
{
    if (size <= desktop::game_art::max_picture_file_bytes)
        return true;
    spdlog::warn("game_art.{}: the map's {} is too large to show error=the texture's file is {} bytes, more than the "
                 "{} bytes a map picture's file may take map={}",
        what, what, size, desktop::game_art::max_picture_file_bytes, map);
    return false;
}

// A texture as PNG (stored, or decoded at the size limit and encoded) under a budget of its own; nothing after
// logging why (`what` is "radar" or "artwork").
std::optional<assets::TexturePicture> logged_png(
    const assets::resource::Resource& resource, std::uint32_t limit, std::string_view what, std::string_view map)
{
    base::MemoryBudget budget("the map picture's texture, pixels and PNG", assets::max_picture_read_bytes);
    auto picture = assets::texture_as_png(resource, limit, budget);
    if (picture)
        return std::move(*picture);
    const std::string& error = picture.error().error;
    switch (picture.error().failure) {
    case assets::PictureFailure::BrokenPng:
        spdlog::warn("game_art.{}: the map's {} holds a broken PNG error={} map={}", what, what, error, map);
        break;
    case assets::PictureFailure::NoTexture:
        spdlog::warn("game_art.{}: the map's {} is no texture error={} map={}", what, what, error, map);
        break;
    case assets::PictureFailure::NotDecodable:
        spdlog::warn("game_art.{}: the map's {} could not be decoded error={} map={}", what, what, error, map);
        break;
    case assets::PictureFailure::TooLarge:
        spdlog::warn("game_art.{}: the map's {} is too large to show error={} map={}", what, what, error, map);
        break;
    case assets::PictureFailure::EncoderFailed:
        break;
    }
    return std::nullopt;
}

// The text with every byte sequence that is not UTF-8 replaced by U+FFFD.
std::string lossy_utf8(const std::vector<std::uint8_t>& bytes)
{
    std::string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        std::uint8_t c = bytes[i];
        // The lead byte's high bits give the length: 0xC3 >> 5 is 6, so two bytes. A continuation
        // byte such as 0x82 matches no case and gets 0, which is invalid as a start.
        std::size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        // Checked before the loop below, which would otherwise read past the end when the text
        // stops inside a sequence.
        bool valid = length > 0 && i + length <= bytes.size();
        for (std::size_t k = 1; valid && k < length; ++k)
            valid = (bytes[i + k] & 0xC0) == 0x80;
        if (valid && length > 1) {
            // The mask strips the length bits: for C3 A9 it is 0x1F, leaving 3, and 3 << 6 | 0x29
            // gives U+00E9.
            std::uint32_t cp = c & (0x7F >> length);
            for (std::size_t k = 1; k < length; ++k)
                cp = cp << 6 | (bytes[i + k] & 0x3F);
            // Smallest code point allowed for each length, indexed by that length. It rejects
            // overlong forms: C0 AF decodes to 0x2F, below 0x80. The next line also refuses
            // surrogates and values past U+10FFFF.
            static constexpr std::uint32_t least[] = { 0, 0, 0x80, 0x800, 0x10000 };
            valid = cp >= least[length] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
        }
        if (!valid) {
            out += "\xEF\xBF\xBD";
            // Only one byte is skipped, so valid text right after a bad byte survives. A cut-off
            // E2 82 at the end therefore becomes two replacement characters.
            ++i;
            continue;
        }
        out.append(reinterpret_cast<const char*>(bytes.data() + i), length);
        i += length;
    }
    return out;
}

} // namespace

// The default level has no level part in its file name; a level "lower" of map "de_nuke" gives
// "de_nuke_lower_radar_psd.vtex_c".
std::string desktop::game_art::radar_picture_name(std::string_view map, std::string_view level)
{
    if (level == "default")
        return fmt::format("panorama/images/overheadmaps/{}_radar_psd.vtex_c", map);
    return fmt::format("panorama/images/overheadmaps/{}_{}_radar_psd.vtex_c", map, level);
}

std::optional<desktop::game_art::RadarPicture> desktop::game_art::read_radar_picture(
    const assets::GameFiles& files, std::string_view name, std::string_view map)
{
    auto size = game_file_size(files, name);
    if (!size || !picture_file_within(*size, "radar", map))
        return std::nullopt;
    auto resource = assets::read_resource_context(files, name);
    if (!resource) {
        spdlog::warn(
            "game_art.radar: the map's radar could not be read error={} map={}", resource.error().to_string(), map);
        return std::nullopt;
    }
    // The read succeeded but yielded no resource; unlike the failure above, this is not logged.
    if (!*resource)
        return std::nullopt;
    auto png = logged_png(**resource, radar_limit, "radar", map);
    if (!png)
        return std::nullopt;
    return RadarPicture { png->width, png->height, std::move(png->png) };
}

bool desktop::game_art::level_picture_exists(
    const assets::GameFiles& files, std::string_view map, std::string_view level)
{
    // No lookup is needed: read_radar_in has already read the default picture before it filters
    // the levels.
    if (level == "default")
        return true;
    auto size = game_file_size(files, radar_picture_name(map, level));
    // Nothing is decoded here, so a level that passes may still give no picture when it is read.
    return size && *size <= max_picture_file_bytes;
}

std::optional<std::string> desktop::game_art::read_artwork_in(const assets::GameFiles& files, std::string_view map)
{
    std::optional<assets::resource::Resource> found;
    for (std::string_view folder : artwork_folders) {
        const std::string name = fmt::format("{}/{}_png.vtex_c", folder, map);
        auto size = game_file_size(files, name);
        if (!size)
            continue;
        // An oversized file ends the search, whereas one that is missing or unreadable lets the
        // next folder be tried.
        if (!picture_file_within(*size, "artwork", map))
            return std::nullopt;
        auto resource = assets::read_resource_context(files, name);
        if (!resource) {
            spdlog::warn("game_art.artwork: the map's artwork could not be read error={} map={}",
                resource.error().to_string(), map);
            continue;
        }
        if (*resource) {
            found = std::move(**resource);
            break;
        }
    }
    if (!found)
        return std::nullopt;
    auto png = logged_png(*found, artwork_limit, "artwork", map);
    if (!png)
        return std::nullopt;
    return std::move(png->png);
}

std::optional<ports::MapRadar> desktop::game_art::read_radar_in(const assets::GameFiles& files, std::string_view map)
{
    const std::string overview_name = fmt::format("resource/overviews/{}.txt", map);
    // A file without a known size passes this test and is left to the read below, which reports
    // failure or absence.
    if (auto size = game_file_size(files, overview_name); size && *size > max_overview_bytes) {
        spdlog::warn("game_art.radar: the map's overview could not be read error=the overview is {} bytes, more than "
                     "the {} bytes an overview may take map={}",
            *size, max_overview_bytes, map);
        return std::nullopt;
    }
    auto overview = assets::read_game_file(files, overview_name);
    if (!overview) {
        spdlog::warn(
            "game_art.radar: the map's overview could not be read error={} map={}", overview.error().to_string(), map);
        return std::nullopt;
    }
    if (!*overview)
        return std::nullopt;
    auto picture = read_radar_picture(files, radar_picture_name(map, "default"), map);
    if (!picture)
        return std::nullopt;
    // Replacing bad bytes instead of refusing the text keeps the numbers usable when, say, a
    // comment is in another encoding.
    const std::string text = lossy_utf8(**overview);
    auto scale = overview_number(text, "scale");
    auto pos_x = overview_number(text, "pos_x");
    auto pos_y = overview_number(text, "pos_y");
    // The finiteness test is needed beside the sign test, because NaN <= 0 is false.
    if (!scale || !std::isfinite(*scale) || *scale <= 0 || !pos_x || !pos_y)
        return std::nullopt;
    auto info = ports::RadarInfo::with_default_level(picture->width, picture->height, { *pos_x, *pos_y }, *scale);
    auto [sections, cut] = vertical_sections(text);
    if (cut)
        spdlog::warn("game_art.radar: the map's overview has more levels than a radar shows; the first {} are kept "
                     "map={}",
            max_radar_levels, map);
    auto has_default = std::find_if(
        sections.begin(), sections.end(), [](const ports::RadarLevel& level) { return level.name == "default"; });
    // The overview's sections replace the prepared default level only if one of them is named
    // "default". The swap puts it first and moves the former first into its place: upper, lower,
    // default becomes default, lower, upper.
    if (has_default != sections.end()) {
        std::iter_swap(sections.begin(), has_default);
        info.levels = std::move(sections);
    }
    std::erase_if(
        info.levels, [&](const ports::RadarLevel& level) { return !level_picture_exists(files, map, level.name); });
    return ports::MapRadar { std::move(picture->png), std::move(info) };
}
