/*
 * Checks how a map id becomes a display label, how a list of map filters can override that label,
 * and how several labels are joined into one short line. The tests share no state, and each
 * compares exact strings.
 */
#include "core/cards/map_label.h"

#include <gtest/gtest.h>

namespace {

TEST(MapLabelFromId, WordsOfTheLastPartWithoutThePrefix)
{
    struct Case {
        const char* id;
        const char* label;
    };
    // Only lowercase "de_" and "cs_" are dropped here: "DE_dust" keeps its prefix and "ar_baggage"
    // gives "Ar Baggage". When no word is left, as in "de___" or after the trailing slash of
    // "de_dust2/", the whole id comes back unchanged.
    const Case cases[] = {
        // The launcher's pages make every label from the id, the game's own maps too (the editor keeps their titles).
        {"de_dust2", "Dust2"},
        {"maps/de_dust2", "Dust2"},
        {"de_mirage", "Mirage"},
        {"DE_DUST2", "DE DUST2"},
        {"de_dust2_night", "Dust2 Night"},
        {"cs_office", "Office"},
        {"de_ancient_night", "Ancient Night"},
        {"maps/workshop/123/de_cache_b", "Cache B"},
        {"maps\\de_cache_b", "Cache B"},
        {"DE_dust", "DE Dust"},
        {"ar_baggage", "Ar Baggage"},
        {"a__b", "A B"},
        {"de_", "de_"},
        {"de___", "de___"},
        {"de_dust2/", "de_dust2/"},
        {"ab", "Ab"},
        {"de_x", "X"},
        {"de_1st", "1st"},
        {"\xC3\x9F" "a", "SSa"},
        {"de_\xC5\x82\xC3\xB3" "d\xC5\xBA", "\xC5\x81\xC3\xB3" "d\xC5\xBA"},
    };
    for (const auto& c : cases) {
        // Names the failing id, since all rows share one expectation.
        SCOPED_TRACE(c.id);
        EXPECT_EQ(training::map_label_from_id(c.id), c.label);
    }
}

TEST(MapLabel, FiltersFirstThenTheId)
{
    // A blank label counts as none, so "de_mirage" falls back to its id; of two entries for
    // "de_nuke" the first wins, its spaces kept.
    std::vector<contract::MapFilter> maps{
        {"de_mirage", "  ", 0, 0, 0}, {"de_nuke", " Nuke ", 0, 0, 0}, {"de_nuke", "Second", 0, 0, 0}};
    EXPECT_EQ(training::map_label(maps, "de_mirage"), "Mirage");
    EXPECT_EQ(training::map_label(maps, "de_nuke"), " Nuke ");
    EXPECT_EQ(training::map_label({}, "de_nuke"), "Nuke");
    EXPECT_EQ(training::map_label(maps, "de_train"), "Train");
}

TEST(JoinMapLabels, ThreeAndTheCountOfTheOthers)
{
    using Labels = std::vector<std::string>;
    EXPECT_EQ(training::join_map_labels(Labels{}), "");
    EXPECT_EQ(training::join_map_labels(Labels{"A", "B", "C"}), "A, B, C");
    // Four labels: three are shown and 4 - 3 = 1 is counted.
    EXPECT_EQ(training::join_map_labels(Labels{"A", "B", "C", "D"}), "A, B, C +1");
    EXPECT_EQ(training::join_map_labels(Labels{"A", "B", "C", "D", "E"}), "A, B, C +2");
    // A label of a right-to-left script is isolated in the list, so the list keeps its order.
    EXPECT_EQ(training::join_map_labels(Labels{"A", "\u0635\u062D\u0631\u0627\u0621 2"}),
              "A, \u2068\u0635\u062D\u0631\u0627\u0621 2\u2069");
}

} // namespace
