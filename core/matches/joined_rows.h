#pragma once
// The library joined with the matches the service reports, kept between visits of the match list while neither
// changes: a library of thousands changes a match or two between two visits, and copying and joining all of it again
// was most of what a visit cost. Every visit, page, changed rows or chunk, shares the one kept.
#include "core/matches/join.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace matches {

class Library;

struct JoinedRows {
    std::uint64_t revision = 0; // the library's, read under the same lock as its entries
    std::vector<join::PlayedMatch> played;
    std::shared_ptr<const std::vector<join::ListRow>> rows;
};

// The library's entries as pages see them joined with `played`, sorted as the list shows them: the rows kept in
// `library` while its revision and the reported matches stay those they were joined at, else joined afresh and kept
// in their place (unless rows of a later revision were kept meanwhile). Never fails.
std::shared_ptr<const std::vector<join::ListRow>> joined_rows(Library& library, std::vector<join::PlayedMatch> played);

} // namespace matches
