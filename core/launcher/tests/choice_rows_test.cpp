/*
 * Runs the map filter's row builder over a table of current filters with the same two maps,
 * comparing label, link and selected flag, then once with no maps at all.
 */
#include "core/matches/map_filter_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(MapFilterRows, LinksKeepTheSourceAndTheCurrentMapIsSelected)
{
    using replay::Source;
    using Rows = std::vector<matches::MapFilterRow>;
    struct Case {
        const char* name;
        matches::ListFilter current;
        Rows rows;
    };
    // A set source precedes the map in each link, and an unset one leaves no parameter. DE_NUKE
    // selects nothing because the match with de_nuke is case-sensitive.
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
        // Vector equality also fixes the row order: Nuke before Office, as passed in.
        EXPECT_EQ(rows, c.rows);
    }
    Rows rows;
    // A current map that is not in the list adds no row of its own.
    matches::map_filter_rows({}, {Source::other, "de_nuke"}, rows);
    EXPECT_TRUE(rows.empty());
}

} // namespace
