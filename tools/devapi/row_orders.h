#pragma once
// The orders a list route sorts its rows by, and the rows' positions in each, kept between requests as a service
// keeps an index: a list page then costs one pass over the rows rather than a copy and a sort of them all.
#include "base/json/value.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace devapi {

// The orders the query word `sort` names: "name", "newest", "updated", "voted", "recommended", "popular".
enum class RowOrder { name, newest, updated, voted, recommended, popular };

// The order the word names; none for a word that names none.
std::optional<RowOrder> row_order_named(std::string_view word);

// What the orders read of a row, taken from its JSON once.
struct SortKeys {
    std::string name;
    std::string newest; // the publication time; the last change's for a row never published
    std::string updated;
    std::int64_t net_votes = 0;
    std::int64_t saves = 0;
    bool official = false;
};

SortKeys sort_keys(const base::json::Object& row);

// Whether row `a` comes before row `b` in `order`; rows neither of which comes first are equal there.
bool comes_before(RowOrder order, const SortKeys& a, const SortKeys& b);

// The positions of one list's rows in each order. Any write may have changed the rows since the last call (a vote
// moves an arena in the vote orders, a copy adds one): when the state's count of such changes has moved on since the
// positions were last checked, the call first checks them against the rows as they are, one comparison per
// neighbouring pair, and sorts again only when they no longer hold.
class RowOrders {
public:
    // The positions of the rows (indexes into `rows`, their keys) in `order`, equal rows in the order they stand in
    // `rows`; without an order, the rows' own order. `rows_changed` counts the changes that may have touched the
    // rows. Valid until the next call.
    const std::vector<std::size_t>& positions(
        std::optional<RowOrder> order, std::span<const SortKeys> rows, std::uint64_t rows_changed);

private:
    // One for each order and a last one for the rows' own order, each with the count of changes it was checked at.
    std::array<std::vector<std::size_t>, 7> kept_;
    std::array<std::optional<std::uint64_t>, 7> checked_at_;
};

} // namespace devapi
