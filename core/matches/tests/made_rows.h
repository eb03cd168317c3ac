#pragma once
// The rows of a match list made again, for the tests that look at them one by one or all at once: the program makes
// them a chunk at a time, as a page asks.
#include "core/matches/list_view.h"

#include <numeric>
#include <vector>

namespace test {

inline std::vector<matches::MatchRow> every_row(const matches::MatchRows& rows)
{
    std::vector<std::size_t> places(rows.size());
    std::iota(places.begin(), places.end(), std::size_t{0});
    return rows.made_rows(places);
}

inline matches::MatchRow row_at(const matches::MatchRows& rows, std::size_t at)
{
    const std::size_t places[] = {at};
    return std::move(rows.made_rows(places).front());
}

} // namespace test
