#pragma once
// The discount of a creator's referral code as pages show it: "−20% on the first 3 payments".
#include "i18n/localizer.h"

#include "contract/creator.h"

#include <optional>
#include <string>

namespace text {

// The text "creator-discount" with the discount's percent and number of payments; none for a discount of no percent
// or over no payment, which is no discount. Never fails.
std::optional<std::string> discount_text(const i18n::Localizer& localizer, const contract::Discount& discount);

} // namespace text
