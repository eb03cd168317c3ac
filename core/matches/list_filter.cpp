/*
 * Reads the match list's filter from a query, writes it back as the list's path and tests library
 * entries against it. Decoding and encoding again brings queries that differ only in key order or
 * ignored keys to one text, which the kept list is compared by.
 */
#include "core/matches/list_filter.h"

#include "base/percent_encoding.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

namespace {

// The query's words for a source are the wire names of the match records.
std::optional<replay::Source> source_of(std::string_view word)
{
    const auto& names = replay::WireNames<replay::Source>::names;
    for (std::size_t i = 0; i < std::size(names); ++i) {
        // The index becomes the enum value, so the names must stand in the enum's order, counted
        // from 0.
        if (word == names[i].name)
            return static_cast<replay::Source>(i);
    }
    return std::nullopt;
}

} // namespace

bool matches::is_map_name(std::string_view name)
{
    return !name.empty() && name.size() <= 64 && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || c == '_';
    });
}

std::string matches::encode_filter_query(const ListFilter& filter)
{
    base::FormPairs pairs;
    // Source goes before map whatever order the query had.
    if (filter.source)
        pairs.emplace_back("source", std::string(replay::wire_name(*filter.source)));
    if (!filter.map.empty())
        pairs.emplace_back("map", filter.map);
    std::string query = base::form_urlencode_pairs(pairs);
    return query.empty() ? "/dashboard/matches" : "/dashboard/matches?" + query;
}

matches::ListFilter matches::decode_filter_query(std::string_view query)
{
    ListFilter filter;
    for (const auto& [key, value] : base::form_urldecode(query)) {
        if (key == "source")
            filter.source = source_of(value);
        else if (key == "map" && is_map_name(value))
            filter.map = value;
    }
    return filter;
}

bool matches::filter_accepts(const ListFilter& filter, const EntryFacts& entry)
{
    if (filter.source && *filter.source != entry.source)
        return false;
    if (filter.map.empty())
        return true;
    // With a map set, an entry without a map, or with a name is_map_name refuses, does not pass.
    return entry.map && is_map_name(*entry.map) && *entry.map == filter.map;
}
