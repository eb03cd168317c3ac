#pragma once
// The currency the player's prices are shown in: the codes the profile page offers, their labels, and the rows of
// the page's choice.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace profile {

// The codes the profile page offers, in the order it lists them.
inline constexpr std::array<std::string_view, 7> offered_currencies{"PLN", "EUR", "USD", "GBP", "CZK", "SEK", "UAH"};

// One choice of the page's currency list.
struct CurrencyRow {
    std::string code;
    std::string label;
    bool selected = false;
    friend bool operator==(const CurrencyRow&, const CurrencyRow&) = default;
};

// The code with its symbol in parentheses ("PLN (zł)") for the offered codes, any other code alone. Never fails.
std::string currency_label(std::string_view code);

// Appends one row per code, in order; a row is selected when the current currency is set and equals its code byte
// for byte.
void currency_rows(std::vector<std::string> codes, const std::optional<std::string>& current,
                   std::vector<CurrencyRow>& rows);

// True when the profile page offers the code (compared byte for byte).
bool is_offered_currency(std::string_view code);

} // namespace profile
