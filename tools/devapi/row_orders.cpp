/*
 * Sorts a list's rows by keys read once from their JSON and keeps the sorted positions for later
 * requests. row_order_named turns the query word into an order, sort_keys reads a row's keys,
 * comes_before compares two of them, and positions uses that comparison both to check a kept order
 * and to sort anew. The result is a list of indexes, so the rows themselves are never moved.
 */
#include "tools/devapi/row_orders.h"

#include "tools/devapi/json_access.h"

#include <algorithm>
#include <numeric>

namespace {

using base::json::Object;

constexpr std::array<std::pair<std::string_view, devapi::RowOrder>, 6> order_words { {
    { "name", devapi::RowOrder::name },
    { "newest", devapi::RowOrder::newest },
    { "updated", devapi::RowOrder::updated },
    { "voted", devapi::RowOrder::voted },
    { "recommended", devapi::RowOrder::recommended },
    { "popular", devapi::RowOrder::popular },
} };

std::string text_or_empty(const Object& row, std::string_view member)
{
    const auto* text = devapi::text_member(row, member);
    return text ? *text : std::string();
}

} // namespace

std::optional<devapi::RowOrder> devapi::row_order_named(std::string_view word)
{
    for (const auto& [name, order] : order_words) {
        if (name == word)
            return order;
    }
    return std::nullopt;
}

devapi::SortKeys devapi::sort_keys(const Object& row)
{
    SortKeys keys;
    keys.name = text_or_empty(row, "name");
    keys.updated = text_or_empty(row, "updated_at");
    // A row never published is as new as its last change.
    keys.newest = text_or_empty(row, "published_at");
    if (keys.newest.empty())
        keys.newest = keys.updated;
    // Votes up less votes down, each 0 when absent: 3 up and 5 down give -2.
    keys.net_votes = integer_member(row, "votes_up").value_or(0) - integer_member(row, "votes_down").value_or(0);
    keys.saves = integer_member(row, "saves").value_or(0);
    keys.official = bool_member(row, "official").value_or(false);
    return keys;
}

bool devapi::comes_before(RowOrder order, const SortKeys& a, const SortKeys& b)
{
    switch (order) {
    case RowOrder::name:
        return a.name < b.name;
    case RowOrder::newest:
        return a.newest > b.newest;
    case RowOrder::updated:
        return a.updated > b.updated;
    case RowOrder::voted:
        return a.net_votes > b.net_votes;
    case RowOrder::recommended:
        // Official rows come first whatever their votes; votes decide only between two rows that
        // are both official or both not.
        return a.official != b.official ? a.official : a.net_votes > b.net_votes;
    case RowOrder::popular:
        return a.saves > b.saves;
    }
    return false;
}

const std::vector<std::size_t>& devapi::RowOrders::positions(
    std::optional<RowOrder> order, std::span<const SortKeys> rows, std::uint64_t rows_changed)
{
    // The six orders take slots 0 to 5 by their enum values and no order takes the last, slot 6,
    // so a new order needs both arrays of the class enlarged.
    const std::size_t slot = order ? static_cast<std::size_t>(*order) : kept_.size() - 1;
    auto& kept = kept_[slot];
    auto& checked_at = checked_at_[slot];
    if (checked_at == rows_changed && kept.size() == rows.size())
        return kept;
    checked_at = rows_changed;
    // Equal rows keep their place in `rows`, which makes the order total: the kept positions hold exactly when each
    // neighbouring pair is in it.
    auto in_order = [&](std::size_t a, std::size_t b) {
        if (comes_before(*order, rows[a], rows[b]))
            return true;
        return !comes_before(*order, rows[b], rows[a]) && a < b;
    };
    if (kept.size() == rows.size()) {
        // This slot is only ever filled with 0, 1, 2 and so on, so with the size unchanged it
        // already holds. The return also keeps in_order from reading an absent order.
        if (!order)
            return kept;
        bool holds = true;
        for (std::size_t i = 1; i < kept.size() && holds; ++i)
            holds = in_order(kept[i - 1], kept[i]);
        if (holds)
            return kept;
    }
    kept.resize(rows.size());
    std::iota(kept.begin(), kept.end(), std::size_t { 0 });
    if (order)
        std::sort(kept.begin(), kept.end(), in_order);
    return kept;
}
