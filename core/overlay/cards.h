#pragma once
// What the in-game overlay prints of its sample routines and bootcamps, and its greeting: every text already in
// the page language, so that the templates only place values.
#include "core/overlay/samples.h"

#include "contract/account.h"

#include "i18n/localizer.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace routes::overlay {

struct RoutineCard {
    std::string href;   // "/overlay/play/routine/<slug>", the slug as it stands
    std::string number; // the position from 1, at least two digits
    std::string title;
    std::string by;
    std::string map; // the first map's label; empty without maps
    std::vector<std::string> maps;
    std::string minutes;
    std::string drills;
    std::string_view tone;
};

struct BootcampCard {
    std::string href; // "/overlay/play/bootcamp/<slug>"
    std::string title;
    std::string by;
    std::string day_number;  // the shown day, at least two digits
    std::string days_number; // the length, at least two digits
    std::string day_text;
    std::vector<std::string_view> steps; // per day: "done", "today" or "ahead"
    bool is_final = false;
    std::string routine_title; // today's routine
    std::string routine_line;  // its minutes and drills
    std::string_view tone;     // of today's routine
};

// "lime", "dots", "lines" or "hatch", by the lowest two bits of the 8-bit sum of the slug's bytes.
std::string_view tone(std::string_view slug);

// The minutes and drills texts of a routine joined by " · ".
std::string routine_line(const i18n::Localizer& texts, const OverlayRoutine& routine);

// The card of the routine at `position` (from 0).
RoutineCard routine_card(const i18n::Localizer& texts, std::size_t position, const OverlayRoutine& routine);

// The card of a bootcamp. The shown day is 0 for a bootcamp without days, else the current day within 1..days.
BootcampCard bootcamp_card(const i18n::Localizer& texts, const OverlayBootcamp& bootcamp);

// "overlay-greeting" with the player's display name, else the Steam nickname (each trimmed, and passed over when
// empty or the service's placeholder "Steam <id>"), else "overlay-greeting-anonymous".
std::string greeting(const i18n::Localizer& texts, const contract::Me& me);

} // namespace routes::overlay
