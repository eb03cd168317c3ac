#include "core/training/radar.h"

#include "base/white_space.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <compare>
#include <numeric>

namespace {

using game_art::RadarInfo;
using training::radar::RadarLevelView;
using training::radar::RadarMarker;
using training::radar::RadarRow;

// The shortest text that reads back as the number, in plain digits and without ".0" on whole numbers.
std::string size_text(double value)
{
    char buffer[400];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return error == std::errc() ? std::string(buffer, end) : fmt::format("{}", value);
}

std::string position_text(double value)
{
    return fmt::format("{:.1f}", value);
}

// The first level, in the radar's own order, whose range holds the height; level 0 when none does.
std::size_t level_of_height(const RadarInfo& radar, double z)
{
    for (std::size_t i = 0; i < radar.levels.size(); ++i) {
        if (radar.levels[i].min_z <= z && z < radar.levels[i].max_z)
            return i;
    }
    return 0;
}

// The shown level that takes a marker of the radar level `index`: that level, else the shown level 0, else the
// first shown level.
RadarLevelView& marker_level(std::vector<RadarLevelView>& shown, std::size_t index)
{
    for (std::size_t wanted : {index, std::size_t{0}}) {
        auto found = std::find_if(shown.begin(), shown.end(),
                                  [&](const RadarLevelView& level) { return level.index == wanted; });
        if (found != shown.end())
            return *found;
    }
    return shown.front();
}

// How far inside the picture's edge a point that lies outside is held, in picture units: the largest mark the
// zeduva map draws around a point (the chosen throw's landing dot, radius 11) then stays whole inside the
// picture, which cuts off whatever is drawn beyond its frame.
constexpr double held_inset = 12;

double held(double value, double size)
{
    double low = std::min(held_inset, size / 2);
    // A NaN fails every comparison: it lands on the low side.
    return std::isnan(value) ? low : std::clamp(value, low, size - low);
}

// The point in picture units, held inside the picture; `outside` is set when it had to be moved there.
std::array<std::string, 2> picture_point(const RadarInfo& radar, double x, double y, double divisor, bool& outside)
{
    double width = radar.width / divisor;
    double height = radar.height / divisor;
    double px = (x - radar.origin[0]) / radar.scale / divisor;
    double py = (radar.origin[1] - y) / radar.scale / divisor;
    bool inside = px >= 0 && px <= width && py >= 0 && py <= height;
    if (!inside) {
        outside = true;
        px = held(px, width);
        py = held(py, height);
    }
    return {position_text(px), position_text(py)};
}

} // namespace

std::vector<std::size_t> training::radar::level_order(std::span<const game_art::RadarLevel> levels)
{
    std::vector<std::size_t> order(levels.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return std::strong_order(levels[a].max_z, levels[b].max_z) == std::strong_ordering::greater;
    });
    return order;
}

std::optional<training::radar::RadarView> training::radar::level_views(const RadarViewInput& input)
{
    const RadarInfo& radar = input.radar;
    std::vector<RadarLevelView> shown;
    for (std::size_t index : level_order(radar.levels)) {
        const auto& level = radar.levels[index];
        auto address = input.picture_address(input.map, level.name);
        if (!address)
            continue;
        shown.push_back({.index = index,
                         .name = level.name,
                         .label = {},
                         .picture_url = std::string(input.base) + *address,
                         .markers = {}});
    }
    if (shown.empty())
        return std::nullopt;

    if (shown.size() == 2) {
        shown[0].label = i18n::localizer::text(input.localizer, "zeduvas-level-upper");
        shown[1].label = i18n::localizer::text(input.localizer, "zeduvas-level-lower");
    } else if (shown.size() > 2) {
        for (auto& level : shown)
            level.label = level.name;
    }
    double divisor = shown.size() == 1 ? 1.0 : 2.0;

    for (const RadarRow& row : input.rows) {
        if (!row.stand || !row.target)
            continue;
        const auto& [x, y, z] = *row.stand;
        std::string key = row.arena_id + ":" + row.zeduva_id;
        bool selected = input.selected && *input.selected == key;
        bool outside = false;
        auto stand = picture_point(radar, x, y, divisor, outside);
        auto target = picture_point(radar, (*row.target)[0], (*row.target)[1], divisor, outside);
        marker_level(shown, level_of_height(radar, z))
            .markers.push_back({.key = std::move(key),
                                .name = base::trim_white_space(row.name).empty() ? row.fallback_name : row.name,
                                .stand = std::move(stand),
                                .target = std::move(target),
                                .link = row.link,
                                .selected = selected,
                                .outside = outside});
    }
    return RadarView{.width = size_text(radar.width / divisor),
                     .height = size_text(radar.height / divisor),
                     .levels = std::move(shown)};
}
