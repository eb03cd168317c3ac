#pragma once
// The radar view of the zeduva pages: the map's height levels that have a picture, in display order and labelled,
// with a marker for every zeduva placed on the level of its throw position and in picture coordinates.
#include "core/game_art/radar_info.h"
#include "i18n/localizer.h"

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace training::radar {

// One zeduva as a page hands it to the view. The page decides which of its members feed `name` and
// `fallback_name`, and what the marker links to.
struct RadarRow {
    std::string arena_id;
    std::string zeduva_id;
    std::string name;
    std::string fallback_name; // shown when `name` is blank
    std::optional<std::array<double, 3>> stand; // where the thrower stands: world x, y, z
    std::optional<std::array<double, 2>> target; // where the throw lands: world x, y
    std::string link;
};

struct RadarMarker {
    std::string key; // "<arena id>:<zeduva id>"
    std::string name;
    std::array<std::string, 2> stand;  // picture x and y with one decimal ("123.0")
    std::array<std::string, 2> target; // the same for the landing point
    std::string link;
    bool selected = false;
    // A point lay outside the picture and is held at its edge: a placement that does not fit the map, or a stray
    // position, shows on the page instead of vanishing from it.
    bool outside = false;
    friend bool operator==(const RadarMarker&, const RadarMarker&) = default;
};

struct RadarLevelView {
    std::size_t index = 0; // the level's position in the radar's levels
    std::string name;
    std::string label;
    std::string picture_url;
    std::vector<RadarMarker> markers; // in the order of the page's rows
    friend bool operator==(const RadarLevelView&, const RadarLevelView&) = default;
};

struct RadarView {
    std::string width;  // the picture size divided like the positions: "1024", "511.5"
    std::string height;
    std::vector<RadarLevelView> levels; // in display order
    friend bool operator==(const RadarView&, const RadarView&) = default;
};

// The address of a level's picture ("/game/maps/<map>/radar.png?level=<level>&b=<stamp>"), or none when the game
// art has no picture for that level.
using PictureAddress = std::function<std::optional<std::string>(std::string_view map, std::string_view level)>;

struct RadarViewInput {
    const game_art::RadarInfo& radar;
    std::string_view map;
    std::span<const RadarRow> rows;
    std::optional<std::string_view> selected; // the key of the zeduva the page has chosen
    const i18n::Localizer& localizer;         // labels the upper and lower level of a two-level map
    const PictureAddress& picture_address;
    std::string_view base; // put in front of every picture address
};

// The indices of the radar's levels in display order: highest max_z first, in the total order of doubles (NaN above
// infinity, +0 above -0); levels with equal max_z keep their order.
std::vector<std::size_t> level_order(std::span<const game_art::RadarLevel> levels);

// The view, or none when no level of the radar has a picture. Rows without both a stand and a target position are
// not drawn; a point outside the picture is held at its edge and its marker marked `outside`.
std::optional<RadarView> level_views(const RadarViewInput& input);

} // namespace training::radar
