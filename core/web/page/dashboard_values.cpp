/*
 * Turns dashboard numbers into display text: a percentage split into digits for a localized
 * message, and a series of values into one line of chart coordinates.
 */
#include "core/web/page/dashboard_values.h"

#include <algorithm>
#include <cstdio>

std::string web::page::coach_percent(std::uint16_t tenths, const i18n::Localizer& localizer)
{
    return i18n::localizer::text_with_numbers(
        localizer, "coach-percent",
        {{"whole", static_cast<double>(tenths / 10)}, {"tenth", static_cast<double>(tenths % 10)}});
}

std::string web::page::chart_points(std::span<const float> values)
{
    // A single value still counts as one gap, so the step never divides by zero.
    std::size_t gaps = values.size() > 1 ? values.size() - 1 : 1;
    if (gaps > 65535)
        gaps = 65535;
    float step = 300.0f / static_cast<float>(gaps);
    std::string points;
    char buffer[64];
    for (std::size_t i = 0; i < values.size(); ++i) {
        float value = std::min(std::max(values[i], 0.0f), 80.0f);
        float x = static_cast<float>(i) * step;
        // Y grows downwards: 80 gives 0, 40 gives 60 and 0 gives 120.
        float y = 120.0f - value * 120.0f / 80.0f;
        int length = std::snprintf(buffer, sizeof buffer, "%s%.1f,%.1f", i == 0 ? "" : " ", x, y);
        points.append(buffer, static_cast<std::size_t>(length));
    }
    return points;
}
