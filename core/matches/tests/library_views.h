#pragma once
// What the pages see of every match of a library, for the tests and benches that look at a library from outside:
// the views are taken under the library's lock, which is let go before they are returned.
#include "core/matches/library.h"

#include <vector>

namespace test {

inline std::vector<matches::Entry> entry_views(matches::Library& library)
{
    auto guard = matches::lock_library(library);
    return matches::entry_views(guard);
}

// The entries as the match list's joined rows hold them.
inline std::vector<matches::Entry> row_entries(matches::Library& library)
{
    auto guard = matches::lock_library(library);
    return matches::row_entries(guard);
}

} // namespace test
