/*
 * Turns the text after "?" into query structs, and those structs back into links and web API
 * queries. Each reader starts from a default struct and walks the decoded, trimmed pairs in order,
 * so a later accepted value replaces an earlier one, while categories and tags of the list queries
 * are gathered. The link writers leave out whatever the readers would fill in by default, such as
 * page 1, so links stay short and still read back the same. The API builders turn empty text into
 * an absent member and raise page 0 to 1. Nothing is kept between calls.
 */
#include "core/training/list_query.h"

#include "base/percent_encoding.h"
#include "base/white_space.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <span>

namespace {

using contract::ListSection;

// Counted in characters by first_characters, so 80 characters of valid UTF-8 can take up to 320
// bytes; max_map below counts bytes.
constexpr std::size_t max_search = 80;
constexpr std::size_t max_map = 64;

// The pairs of the query with their values trimmed; `keep_empty` keeps pairs whose trimmed value is empty.
base::FormPairs trimmed_pairs(std::optional<std::string_view> query, bool keep_empty)
{
    base::FormPairs pairs;
    // A missing query is read as an empty one, which leaves the readers with their default
    // structs.
    for (auto& [key, value] : base::form_urldecode(query.value_or(""))) {
        std::string trimmed(base::trim_white_space(value));
        if (trimmed.empty() && !keep_empty)
            continue;
        pairs.emplace_back(std::move(key), std::move(trimmed));
    }
    return pairs;
}

using routes::training::is_map_id;

// A list's section; any other word is the published list.
ListSection read_section(std::string_view text)
{
    // "saved" is not among the sections tried, so that word ends as published like an unknown one.
    for (ListSection section : {ListSection::official, ListSection::community, ListSection::mine, ListSection::team})
        if (text == contract::to_text(section))
            return section;
    return ListSection::published;
}

std::uint32_t read_page(std::string_view text)
{
    return routes::training::read_page_number(text);
}

// A value with a comma is dropped whole, because joined() uses the comma as its separator and
// "a,b" would reach the API as two values. Reading a, b, a gives [a, b].
void add_listed(std::vector<std::string>& list, const std::string& value)
{
    if (value.find(',') != std::string::npos || std::find(list.begin(), list.end(), value) != list.end())
        return;
    list.push_back(value);
}

// ["a", "b"] gives "a,b" and an empty list gives "". The separator depends on the text so far
// being non-empty, so the values must not be empty; the list readers see to that by skipping empty
// pairs.
std::string joined(const std::vector<std::string>& values)
{
    std::string text;
    for (const auto& value : values) {
        if (!text.empty())
            text += ',';
        text += value;
    }
    return text;
}

// Lets the API queries tell "no filter" from a filter, since the page structs mark an unset filter
// by empty text.
std::optional<std::string> unless_empty(const std::string& text)
{
    return text.empty() ? std::nullopt : std::optional<std::string>(text);
}

// The pairs from "q" to "page" that both list queries write, without the order.
void append_list_pairs(base::FormPairs& pairs, const routes::training::SetListQuery& query)
{
    if (!query.q.empty())
        pairs.emplace_back("q", query.q);
    if (!query.map.empty())
        pairs.emplace_back("map", query.map);
    // One pair is written per value, not a joined text: [a, b] becomes category=a&category=b,
    // which add_listed gathers again in the same order.
    for (const auto& category : query.categories)
        pairs.emplace_back("category", category);
    for (const auto& tag : query.tags)
        pairs.emplace_back("tag", tag);
}

// Page 1 is what the readers assume without a pair, so leaving it out loses nothing. A page of 0
// is left out too.
void append_page(base::FormPairs& pairs, std::uint32_t page)
{
    if (page > 1)
        pairs.emplace_back("page", std::to_string(page));
}

} // namespace

// The ranges are compared byte by byte, so the locale plays no part: "map_1" passes, while
// "Map_1", "map-1" and any non-ASCII letter fail.
bool routes::training::is_map_id(std::string_view text)
{
    return !text.empty() && text.size() <= max_map && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || c == '_';
    });
}

// Only one plus sign is taken off, so "+3" gives 3, while "++3", "-3", "3x" and "+" all fail the
// digit check and give 1.
std::uint32_t routes::training::read_page_number(std::string_view text)
{
    if (text.starts_with('+'))
        text.remove_prefix(1);
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 1;
    std::uint32_t page = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), page);
    // 4294967295 is still read; for 4294967296 from_chars reports an overflow and the answer is
    // page 1, not a wrapped number.
    if (error != std::errc() || end != text.data() + text.size() || page == 0)
        return 1;
    return page;
}

