#pragma once
// The currency choice of the profile page: each offered currency with its label and whether it is the player's.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace profile {

struct CurrencyRow {
    std::string code; // "PLN"
    std::string label; // "PLN (zł)"
    bool selected = false;
    bool operator==(const CurrencyRow&) const = default;
};

// The code with its symbol in parentheses for the currencies the launcher knows a symbol of ("EUR (€)"), else the
// code alone. Never fails.
std::string currency_label(std::string_view code);

// Appends one row per offered code (consumed), in order; a row is selected when `current` is set and equals its
// code byte for byte.
void currency_rows(std::vector<std::string> codes, const std::optional<std::string>& current,
                   std::vector<CurrencyRow>& rows);

} // namespace profile
