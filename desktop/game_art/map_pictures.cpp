#include "desktop/game_art/map_pictures.h"

#include "desktop/game_art/overview.h"

#include "cs2-assets/texture/png.h"
#include "cs2-assets/texture/texture.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <variant>

namespace {

constexpr std::uint32_t radar_limit = 4096;
constexpr std::uint32_t artwork_limit = 512;
constexpr std::array<std::string_view, 3> artwork_folders { "panorama/images/map_icons/screenshots/360p",
    "panorama/images/map_icons/screenshots/720p", "panorama/images/map_icons/screenshots/1080p" };

struct BrokenPng {
    std::string error;
};
struct NoTexture {
    std::string error;
};
struct NotDecodable {
    std::string error;
};
struct EncoderFailed { };

// A texture as PNG: stored, or decoded at the size limit and encoded.
struct Png {
    std::string bytes;
    bool stored = false;
    std::uint32_t width = 0; // of a decoded texture
    std::uint32_t height = 0;
};
using PngOutcome = std::variant<Png, BrokenPng, NoTexture, NotDecodable, EncoderFailed>;

PngOutcome texture_as_png(const assets::resource::Resource& resource, std::uint32_t limit)
{
    auto stored = assets::texture_png(resource);
    if (!stored)
        return BrokenPng { stored.error().to_string() };
    if (*stored)
        return Png { std::string((*stored)->begin(), (*stored)->end()), true };
    auto texture = assets::load_texture(resource, limit, false);
    if (!texture)
        return NoTexture { texture.error().to_string() };
    std::uint32_t width = std::max<std::uint32_t>(1, texture->width);
    std::uint32_t height = std::max<std::uint32_t>(1, texture->height);
    auto pixels = assets::texture::decode_rgba8(*texture, 0);
    if (!pixels)
        return NotDecodable { pixels.error().to_string() };
    auto png = assets::encode_png(width, height, *pixels);
    if (!png)
        return EncoderFailed {};
    return Png { std::string(png->begin(), png->end()), false, width, height };
}

// The picture, or nothing after logging why (`what` is "radar" or "artwork").
std::optional<Png> logged_png(PngOutcome outcome, std::string_view what, std::string_view map)
{
    struct Visit {
        std::string_view what;
        std::string_view map;
        std::optional<Png> operator()(Png png) const { return png; }
        std::optional<Png> operator()(const BrokenPng& e) const
        {
            spdlog::warn("game_art.{}: the map's {} holds a broken PNG error={} map={}", what, what, e.error, map);
            return std::nullopt;
        }
        std::optional<Png> operator()(const NoTexture& e) const
        {
            spdlog::warn("game_art.{}: the map's {} is no texture error={} map={}", what, what, e.error, map);
            return std::nullopt;
        }
        std::optional<Png> operator()(const NotDecodable& e) const
        {
            spdlog::warn("game_art.{}: the map's {} could not be decoded error={} map={}", what, what, e.error, map);
            return std::nullopt;
        }
        std::optional<Png> operator()(EncoderFailed) const { return std::nullopt; }
    };
    return std::visit(Visit { what, map }, std::move(outcome));
}

std::uint32_t big_endian_u32(std::string_view bytes, std::size_t at)
{
    auto b = [&](std::size_t i) { return std::uint32_t { static_cast<unsigned char>(bytes[at + i]) }; };
    return b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3);
}

// The text with every byte sequence that is not UTF-8 replaced by U+FFFD.
std::string lossy_utf8(const std::vector<std::uint8_t>& bytes)
{
    std::string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        std::uint8_t c = bytes[i];
        std::size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        bool valid = length > 0 && i + length <= bytes.size();
        for (std::size_t k = 1; valid && k < length; ++k)
            valid = (bytes[i + k] & 0xC0) == 0x80;
        if (valid && length > 1) {
            std::uint32_t cp = c & (0x7F >> length);
            for (std::size_t k = 1; k < length; ++k)
                cp = cp << 6 | (bytes[i + k] & 0x3F);
            static constexpr std::uint32_t least[] = { 0, 0, 0x80, 0x800, 0x10000 };
            valid = cp >= least[length] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
        }
        if (!valid) {
            out += "\xEF\xBF\xBD";
            ++i;
            continue;
        }
        out.append(reinterpret_cast<const char*>(bytes.data() + i), length);
        i += length;
    }
    return out;
}

} // namespace

std::string desktop::game_art::radar_picture_name(std::string_view map, std::string_view level)
{
    if (level == "default")
        return fmt::format("panorama/images/overheadmaps/{}_radar_psd.vtex_c", map);
    return fmt::format("panorama/images/overheadmaps/{}_{}_radar_psd.vtex_c", map, level);
}

std::optional<desktop::game_art::RadarPicture> desktop::game_art::read_radar_picture(
    const assets::GameFiles& files, std::string_view name, std::string_view map)
{
    auto resource = assets::read_resource_context(files, name);
    if (!resource) {
        spdlog::warn(
            "game_art.radar: the map's radar could not be read error={} map={}", resource.error().to_string(), map);
        return std::nullopt;
    }
    if (!*resource)
        return std::nullopt;
    auto png = logged_png(texture_as_png(**resource, radar_limit), "radar", map);
    if (!png)
        return std::nullopt;
    if (!png->stored)
        return RadarPicture { png->width, png->height, std::move(png->bytes) };
    // A stored PNG's size is in its header chunk, right after the signature and the chunk's length and type.
    if (png->bytes.size() < 24)
        return std::nullopt;
    return RadarPicture { big_endian_u32(png->bytes, 16), big_endian_u32(png->bytes, 20), std::move(png->bytes) };
}

bool desktop::game_art::level_picture_exists(
    const assets::GameFiles& files, std::string_view map, std::string_view level)
{
    if (level == "default")
        return true;
    auto read = assets::read_game_file(files, radar_picture_name(map, level));
    return read && read->has_value();
}

std::optional<std::string> desktop::game_art::read_artwork_in(const assets::GameFiles& files, std::string_view map)
{
    std::optional<assets::resource::Resource> found;
    for (std::string_view folder : artwork_folders) {
        auto resource = assets::read_resource_context(files, fmt::format("{}/{}_png.vtex_c", folder, map));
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
    auto png = logged_png(texture_as_png(*found, artwork_limit), "artwork", map);
    if (!png)
        return std::nullopt;
    return std::move(png->bytes);
}

std::optional<ports::MapRadar> desktop::game_art::read_radar_in(const assets::GameFiles& files, std::string_view map)
{
    auto overview = assets::read_game_file(files, fmt::format("resource/overviews/{}.txt", map));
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
    const std::string text = lossy_utf8(**overview);
    auto scale = overview_number(text, "scale");
    auto pos_x = overview_number(text, "pos_x");
    auto pos_y = overview_number(text, "pos_y");
    if (!scale || !std::isfinite(*scale) || *scale <= 0 || !pos_x || !pos_y)
        return std::nullopt;
    auto info = ports::RadarInfo::with_default_level(picture->width, picture->height, { *pos_x, *pos_y }, *scale);
    auto sections = vertical_sections(text);
    auto has_default = std::find_if(
        sections.begin(), sections.end(), [](const ports::RadarLevel& level) { return level.name == "default"; });
    if (has_default != sections.end()) {
        std::iter_swap(sections.begin(), has_default);
        info.levels = std::move(sections);
    }
    std::erase_if(
        info.levels, [&](const ports::RadarLevel& level) { return !level_picture_exists(files, map, level.name); });
    return ports::MapRadar { std::move(picture->png), std::move(info) };
}