std::string_view routes::training::to_text(SearchGroup group)
{
    switch (group) {
    case SearchGroup::sets:
        return "sets";
    case SearchGroup::arenas:
        return "arenas";
    case SearchGroup::zeduvas:
        return "zeduvas";
    }
    // Reached only by a value outside the enum, as the switch covers each of its names.
    return "sets";
}

std::string routes::training::first_characters(std::string_view text, std::size_t count)
{
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A character starts at every byte that is not a continuation byte (10xxxxxx).
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            // The test runs before the count goes up, so the cut falls where the first unwanted
            // character begins and no character is split. For "aéb" and a count of 2, "b" starts
            // at byte 3 with two characters seen, and the 3 bytes of "aé" are returned.
            if (seen == count)
                return std::string(text.substr(0, i));
            ++seen;
        }
    }
    return std::string(text);
}

// An explicit "recommended" is treated as no choice at all, so both go on to the section's own
// order, and only the official list ends with recommended.
contract::SetSort routes::training::effective_set_sort(std::optional<contract::SetSort> sort, ListSection section)
{
    if (sort && *sort != contract::SetSort::recommended)
        return *sort;
    switch (section) {
    case ListSection::official:
        return contract::SetSort::recommended;
    case ListSection::community:
        return contract::SetSort::popular;
    case ListSection::mine:
    case ListSection::published:
    case ListSection::saved:
    case ListSection::team:
        return contract::SetSort::name;
    }
    return contract::SetSort::name;
}

ListSection routes::training::effective_arena_section(const ArenaListQuery& query)
{
    return query.fixed_section.value_or(query.section.value_or(ListSection::published));
}

std::string routes::training::with_query(std::string_view path, std::string_view encoded)
{
    std::string url(path);
    if (!encoded.empty()) {
        url += '?';
        url += encoded;
    }
    return url;
}

routes::training::SetListQuery routes::training::sets::read_list_query(std::optional<std::string_view> text)
{
    SetListQuery query;
    // Pairs with an empty value never get here, so "q=a&q=" keeps "a". A map that breaks its rule
    // matches no branch and leaves the earlier one, but an unreadable page sets 1: "page=3&page=x"
    // ends on page 1.
    for (const auto& [key, value] : trimmed_pairs(text, false)) {
        if (key == "q")
            query.q = first_characters(value, max_search);
        else if (key == "map" && is_map_id(value))
            query.map = value;
        else if (key == "category")
            add_listed(query.categories, value);
        else if (key == "tag")
            add_listed(query.tags, value);
        else if (key == "sort")
            query.sort = contract::parse_set_sort(value);
        else if (key == "page")
            query.page = read_page(value);
    }
    return query;
}

std::string routes::training::sets::encode_list_query(const SetListQuery& query)
{
    base::FormPairs pairs;
    append_list_pairs(pairs, query);
    // The order is written as chosen, not as effective_set_sort would settle it, so a link without
    // one still takes the default of whichever section it is used on.
    if (query.sort)
        pairs.emplace_back("sort", std::string(contract::to_text(*query.sort)));
    append_page(pairs, query.page);
    return base::form_urlencode_pairs(pairs);
}

routes::training::SetListQuery routes::training::sets::with_page(SetListQuery query, std::uint32_t page)
{
    query.page = std::max<std::uint32_t>(page, 1);
    return query;
}

std::string routes::training::sets::list_url(const SetListQuery& query, std::string_view path)
{
    return with_query(path, encode_list_query(query));
}

contract::SetListQuery routes::training::sets::api_list_query(const SetListQuery& query, ListSection section)
{
    contract::SetListQuery api;
    api.section = section;
    api.map = unless_empty(query.map);
    api.q = unless_empty(query.q);
    // The API takes several categories as one comma-separated text, unlike the page's links with
    // their repeated pairs; with none chosen the joined text is empty and the member stays absent.
    api.category = unless_empty(joined(query.categories));
    api.tag = unless_empty(joined(query.tags));
    api.sort = effective_set_sort(query.sort, section);
    api.page = std::max<std::uint32_t>(query.page, 1);
    api.per_page = list_page_size;
    return api;
}

