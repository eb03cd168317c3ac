#pragma once
// One showcase entry as a page shows it: its phase, why it has no pictures, its stills, poster and gameplay clip.
// The states route answers a list of them, and the arena, set and zeduva pages embed them as the viewer's first
// states.
#include "base/json/writer.h"
#include "base/result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace showcase {

enum class ShowcaseStatus { preparing, rendering, paused, ready, unavailable, off };
// Why an entry has no pictures.
enum class ShowcaseReason { no_install, no_map, no_device, refused, not_found, failed };

// "preparing", "rendering", "paused", "ready", "unavailable", "off".
std::string_view to_text(ShowcaseStatus status);
// "no_install", "no_map", "no_device", "refused", "not_found", "failed".
std::string_view to_text(ShowcaseReason reason);

// The message id of the line that tells the player what an entry in `status` for `reason` is doing:
// "showcase-paused", the reason's own line when it is unavailable ("showcase-failed" for a reason the player can do
// nothing about, or none given), else "showcase-preparing".
std::string_view state_line_id(ShowcaseStatus status, std::optional<ShowcaseReason> reason);

struct ShowcaseStill {
    std::string id;
    std::string kind;
    bool done = false;
    friend bool operator==(const ShowcaseStill&, const ShowcaseStill&) = default;
};

struct ShowcaseGameplay {
    std::uint32_t frames = 0;
    std::uint32_t done = 0;
    std::uint32_t first = 0;
    std::uint32_t fps = 0;
    double seconds = 0;
    std::vector<double> marks;
    std::string difficulty;
    std::uint32_t kills = 0;
    friend bool operator==(const ShowcaseGameplay&, const ShowcaseGameplay&) = default;
};

struct ShowcaseEntryState {
    std::string arena;
    std::optional<std::string> zeduva; // none for an arena's own entry
    ShowcaseStatus status = ShowcaseStatus::preparing;
    std::optional<ShowcaseReason> reason;
    std::optional<std::string> key; // the entry's picture key
    std::vector<ShowcaseStill> stills;
    std::optional<std::string> poster;
    std::optional<ShowcaseGameplay> gameplay;
    friend bool operator==(const ShowcaseEntryState&, const ShowcaseEntryState&) = default;
};

// Writes the state as an object with the members "arena", "zeduva", "status", "reason", "key", "stills", "poster"
// and "gameplay" in this order, every absent value as null; numbers of the gameplay clip that are not finite are
// written null, whole ones with ".0".
void write_json(base::json::Writer& writer, const ShowcaseEntryState& state);

} // namespace showcase
