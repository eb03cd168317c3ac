#pragma once
// Private to the i18n library: stopping on a broken internal contract, a condition that compiled-in data rules
// out (the base language parses, CLDR data covers every locale, "pl" is always served).
#include <string_view>

namespace i18n::detail {

// Logs the contract at critical level, writes it to stderr and aborts.
[[noreturn]] void broken_contract(std::string_view what);

} // namespace i18n::detail