routes::training::ArenaListQuery routes::training::arenas::read_list_query(std::optional<std::string_view> text)
{
    ArenaListQuery query;
    // This pass also reads "sort" as a set order into list.sort. The arena writers and the API
    // query go by arena_sort alone, which the loop below fills from the same pair.
    query.list = sets::read_list_query(text);
    // The second reading keeps empty values: an empty "sort" or "section" clears an earlier one.
    for (const auto& [key, value] : trimmed_pairs(text, true)) {
        if (key == "sort") {
            query.arena_sort = contract::parse_arena_sort(value);
        } else if (key == "section") {
            // Only two words are taken. Any other, "team" and "mine" included, clears the section:
            // "section=official&section=mine" ends with none, and effective_arena_section then
            // falls back to published.
            if (value == "official")
                query.section = ListSection::official;
            else if (value == "community")
                query.section = ListSection::community;
            else
                query.section.reset();
        }
    }
    return query;
}

std::string routes::training::arenas::encode_list_query(const ArenaListQuery& query)
{
    base::FormPairs pairs;
    append_list_pairs(pairs, query.list);
    // The shared pairs and the page come before the section and the order here, while set links
    // put the page last. The readers do not depend on the order of different keys.
    append_page(pairs, query.list.page);
    if (query.section)
        pairs.emplace_back("section", std::string(contract::to_text(*query.section)));
    if (query.arena_sort)
        pairs.emplace_back("sort", std::string(contract::to_text(*query.arena_sort)));
    return base::form_urlencode_pairs(pairs);
}

routes::training::ArenaListQuery routes::training::arenas::with_page(ArenaListQuery query, std::uint32_t page)
{
    query.list.page = std::max<std::uint32_t>(page, 1);
    return query;
}

std::string routes::training::arenas::list_url(const ArenaListQuery& query, std::string_view path)
{
    return with_query(path, encode_list_query(query));
}

contract::ArenaListQuery routes::training::arenas::api_list_query(const ArenaListQuery& query)
{
    contract::ArenaListQuery api;
    // Must be set before the sort below, which dereferences it to choose the default order.
    api.section = effective_arena_section(query);
    api.map = unless_empty(query.list.map);
    api.q = unless_empty(query.list.q);
    api.category = unless_empty(joined(query.list.categories));
    api.tag = unless_empty(joined(query.list.tags));
    // Without a chosen order a team's arenas are sorted by name and those of all other sections by
    // votes.
    api.sort = query.arena_sort.value_or(*api.section == ListSection::team ? contract::ArenaSort::name
                                                                           : contract::ArenaSort::voted);
    api.page = std::max<std::uint32_t>(query.list.page, 1);
    api.per_page = list_page_size;
    return api;
}

routes::training::BuilderFindQuery routes::training::builder::read_find_query(std::optional<std::string_view> text)
{
    BuilderFindQuery query;
    for (const auto& [key, value] : trimmed_pairs(text, false)) {
        if (key == "q") {
            query.q = first_characters(value, max_search);
        } else if (key == "map" && is_map_id(value)) {
            // Unlike the list pages this panel holds a single category, so a later one replaces
            // the earlier; one with a comma is passed over and the earlier stays.
            query.map = value;
        } else if (key == "category" && value.find(',') == std::string::npos) {
            query.category = value;
        } else if (key == "sort") {
            // The order is only a flag here, and any other word switches it off again:
            // "sort=voted&sort=name" ends as false.
            query.voted = value == "voted";
        } else if (key == "page") {
            query.page = read_page(value);
        } else if (key == "section") {
            query.section = read_section(value);
        }
    }
    return query;
}

std::string routes::training::builder::find_url(const BuilderFindQuery& query, std::string_view path,
                                                std::uint32_t page)
{
    base::FormPairs pairs;
    if (!query.q.empty())
        pairs.emplace_back("q", query.q);
    if (!query.map.empty())
        pairs.emplace_back("map", query.map);
    // Published is the default of read_find_query, so it needs no pair.
    if (query.section != ListSection::published)
        pairs.emplace_back("section", std::string(contract::to_text(query.section)));
    if (!query.category.empty())
        pairs.emplace_back("category", query.category);
    if (query.voted)
        pairs.emplace_back("sort", "voted");
    // The page comes from the argument and query.page is not read, so one query can serve for
    // links to several pages.
    append_page(pairs, page);
    return with_query(path, base::form_urlencode_pairs(pairs));
}

contract::ArenaListQuery routes::training::builder::api_find_query(const BuilderFindQuery& query)
{
    contract::ArenaListQuery api;
    api.section = query.section;
    // Both tests are needed: team_id has a value even when no team was set, and only has_team
    // tells whether it means anything.
    if (query.section == ListSection::team && query.has_team)
        api.team = query.team_id;
    api.map = unless_empty(query.map);
    api.q = unless_empty(query.q);
    api.category = unless_empty(query.category);
    if (query.voted)
        api.sort = contract::ArenaSort::voted;
    api.page = std::max<std::uint32_t>(query.page, 1);
    api.per_page = find_page_size;
    return api;
}

