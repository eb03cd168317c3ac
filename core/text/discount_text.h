#pragma once
// The discount of a creator's referral code as pages show it: "−20% on the first 3 payments".
#include "i18n/localizer.h"

#include "contract/creator.h"

#include <string>

namespace text {

// The text "creator-discount" with the magnitudes of the discount's percent and number of payments. Never fails.
std::string discount_text(const i18n::Localizer& localizer, const contract::Discount& discount);

} // namespace text
