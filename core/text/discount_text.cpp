#include "core/text/discount_text.h"

std::optional<std::string> text::discount_text(const i18n::Localizer& localizer, const contract::Discount& discount)
{
    // The text always speaks of a reduction, whose sign it writes itself: the counts are never below zero.
    if (discount.percent == 0 || discount.payments == 0)
        return std::nullopt;
    return i18n::localizer::text_with_numbers(
        localizer, "creator-discount",
        {{"percent", static_cast<double>(discount.percent)}, {"payments", static_cast<double>(discount.payments)}});
}
