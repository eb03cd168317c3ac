// The places of the index's ids are kept by a short hash of each id beside its place: ids of one hash, which a library
// of thousands holds, are told apart by the ids themselves, so a lookup never gives another match's entry.
#include "core/matches/library.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

matches::Entry entry_of(std::string id, std::string name)
{
    matches::Entry e;
    e.id = std::move(id);
    e.name = std::move(name);
    return e;
}

// Two ids of the kind the library makes that share the places' 32-bit hash (a library of 100,000 matches holds a pair
// or so): found by trying them in turn.
std::pair<std::string, std::string> ids_of_one_hash()
{
    const auto folded = [](const std::string& id) {
        const std::size_t hash = std::hash<std::string_view>{}(id);
        return static_cast<std::uint32_t>(hash ^ (hash >> 32));
    };
    std::unordered_map<std::uint32_t, std::string> seen;
    for (unsigned n = 1;; ++n) {
        char id[33];
        std::snprintf(id, sizeof id, "%032x", n);
        auto [at, added] = seen.try_emplace(folded(id), id);
        if (!added)
            return {at->second, id};
    }
}

TEST(EntryPlaces, IdsOfOneHashFindTheirOwnEntries)
{
    const auto [a, b] = ids_of_one_hash();
    ASSERT_NE(a, b);
    std::vector<matches::Entry> list{entry_of("00000000000000000000000000000001", "other"), entry_of(a, "a"),
                                     entry_of(a, "a again")};
    matches::EntryPlaces places;
    std::uint64_t unknowns = 0;
    const auto name_of = [&](const std::string& id) {
        const matches::Entry* found = places.find(list, id, unknowns);
        return found ? found->name : std::string("none");
    };
    // An id twice: its first place; one of the same hash that no entry has: none.
    EXPECT_EQ(name_of(a), "a");
    EXPECT_EQ(name_of(b), "none");
    // Added at the end, it is followed.
    list.push_back(entry_of(b, "b"));
    EXPECT_EQ(name_of(b), "b");
    EXPECT_EQ(name_of(a), "a");
    // Moved (a change the places are told they cannot follow): each finds its own first place as it now is.
    std::swap(list[1], list[3]);
    ++unknowns;
    EXPECT_EQ(name_of(a), "a again");
    EXPECT_EQ(name_of(b), "b");
    // Taken out: the other of its hash is not found in its place.
    list.erase(list.begin() + 1);
    ++unknowns;
    EXPECT_EQ(name_of(b), "none");
    EXPECT_EQ(name_of(a), "a again");
}

} // namespace
