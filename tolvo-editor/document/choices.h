#pragma once
// The small fixed choices that several panels offer in drop-down lists (how a bot reacts when it sees the player,
// grenades, timeline frame rates, zone roles) and the colours of tag chips.
#include "tolvo-editor/document/document.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

namespace editor::choices {

struct OnSightItem {
    std::string_view value; // the arena's OnSightMode name
    std::string_view label;
};
inline constexpr std::array<OnSightItem, 4> on_sight_items { {
    { "Fight", "Stops and fights" },
    { "Shoot", "Keeps moving and shoots" },
    { "Ignore", "Ignores you" },
    { "Rush", "Rushes you" },
} };

// The frame rates of the bot timeline, shown as "<n> fps".
inline constexpr std::array<std::uint32_t, 5> timeline_fps_items { 16, 24, 30, 32, 60 };

struct ZoneRoleEntry {
    std::string_view name;
    std::string_view label;
};
inline constexpr std::array<ZoneRoleEntry, 6> zone_roles { {
    { "Fail", "Fail zone" },
    { "Keep", "Keep-inside zone" },
    { "Checkpoint", "Checkpoint" },
    { "Finish", "Finish" },
    { "Wake", "Wake-up zone" },
    { "Marker", "Marker" },
} };

struct Rgba {
    std::uint8_t r, g, b, a;
    bool operator==(const Rgba&) const = default;
};
// The (text, fill) colours of a tag's chip, premultiplied; tags compare after lowering ASCII letters.
std::pair<Rgba, Rgba> tag_colors(std::string_view tag);

} // namespace editor::choices
