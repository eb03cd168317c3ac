#include "core/profile/currency.h"

#include <algorithm>
#include <utility>

namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 7> symbols{{
    {"PLN", "zł"},
    {"EUR", "€"},
    {"USD", "$"},
    {"GBP", "£"},
    {"CZK", "Kč"},
    {"SEK", "kr"},
    {"UAH", "₴"},
}};

} // namespace

std::string profile::currency_label(std::string_view code)
{
    for (const auto& [known, symbol] : symbols)
        if (known == code)
            return std::string(code) + " (" + std::string(symbol) + ")";
    return std::string(code);
}

void profile::currency_rows(std::vector<std::string> codes, const std::optional<std::string>& current,
                            std::vector<CurrencyRow>& rows)
{
    for (std::string& code : codes) {
        std::string label = currency_label(code);
        bool selected = current && *current == code;
        rows.push_back({std::move(code), std::move(label), selected});
    }
}

bool profile::is_offered_currency(std::string_view code)
{
    return std::find(offered_currencies.begin(), offered_currencies.end(), code) != offered_currencies.end();
}
