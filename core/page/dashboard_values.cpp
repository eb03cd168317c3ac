/*
 * Holds the fixed tables of the dashboard overview and formats its percentages and chart lines.
 */
#include "core/page/dashboard_values.h"

#include <algorithm>
#include <cstdio>

namespace {

// The tenths repeat the last sample of each line (66.7 is 667), so change them together. The
// difference has no sign, so `better` gives its direction: 413 against 450 is 37 and false.
constexpr std::array<web::page::CoachMetric, 3> metrics{{
    {"strafe", "coach-strafe", {67.5f, 69.2f, 68.1f, 66.4f, 70.3f, 69.8f, 70.1f, 71.4f, 64.2f, 66.7f},
     {62.0f, 62.5f, 63.1f, 62.8f, 63.5f, 64.0f, 64.4f, 65.1f, 65.8f, 66.2f}, 667, 662, 5, true},
    {"spotted", "coach-spotted", {38.2f, 40.1f, 39.5f, 42.8f, 41.0f, 43.6f, 40.4f, 39.9f, 42.1f, 41.3f},
     {44.0f, 44.2f, 44.3f, 44.5f, 44.6f, 44.7f, 44.8f, 44.9f, 45.0f, 45.0f}, 413, 450, 37, false},
    {"recoil", "coach-recoil", {52.3f, 54.0f, 55.8f, 53.9f, 56.7f, 57.2f, 55.1f, 58.4f, 59.6f, 58.9f},
     {53.0f, 53.4f, 53.8f, 54.1f, 54.4f, 54.7f, 54.9f, 55.1f, 55.3f, 55.4f}, 589, 554, 35, true},
}};

constexpr std::array<web::page::NewsCard, 4> news{{
    {"crosshair", "news-tag-blog", "news-crosshair-title", "news-crosshair-lead", "news-crosshair-action", true},
    {"team", "news-tag-new", "news-team-title", "news-team-lead", "news-team-action", false},
    {"changelog", "news-tag-new", "news-changelog-title", "news-changelog-lead", "news-changelog-action", false},
    {"zeduvas", "news-tag-guide", "news-zeduvas-title", "news-zeduvas-lead", "news-zeduvas-action", false},
}};

} // namespace

std::span<const web::page::CoachMetric> web::page::coach_metrics()
{
    // The span refers to a constant of static lifetime, so callers may keep it.
    return metrics;
}

std::span<const web::page::NewsCard> web::page::news_cards()
{
    return news;
}

std::string web::page::coach_percent(std::uint16_t tenths, const i18n::Localizer& localizer)
{
    // 667 is passed as whole 66 and tenth 7, which leaves the decimal sign to the message.
    return i18n::localizer::text_with_numbers(
        localizer, "coach-percent",
        {{"whole", static_cast<double>(tenths / 10)}, {"tenth", static_cast<double>(tenths % 10)}});
}

std::string web::page::chart_points(std::span<const float> values)
{
    // One value counts as one gap, which avoids a division by zero; ten values give nine gaps of
    // about 33.3.
    std::size_t gaps = values.size() > 1 ? values.size() - 1 : 1;
    if (gaps > 65535)
        gaps = 65535;
    float step = 300.0f / static_cast<float>(gaps);
    std::string points;
    char buffer[64];
    for (std::size_t i = 0; i < values.size(); ++i) {
        float value = std::min(std::max(values[i], 0.0f), 80.0f);
        float x = static_cast<float>(i) * step;
        // SVG's y grows downwards, so the value is subtracted: 0 gives 120, 40 gives 60 and 80
        // gives 0.
        float y = 120.0f - value * 120.0f / 80.0f;
        int length = std::snprintf(buffer, sizeof buffer, "%s%.1f,%.1f", i == 0 ? "" : " ", x, y);
        points.append(buffer, static_cast<std::size_t>(length));
    }
    return points;
}
