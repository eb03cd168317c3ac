#pragma once
// The match overlays page's filter (map and side, carried in the page's query), the side filter of a map's
// overlay, and the page's view: map and side chips, the layer buttons with their counts, notes, and the addresses
// and texts of its script.
#include "replay/matches/overlay_points.h"

#include "contract/training_filters.h"

#include "i18n/localizer.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace matches::overlay {

enum class OverlaySide : std::uint8_t { ct = 0, t = 1, both = 2 };

struct OverlaysQuery {
    std::string map; // empty when none is asked
    OverlaySide side = OverlaySide::both;
    bool operator==(const OverlaysQuery&) const = default;
};

struct FilterChip {
    std::string label;
    std::string href; // a local path; the template puts the link prefix in front
    bool active = false;
    bool operator==(const FilterChip&) const = default;
};

struct LayerButton {
    std::string label;
    std::string key; // "deaths", "kills", "smoke", "flash", "he", "fire", "decoy"
    std::uint64_t count = 0;
    bool operator==(const LayerButton&) const = default;
};

// A map of the library with the number of the player's own ready matches on it.
struct LibraryMap {
    std::string map;
    std::uint64_t own = 0;
};

struct OverlaysView {
    std::vector<FilterChip> map_chips;
    std::vector<FilterChip> side_chips;
    std::string map;
    std::string map_label;
    std::vector<LayerButton> layers;
    std::string matches_count;
    std::vector<std::string> notes;
    std::string points_url;
    std::string replay_url;
    std::string texts;
    std::optional<std::pair<std::string, std::string>> radar; // filled by the page handler
    bool empty = false;
};

// The query's pairs in order: a "map" of 1 to 64 of a-z, 0-9 and "_" replaces the map, "side" "ct" or "t" sets the
// side (any other value leaves it); other keys are ignored. Never fails.
OverlaysQuery parse_overlays_query(std::string_view query);
// The path alone, or the path, "?" and "map", then "side" when they are set.
std::string overlays_query(std::string_view path, const OverlaysQuery& query);

// A copy that keeps, for ct or t, only the places of that side; the whole overlay for both.
OverlayPoints filter_side(const OverlayPoints& overlay, OverlaySide side);

std::vector<FilterChip> map_chips(const i18n::Localizer& localizer, std::span<const LibraryMap> maps,
                                  std::span<const contract::MapFilter> labels, OverlaySide side,
                                  std::string_view shown);
std::vector<FilterChip> side_chips(const i18n::Localizer& localizer, std::string_view shown,
                                   const OverlaysQuery& query);
std::vector<LayerButton> layer_buttons(const i18n::Localizer& localizer, const OverlayPoints& filtered);

// The page's view of the overlay of the shown map; `radar` is left none.
OverlaysView overlays_view(const i18n::Localizer& localizer, std::span<const LibraryMap> maps,
                           const OverlayPoints& overlay, const OverlaysQuery& query,
                           std::span<const contract::MapFilter> labels);

} // namespace matches::overlay
