#pragma once
// Small texts and fixed data of the dashboard overview: the coach's sample table, its percentages and the points
// of the progress chart's lines.
#include "i18n/localizer.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace web::page {

// One metric of the coach card. The card shows sample data until the coach is built, so the table is fixed and the
// three tenths values are kept as they are shown, not computed from the samples.
struct CoachMetric {
    std::string_view key;      // element ids "coach-<key>" and the panel class "coach-panel-<key>"
    std::string_view title_id; // the tab's and the panel's title
    std::array<float, 10> yours; // the player's last sessions, in percent
    std::array<float, 10> rank;  // the average of the player's rank, in percent
    std::uint16_t yours_tenths = 0;
    std::uint16_t rank_tenths = 0;
    std::uint16_t difference_tenths = 0;
    bool better = false; // the player is better than the rank's average
};

// The three metrics in the card's order: counter-strafing, accuracy after spotting, recoil control.
std::span<const CoachMetric> coach_metrics();

// One card of the overview's news. The news are not open yet, so the cards are fixed and lead nowhere.
struct NewsCard {
    std::string_view art; // the drawing of its art panel: "crosshair", "team", "changelog" or "zeduvas"
    std::string_view tag_id;
    std::string_view title_id;
    std::string_view lead_id;
    std::string_view action_id;
    bool primary = false; // the action's button is the primary one
};

// The four news cards in their order.
std::span<const NewsCard> news_cards();

// "coach-percent" for a value in tenths of a percent (1234 shows 123.4).
std::string coach_percent(std::uint16_t tenths, const i18n::Localizer& localizer);

// The chart line through the values on a 300 by 120 area: values 0 to 80 from the bottom to the top, clamped;
// the points evenly spread from x 0 to 300, each "x,y" with one decimal, joined by spaces.
std::string chart_points(std::span<const float> values);

} // namespace web::page
