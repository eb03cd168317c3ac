#include "core/matches/map_filter_rows.h"
#include "core/profile/currency.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

TEST(CurrencyRows, LabelsAndTheCurrentCurrency)
{
    using Rows = std::vector<profile::CurrencyRow>;
    struct Case {
        const char* name;
        std::optional<std::string> current;
        Rows rows;
    };
    const Case cases[] = {
        {"no current currency", std::nullopt,
         {{"PLN", "PLN (zł)", false}, {"EUR", "EUR (€)", false}, {"CHF", "CHF", false}, {"eur", "eur", false}}},
        {"current EUR", "EUR",
         {{"PLN", "PLN (zł)", false}, {"EUR", "EUR (€)", true}, {"CHF", "CHF", false}, {"eur", "eur", false}}},
        {"current unknown code", "CHF",
         {{"PLN", "PLN (zł)", false}, {"EUR", "EUR (€)", false}, {"CHF", "CHF", true}, {"eur", "eur", false}}},
        {"empty current", "",
         {{"PLN", "PLN (zł)", false}, {"EUR", "EUR (€)", false}, {"CHF", "CHF", false}, {"eur", "eur", false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rows rows;
        profile::currency_rows({"PLN", "EUR", "CHF", "eur"}, c.current, rows);
        EXPECT_EQ(rows, c.rows);
    }
    for (const char* code : {"USD", "GBP", "CZK", "SEK", "UAH"}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(profile::currency_label(code).substr(0, 5), std::string(code) + " (");
    }
    EXPECT_EQ(profile::currency_label("UAH"), "UAH (₴)");
    EXPECT_EQ(profile::currency_label("CZK"), "CZK (Kč)");
    EXPECT_EQ(profile::currency_label(""), "");
}

TEST(MapFilterRows, LinksKeepTheSourceAndTheCurrentMapIsSelected)
{
    using replay::Source;
    using Rows = std::vector<matches::MapFilterRow>;
    struct Case {
        const char* name;
        matches::ListFilter current;
        Rows rows;
    };
    const Case cases[] = {
        {"no filter", {},
         {{"Nuke", "/dashboard/matches?map=de_nuke", false}, {"Office", "/dashboard/matches?map=cs_office", false}}},
        {"source only", {Source::valve, ""},
         {{"Nuke", "/dashboard/matches?source=valve&map=de_nuke", false},
          {"Office", "/dashboard/matches?source=valve&map=cs_office", false}}},
        {"map and source", {Source::faceit, "cs_office"},
         {{"Nuke", "/dashboard/matches?source=faceit&map=de_nuke", false},
          {"Office", "/dashboard/matches?source=faceit&map=cs_office", true}}},
        {"map in other letter case", {std::nullopt, "DE_NUKE"},
         {{"Nuke", "/dashboard/matches?map=de_nuke", false}, {"Office", "/dashboard/matches?map=cs_office", false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rows rows;
        matches::map_filter_rows({{"de_nuke", "Nuke"}, {"cs_office", "Office"}}, c.current, rows);
        EXPECT_EQ(rows, c.rows);
    }
    Rows rows;
    matches::map_filter_rows({}, {Source::other, "de_nuke"}, rows);
    EXPECT_TRUE(rows.empty());
}

} // namespace
