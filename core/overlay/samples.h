#pragma once
// The routines and bootcamps the in-game overlay offers: a fixed set of sample entries built into the program.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace routes::overlay {

struct OverlayRoutine {
    std::string slug; // the id of the play route of kind "routine"
    std::string title; // not localised
    std::string author;
    std::vector<std::string> maps;
    std::uint16_t minutes = 0;
    std::uint8_t drills = 0;
};

struct OverlayBootcamp {
    std::string slug; // the id of the play route of kind "bootcamp"
    std::string title;
    std::string author;
    OverlayRoutine today;
    std::uint8_t day = 0;
    std::uint8_t days = 0; // the card shows the final-day badge when day equals days
};

struct OverlaySamples {
    std::vector<OverlayRoutine> routines;
    std::vector<OverlayBootcamp> bootcamps;
};

// New values on each call.
OverlaySamples sample_entries();

// The sample of the play route's kind ("routine" or "bootcamp") and id, or nothing.
std::optional<OverlayRoutine> find_routine(const OverlaySamples& samples, std::string_view slug);
std::optional<OverlayBootcamp> find_bootcamp(const OverlaySamples& samples, std::string_view slug);

} // namespace routes::overlay
