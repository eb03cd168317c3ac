#include "core/text/date_text.h"

#include <chrono>

std::string text::date_text(const i18n::Localizer& localizer, const base::Timestamp& instant)
{
    // Whole milliseconds, cut towards the earlier instant, so that a time just before midnight keeps its day.
    auto milliseconds = std::chrono::floor<std::chrono::milliseconds>(instant.subsecond());
    return i18n::localizer::format_date(localizer, i18n::Instant(instant.seconds()) + milliseconds);
}
