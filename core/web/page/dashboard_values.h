#pragma once
// Small texts of the dashboard overview: the coach's percentages and the points of the progress chart's line.
#include "i18n/localizer.h"

#include <cstdint>
#include <span>
#include <string>

namespace web::page {

// "coach-percent" for a value in tenths of a percent (1234 shows 123.4).
std::string coach_percent(std::uint16_t tenths, const i18n::Localizer& localizer);

// The chart line through the values on a 300 by 120 area: values 0 to 80 from the bottom to the top, clamped;
// the points evenly spread from x 0 to 300, each "x,y" with one decimal, joined by spaces.
std::string chart_points(std::span<const float> values);

} // namespace web::page
