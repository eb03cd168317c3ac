#pragma once
// Dates of the web API's records as pages show them: the calendar date in the page language's short form.
#include "i18n/localizer.h"

#include "base/time.h"

#include <string>

namespace text {

// The instant's date through the localizer's date format; never fails (instants the formatter does not cover are
// its business).
std::string date_text(const i18n::Localizer& localizer, const base::Timestamp& instant);

} // namespace text
