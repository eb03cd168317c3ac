#pragma once
// The page queries of the training lists: every list page keeps its whole state (search text, map, categories,
// tags, order, page and, for arena lists, the section) in its URL query. Reading a query never fails: a pair that
// breaks its member's rule is passed over. The writers give back query text for links (paging, filter rows) and the
// web API's list queries.
#include "contract/list_query.h"

#include "base/uuid.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace routes::training {

// Rows per page of the sets and arena lists, and of the set builder's find panel.
inline constexpr std::uint32_t list_page_size = 24;
inline constexpr std::uint32_t find_page_size = 20;

// Every member of the queries has an initializer, so that a designated initializer names only what it sets.
struct SetListQuery {
    std::string q{};   // at most 80 characters
    std::string map{}; // 1 to 64 bytes of 0-9, a-z and "_"; empty when not chosen
    std::vector<std::string> categories{}; // first appearance order, no duplicates, none holding ","
    std::vector<std::string> tags{};
    std::optional<contract::SetSort> sort{};
    std::uint32_t page = 1; // at least 1

    // Search text, map, a category or a tag narrow the list; the order and the page do not.
    bool filtered() const { return !q.empty() || !map.empty() || !categories.empty() || !tags.empty(); }
    friend bool operator==(const SetListQuery&, const SetListQuery&) = default;
};

struct ArenaListQuery {
    SetListQuery list{};
    std::optional<contract::ArenaSort> arena_sort{};
    std::optional<contract::ListSection> section{}; // only official or community, as read from the query
    // Set by a page that shows one section only; never read from the query and never written, and it wins over
    // `section`.
    std::optional<contract::ListSection> fixed_section{};
    friend bool operator==(const ArenaListQuery&, const ArenaListQuery&) = default;
};

struct BuilderFindQuery {
    std::string q{};
    std::string map{};
    std::string category{}; // one category, without ","
    std::uint32_t page = 1;
    bool voted = false;
    // Set by the builder page for a set of a team's library; never read from the query.
    bool has_team = false;
    base::Uuid team_id{};
    contract::ListSection section = contract::ListSection::published;
    friend bool operator==(const BuilderFindQuery&, const BuilderFindQuery&) = default;
};

// Rows per page of the zeduva lists.
inline constexpr std::uint32_t zeduva_page_size = 30;

// The query of the zeduva lists (the zeduvas page, the community tab, the team library's tab).
struct ZeduvasQuery {
    std::string q{};
    std::string map{};       // 1 to 64 bytes of 0-9, a-z and "_"
    std::string grenade{};   // "he", "smoke", "flash", "decoy" or "molotov"
    std::string technique{}; // "Run", "Walk", "Jump", "Stand" or "RunJump"
    std::optional<std::string> zeduva{}; // the chosen zeduva, "<arena id>:<zeduva id>"
    std::string path = "/dashboard/zeduvas"; // the owning page's path: every link written from the query starts with it
    std::uint32_t page = 1;
    // The page shows one section only (the community tab, the team library): no section row, no section in links.
    bool community = false;
    std::optional<base::Uuid> team{};      // the team whose zeduvas the service is asked for
    std::optional<base::Uuid> link_team{}; // the team carried in the page's links and forms
    contract::ListSection section = contract::ListSection::published;

    // Search text, map, grenade or technique narrow the list; the section and the page do not.
    bool filtered() const { return !q.empty() || !map.empty() || !grenade.empty() || !technique.empty(); }
    friend bool operator==(const ZeduvasQuery&, const ZeduvasQuery&) = default;
};

// The search page's result groups, in the order the page shows them.
enum class SearchGroup { sets, arenas, zeduvas };

struct SearchQuery {
    std::string q{}; // at most 80 characters
    std::uint32_t page = 1;
    bool voted = false;
    std::optional<SearchGroup> group{};
    friend bool operator==(const SearchQuery&, const SearchQuery&) = default;
};

std::string_view to_text(SearchGroup group);

// The first `count` characters (UTF-8 sequences) of the text; a shorter text whole.
std::string first_characters(std::string_view text, std::size_t count);

// The sort a sets list of the section shows and asks for: none gives recommended on the official list, popular on
// the community list and name elsewhere; recommended outside the official list becomes popular or name likewise.
contract::SetSort effective_set_sort(std::optional<contract::SetSort> sort, contract::ListSection section);

// The section an arena list asks for: the fixed section, else the query's, else published.
contract::ListSection effective_arena_section(const ArenaListQuery& query);

// 1 to 64 bytes of 0-9, a-z and "_".
bool is_map_id(std::string_view text);

// An unsigned 32-bit decimal with one optional leading "+"; anything else, and 0, give 1.
std::uint32_t read_page_number(std::string_view text);

// `path` alone when `encoded` is empty, else `path` + "?" + `encoded`.
std::string with_query(std::string_view path, std::string_view encoded);

} // namespace routes::training

namespace routes::training::sets {

SetListQuery read_list_query(std::optional<std::string_view> query);
std::string encode_list_query(const SetListQuery& query);
// A copy with `page` replaced; 0 becomes 1.
SetListQuery with_page(SetListQuery query, std::uint32_t page);
std::string list_url(const SetListQuery& query, std::string_view path);
// The web API's query of one page of the section's sets.
contract::SetListQuery api_list_query(const SetListQuery& query, contract::ListSection section);

} // namespace routes::training::sets

namespace routes::training::arenas {

ArenaListQuery read_list_query(std::optional<std::string_view> query);
std::string encode_list_query(const ArenaListQuery& query);
ArenaListQuery with_page(ArenaListQuery query, std::uint32_t page);
std::string list_url(const ArenaListQuery& query, std::string_view path);
contract::ArenaListQuery api_list_query(const ArenaListQuery& query);

} // namespace routes::training::arenas

namespace routes::training::builder {

BuilderFindQuery read_find_query(std::optional<std::string_view> query);
// The find panel's link to the page: `path` with the query's pairs and the page (written only above 1).
std::string find_url(const BuilderFindQuery& query, std::string_view path, std::uint32_t page);
contract::ArenaListQuery api_find_query(const BuilderFindQuery& query);

} // namespace routes::training::builder

namespace routes::training::zeduvas {

// Pairs with an empty trimmed value are skipped; a later accepted value replaces an earlier one.
ZeduvasQuery read_zeduvas_query(std::optional<std::string_view> query);
// One page of 30 of the query's section (always sent), team and filters.
contract::ZeduvaListQuery list_query(const ZeduvasQuery& query);
// The query's path with the pairs that give back its filters, the page (above 1), the zeduva and the team.
std::string filter_query(const ZeduvasQuery& query, std::uint32_t page, std::optional<std::string_view> zeduva);

} // namespace routes::training::zeduvas

namespace routes::training::search {

// Unlike the list queries an empty value is read too: it clears "q", the group and the order.
SearchQuery read_query(std::optional<std::string_view> query);
// "/dashboard/search?q=..." with the group, the page (above 1) and the order.
std::string search_url(const SearchQuery& query, std::optional<SearchGroup> group, std::uint32_t page);

} // namespace routes::training::search
