#include "core/matches/list_filter.h"

#include "base/percent_encoding.h"

#include <algorithm>

namespace {

std::string_view word_of(matches::Source source)
{
    switch (source) {
    case matches::Source::Faceit:
        return "faceit";
    case matches::Source::Valve:
        return "valve";
    case matches::Source::Other:
        return "other";
    }
    return "other";
}

std::optional<matches::Source> source_of(std::string_view word)
{
    for (auto source : {matches::Source::Faceit, matches::Source::Valve, matches::Source::Other}) {
        if (word == word_of(source))
            return source;
    }
    return std::nullopt;
}

bool is_map_name(std::string_view name)
{
    return !name.empty() && name.size() <= 64 && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || c == '_';
    });
}

} // namespace

std::string matches::encode_filter_query(const ListFilter& filter)
{
    base::FormPairs pairs;
    if (filter.source)
        pairs.emplace_back("source", std::string(word_of(*filter.source)));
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
    return entry.map && is_map_name(*entry.map) && *entry.map == filter.map;
}
