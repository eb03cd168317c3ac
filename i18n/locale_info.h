#pragma once
// One row of the web service's language list: the record the API client reads, which the localizers and the
// registry are built from.
#include "contract/locales.h"

namespace i18n {

using LocaleInfo = contract::LocaleInfo;
using LocaleStatus = contract::LocaleStatus;

} // namespace i18n