routes::training::ZeduvasQuery routes::training::zeduvas::read_zeduvas_query(std::optional<std::string_view> text)
{
    constexpr std::string_view grenades[] = {"he", "smoke", "flash", "decoy", "molotov"};
    constexpr std::string_view techniques[] = {"Run", "Walk", "Jump", "Stand", "RunJump"};
    // Words are compared exactly, case included, so "Smoke" or "run" is refused and an earlier
    // accepted value stays.
    auto one_of = [](std::span<const std::string_view> words, const std::string& value) {
        return std::find(words.begin(), words.end(), value) != words.end();
    };
    ZeduvasQuery query;
    for (const auto& [key, value] : trimmed_pairs(text, false)) {
        if (key == "q") {
            query.q = first_characters(value, max_search);
        } else if (key == "map") {
            if (is_map_id(value))
                query.map = value;
        } else if (key == "grenade") {
            if (one_of(grenades, value))
                query.grenade = value;
        } else if (key == "technique") {
            if (one_of(techniques, value))
                query.technique = value;
        } else if (key == "section") {
            query.section = read_section(value);
        } else if (key == "page") {
            query.page = read_page(value);
        } else if (key == "zeduva") {
            query.zeduva = value;
        }
    }
    return query;
}

contract::ZeduvaListQuery routes::training::zeduvas::list_query(const ZeduvasQuery& query)
{
    contract::ZeduvaListQuery api;
    api.section = query.section;
    api.team = query.team;
    api.map = unless_empty(query.map);
    api.grenade = unless_empty(query.grenade);
    api.technique = unless_empty(query.technique);
    api.q = unless_empty(query.q);
    api.page = std::max<std::uint32_t>(query.page, 1);
    api.per_page = zeduva_page_size;
    return api;
}

std::string routes::training::zeduvas::filter_query(const ZeduvasQuery& query, std::uint32_t page,
                                                    std::optional<std::string_view> zeduva)
{
    base::FormPairs pairs;
    if (!query.q.empty())
        pairs.emplace_back("q", query.q);
    if (!query.map.empty())
        pairs.emplace_back("map", query.map);
    if (!query.grenade.empty())
        pairs.emplace_back("grenade", query.grenade);
    if (!query.technique.empty())
        pairs.emplace_back("technique", query.technique);
    // A page fixed to one section must not carry it in links, and published is what the reader
    // assumes without a pair.
    if (!query.community && query.section != ListSection::published) {
        // The zeduva pages never offer "saved"; where it is met it is written as the section it stands for.
        ListSection written = query.section == ListSection::saved ? ListSection::published : query.section;
        pairs.emplace_back("section", std::string(contract::to_text(written)));
    }
    append_page(pairs, page);
    // The argument decides, not query.zeduva, so a caller passes nullopt for a link that drops the
    // chosen one.
    if (zeduva)
        pairs.emplace_back("zeduva", std::string(*zeduva));
    if (query.link_team)
        pairs.emplace_back("team", query.link_team->to_string());
    return with_query(query.path, base::form_urlencode_pairs(pairs));
}

routes::training::SearchQuery routes::training::search::read_query(std::optional<std::string_view> text)
{
    SearchQuery query;
    // Empty values are kept, so "q=a&q=" ends with an empty search, and "page=3&page=" goes back
    // to page 1 because read_page gives 1 for empty text.
    for (const auto& [key, value] : trimmed_pairs(text, true)) {
        if (key == "q") {
            query.q = first_characters(value, max_search);
        } else if (key == "group") {
            if (value == "sets")
                query.group = SearchGroup::sets;
            else if (value == "arenas")
                query.group = SearchGroup::arenas;
            else if (value == "zeduvas")
                query.group = SearchGroup::zeduvas;
            else
                query.group.reset();
        } else if (key == "page") {
            query.page = read_page(value);
        } else if (key == "sort") {
            query.voted = value == "voted";
        }
    }
    return query;
}

std::string routes::training::search::search_url(const SearchQuery& query, std::optional<SearchGroup> group,
                                                 std::uint32_t page)
{
    base::FormPairs pairs;
    // Written even when empty, so the address always has its "q" pair and with_query always adds
    // the "?".
    pairs.emplace_back("q", query.q);
    if (group)
        pairs.emplace_back("group", std::string(to_text(*group)));
    append_page(pairs, page);
    if (query.voted)
        pairs.emplace_back("sort", "voted");
    return with_query("/dashboard/search", base::form_urlencode_pairs(pairs));
}
