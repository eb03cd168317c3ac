#include "core/text/discount_text.h"

#include <cstdlib>

std::string text::discount_text(const i18n::Localizer& localizer, const contract::Discount& discount)
{
    // The service's numbers are signed; the text always speaks of a reduction, whose sign the text itself writes.
    auto percent = std::llabs(static_cast<long long>(discount.percent));
    auto payments = std::llabs(static_cast<long long>(discount.payments));
    return i18n::localizer::text_with_numbers(
        localizer, "creator-discount",
        {{"percent", static_cast<double>(percent)}, {"payments", static_cast<double>(payments)}});
}
