#include "core/profile/currency.h"

namespace {

struct Symbol {
    std::string_view code;
    std::string_view symbol;
};

constexpr Symbol symbols[] = {
    {"PLN", "zł"}, {"EUR", "€"}, {"USD", "$"}, {"GBP", "£"}, {"CZK", "Kč"}, {"SEK", "kr"}, {"UAH", "₴"},
};

} // namespace

std::string profile::currency_label(std::string_view code)
{
    for (const Symbol& known : symbols) {
        if (known.code == code)
            return std::string(code) + " (" + std::string(known.symbol) + ")";
    }
    return std::string(code);
}

void profile::currency_rows(std::vector<std::string> codes, const std::optional<std::string>& current,
                            std::vector<CurrencyRow>& rows)
{
    rows.reserve(rows.size() + codes.size());
    for (std::string& code : codes) {
        std::string label = currency_label(code);
        bool selected = current && *current == code;
        rows.push_back({std::move(code), std::move(label), selected});
    }
}
