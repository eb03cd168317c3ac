#pragma once
// The filters and orders of the list endpoints (arenas, sets, zeduvas), read from the query and applied to the
// rows of the state.
#include "tools/devapi/handler.h"
#include "tools/devapi/row_facts.h"
#include "tools/devapi/row_orders.h"

#include "base/json/value.h"
#include "base/percent_encoding.h"
#include "base/result.h"

#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace devapi {

class ListFilter {
public:
    // Fails with the 422 problem "validation.failed" for an unknown `section` or `sort`, a `team` that is no
    // UUID, or a `format` that is no whole number.
    static base::Result<ListFilter, Response> read(const Call& call);

    // `section` and `team`: official, community (published and not official), mine (owned by the player),
    // published, saved (the row's `saved`), team (a team's library; of the `team` given, when one is).
    bool admits_section(const State& state, const base::json::Object& row) const;
    // The same over a row's kept facts, `player` being the player's id.
    bool admits_section(const SectionFacts& row, std::string_view player) const;
    // Each is true when the query lacks `key`. The row's text `member` equals the value.
    bool equals(const base::json::Object& row, std::string_view key, std::string_view member) const;
    // `q`: one of the row's text `members` holds the value, letter case aside.
    bool searches(const base::json::Object& row, std::initializer_list<std::string_view> members) const;
    // The same tests over texts read from a row beforehand: `text` is the row's member, `searched` the members `q`
    // looks in.
    bool equals(std::string_view key, std::string_view text) const;
    bool searches(std::initializer_list<std::string_view> searched) const;
    // The row's list of texts `texts` holds the value.
    bool lists(std::string_view key, std::span<const std::string> texts) const;
    // `ids`: the row's `id` is one of the comma-separated ids.
    bool in_ids(std::string_view id) const;
    // The order `sort` names; none without one.
    std::optional<RowOrder> order() const;

private:
    // The query's value of `key`; null when the query lacks it.
    const std::string* value(std::string_view key) const;

    base::FormPairs pairs_;
    std::optional<std::string> team_; // the canonical form of `team`, read once rather than for each row
};

// The reference {"id", "name"} of one of the player's teams; none when the player has no team of that id.
std::optional<base::json::Object> team_ref(const State& state, std::string_view team_id);

} // namespace devapi
