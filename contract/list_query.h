#pragma once
// The filters, order and paging of the web API's five list endpoints, and their encoding into a URL query in the
// order each record declares, whatever order the caller filled them in.
#include "base/percent_encoding.h"
#include "base/time.h"
#include "base/uuid.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

namespace contract {

enum class ListSection { official, community, mine, published, saved, team };
enum class ArenaSort { name, newest, updated, voted };
enum class SetSort { name, recommended, popular, newest, voted };
// Where a played match comes from. Also read from the API, where any other text is unknown.
enum class MatchSource { faceit, valve, unknown };
using PlayerMatchSource = MatchSource;

std::string_view to_text(ListSection value);
std::string_view to_text(ArenaSort value);
std::string_view to_text(SetSort value);
std::string_view to_text(MatchSource value);

// The sort of a page URL's "sort" value: its text exactly, letter case included; anything else gives none.
std::optional<ArenaSort> parse_arena_sort(std::string_view text);
std::optional<SetSort> parse_set_sort(std::string_view text);

namespace detail {

template <typename Record, typename Value>
struct QueryKey {
    std::string_view key;
    std::optional<Value> Record::*member;
};

template <typename Record, typename Value>
constexpr QueryKey<Record, Value> query_key(std::string_view key, std::optional<Value> Record::*member)
{
    return {key, member};
}

} // namespace detail

// GET v1/arenas.
struct ArenaListQuery {
    std::optional<ListSection> section;
    std::optional<base::Uuid> team; // the team whose library is listed, with section team
    std::optional<std::string> map;
    std::optional<std::string> tag;
    std::optional<std::string> q; // search text
    std::optional<std::string> category;
    std::optional<ArenaSort> sort;
    std::optional<std::string> ids; // arena ids joined by ","
    std::optional<std::string> ranked;
    std::optional<std::string> owner;
    std::optional<std::int32_t> format;
    std::optional<std::uint32_t> page;
    std::optional<std::uint32_t> per_page;

    static constexpr auto keys = std::make_tuple(
        detail::query_key("section", &ArenaListQuery::section), detail::query_key("team", &ArenaListQuery::team),
        detail::query_key("map", &ArenaListQuery::map), detail::query_key("tag", &ArenaListQuery::tag),
        detail::query_key("q", &ArenaListQuery::q), detail::query_key("category", &ArenaListQuery::category),
        detail::query_key("sort", &ArenaListQuery::sort), detail::query_key("ids", &ArenaListQuery::ids),
        detail::query_key("ranked", &ArenaListQuery::ranked), detail::query_key("owner", &ArenaListQuery::owner),
        detail::query_key("format", &ArenaListQuery::format), detail::query_key("page", &ArenaListQuery::page),
        detail::query_key("per_page", &ArenaListQuery::per_page));
};

// GET v1/sets.
struct SetListQuery {
    std::optional<ListSection> section;
    std::optional<base::Uuid> team;
    std::optional<std::string> map;
    std::optional<std::string> q;
    std::optional<std::string> category;
    std::optional<std::string> tag;
    std::optional<SetSort> sort;
    std::optional<std::string> owner;
    std::optional<std::string> ids;   // set ids joined by ","
    std::optional<std::string> arena; // lists the sets that hold this arena
    std::optional<std::uint32_t> page;
    std::optional<std::uint32_t> per_page;

    static constexpr auto keys = std::make_tuple(
        detail::query_key("section", &SetListQuery::section), detail::query_key("team", &SetListQuery::team),
        detail::query_key("map", &SetListQuery::map), detail::query_key("q", &SetListQuery::q),
        detail::query_key("category", &SetListQuery::category), detail::query_key("tag", &SetListQuery::tag),
        detail::query_key("sort", &SetListQuery::sort), detail::query_key("owner", &SetListQuery::owner),
        detail::query_key("ids", &SetListQuery::ids), detail::query_key("arena", &SetListQuery::arena),
        detail::query_key("page", &SetListQuery::page), detail::query_key("per_page", &SetListQuery::per_page));
};

// GET v1/zeduvas.
struct ZeduvaListQuery {
    std::optional<ListSection> section;
    std::optional<base::Uuid> team;
    std::optional<std::string> map;
    std::optional<std::string> grenade;
    std::optional<std::string> technique;
    std::optional<std::string> q;
    std::optional<std::string> arena; // lists that arena's zeduvas
    std::optional<std::uint32_t> page;
    std::optional<std::uint32_t> per_page;

    static constexpr auto keys = std::make_tuple(
        detail::query_key("section", &ZeduvaListQuery::section), detail::query_key("team", &ZeduvaListQuery::team),
        detail::query_key("map", &ZeduvaListQuery::map), detail::query_key("grenade", &ZeduvaListQuery::grenade),
        detail::query_key("technique", &ZeduvaListQuery::technique), detail::query_key("q", &ZeduvaListQuery::q),
        detail::query_key("arena", &ZeduvaListQuery::arena), detail::query_key("page", &ZeduvaListQuery::page),
        detail::query_key("per_page", &ZeduvaListQuery::per_page));
};

// GET v1/me/runs.
struct RunListQuery {
    std::optional<std::string> arena;
    std::optional<std::uint32_t> limit;

    static constexpr auto keys = std::make_tuple(detail::query_key("arena", &RunListQuery::arena),
                                                 detail::query_key("limit", &RunListQuery::limit));
};

// GET v1/me/matches.
struct MatchListQuery {
    std::optional<MatchSource> source;
    std::optional<base::Timestamp> before;
    std::optional<std::uint32_t> limit;

    static constexpr auto keys = std::make_tuple(detail::query_key("source", &MatchListQuery::source),
                                                 detail::query_key("before", &MatchListQuery::before),
                                                 detail::query_key("limit", &MatchListQuery::limit));
};

namespace detail {

// The text of a query value before form encoding: text as held, UUIDs hyphenated in lower case, integers in
// decimal, enumerations by their words, instants in RFC 3339 UTC with a fraction only when there is one.
inline std::string query_value(const std::string& value)
{
    return value;
}
inline std::string query_value(const base::Uuid& value)
{
    return value.to_string();
}
inline std::string query_value(std::uint32_t value)
{
    return std::to_string(value);
}
inline std::string query_value(std::int32_t value)
{
    return std::to_string(value);
}
inline std::string query_value(const base::Timestamp& value)
{
    return base::format_rfc3339(value, base::SecondsFormat::Auto);
}
template <typename E>
    requires std::is_enum_v<E>
std::string query_value(E value)
{
    return std::string(to_text(value));
}

} // namespace detail

} // namespace contract

namespace contract::client {

// `path` alone when no member is present, else `path`, "?" and the present members as form-encoded pairs in the
// record's order ("v1/arenas?q=dust+2&page=2"). Cannot fail.
template <typename Query>
std::string with_list_query(std::string_view path, const Query& query)
{
    base::FormPairs pairs;
    std::apply(
        [&](const auto&... keys) {
            auto append = [&](const auto& key) {
                if (const auto& value = query.*(key.member))
                    pairs.emplace_back(std::string(key.key), ::contract::detail::query_value(*value));
            };
            (append(keys), ...);
        },
        Query::keys);
    std::string result(path);
    if (!pairs.empty())
        result += "?" + base::form_urlencode_pairs(pairs);
    return result;
}

} // namespace contract::client
