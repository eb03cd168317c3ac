#pragma once
// The library joined with the matches the service reports, kept between visits of the match list: a library of
// thousands changes a match or two between two visits, and copying and joining all of it again was most of what a
// visit cost. While neither changes every visit, page, changed rows or chunk, shares the rows kept; after a change
// of a few entries the rows kept are mended for those entries alone, the others staying where they lie.
#include "core/matches/join.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace matches {

class Library;

struct JoinedRows {
    std::uint64_t revision = 0; // the library's, read under the same lock as its entries
    std::vector<join::PlayedMatch> played;
    std::shared_ptr<const join::JoinedList> rows;
    // Each row's place in the order the join gives rows of equal time: a reported match's place among `played`,
    // else the unpaired entry's place in the library after them (an entry added later comes after all).
    std::vector<std::uint64_t> order;
    std::uint64_t next_order = 0; // the place of an entry added next
    std::size_t entries = 0; // the library's entries the rows hold
    // The library's entries this joining took: every one for a whole join, else the changed ones alone.
    std::size_t taken = 0;
};

// The most blocks a list mended again and again holds before it is joined whole once more, so that the rows its
// changes replaced are let go.
inline constexpr std::size_t most_joined_blocks = 16;

// The library's entries as the rows see them (row_entry_of) joined with `played`, sorted as the list shows them: the rows kept in
// `library` while its revision and the reported matches stay those they were joined at; after changes the entry log
// names, those rows mended for the changed entries; else joined afresh. Kept in their place unless rows of a later
// revision were kept meanwhile. Never fails.
std::shared_ptr<const join::JoinedList> joined_rows(Library& library, std::vector<join::PlayedMatch> played);

} // namespace matches
