/*
 * Checks a list request's query once, then answers for each row whether it passes. read() keeps
 * the decoded pairs and refuses bad values up front, so the tests applied later need no error path
 * of their own. Each test looks up its key in those pairs and lets the row through when the key is
 * absent, which leaves callers free to combine the tests with a plain "and". The overloads taking
 * a row pull out its texts and hand them to the same comparison as the overloads taking texts.
 */
#include "tools/devapi/list_filter.h"

#include "tools/devapi/json_access.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace {

using base::json::Object;

constexpr std::array<std::string_view, 6> sections { "official", "community", "mine", "published", "saved", "team" };

template <std::size_t N> bool one_of(const std::array<std::string_view, N>& words, std::string_view word)
{
    return std::find(words.begin(), words.end(), word) != words.end();
}

// A missing or non-text member reads as empty text. The view points into the row, so the row must
// outlive it.
std::string_view text_or_empty(const Object& row, std::string_view member)
{
    const auto* text = devapi::text_member(row, member);
    return text ? std::string_view(*text) : std::string_view();
}

} // namespace

// The checks run in the order section, sort, team, format, and the first failure decides the
// answer.
base::Result<devapi::ListFilter, devapi::Response> devapi::ListFilter::read(const Call& call)
{
    ListFilter filter;
    filter.pairs_ = call.request.query_pairs();
    if (const auto* section = filter.value("section"); section && !one_of(sections, *section))
        return base::unexpected(call.field_problem(422, "validation.failed", "section", "unknown section"));
    if (const auto* sort = filter.value("sort"); sort && !row_order_named(*sort))
        return base::unexpected(call.field_problem(422, "validation.failed", "sort", "unknown order"));
    if (const auto* team = filter.value("team")) {
        filter.team_ = canonical_uuid(*team);
        if (!filter.team_)
            return base::unexpected(call.field_problem(422, "validation.failed", "team", "must be a UUID"));
    }
    if (const auto* format = filter.value("format")) {
        std::int32_t number = 0;
        // The number is parsed only to check it; the filter keeps the text. Comparing `end` with
        // the end of the text refuses trailing characters: "12x" stops after "12" and fails, and a
        // number beyond 32 bits fails through `error`.
        auto [end, error] = std::from_chars(format->data(), format->data() + format->size(), number);
        if (format->empty() || error != std::errc() || end != format->data() + format->size())
            return base::unexpected(call.field_problem(422, "validation.failed", "format", "must be a whole number"));
    }
    return filter;
}

// The first pair wins when a key is repeated. The pointer leads into `pairs_`, so it must not
// outlive the filter.
const std::string* devapi::ListFilter::value(std::string_view key) const
{
    for (const auto& [name, text] : pairs_) {
        if (name == key)
            return &text;
    }
    return nullptr;
}

bool devapi::ListFilter::admits_section(const State& state, const Object& row) const
{
    return admits_section(section_facts(row), player_id(state));
}

bool devapi::ListFilter::admits_section(const SectionFacts& row, std::string_view player) const
{
    // `team` narrows every section, and applies without a section too. The comparison is exact
    // against the canonical form, so `row.team` has to be in that form to match.
    if (team_ && row.team != *team_)
        return false;
    const auto* section = value("section");
    if (!section)
        return true;
    if (*section == "official")
        return row.official;
    if (*section == "community")
        return !row.official && row.published && row.team.empty();
    if (*section == "mine")
        return row.owner == player && row.team.empty();
    if (*section == "published")
        return row.published && row.team.empty();
    if (*section == "saved")
        return row.saved;
    // Only "team" is left here, because read() refused words outside `sections`. A word added to
    // that list needs its own branch above, or it would act as "team".
    return !row.team.empty();
}

bool devapi::ListFilter::equals(const Object& row, std::string_view key, std::string_view member) const
{
    return equals(key, text_or_empty(row, member));
}

bool devapi::ListFilter::equals(std::string_view key, std::string_view text) const
{
    const auto* wanted = value(key);
    // For a row without the member the text is empty, so it fails against any non-empty value.
    return !wanted || text == *wanted;
}

bool devapi::ListFilter::lists(std::string_view key, std::span<const std::string> texts) const
{
    const auto* wanted = value(key);
    return !wanted || std::find(texts.begin(), texts.end(), *wanted) != texts.end();
}

bool devapi::ListFilter::in_ids(std::string_view id) const
{
    const auto* ids = value("ids");
    if (!ids)
        return true;
    std::string_view rest = *ids;
    for (;;) {
        auto comma = rest.find(',');
        // Pieces are compared exactly, with no trimming. With "a,b" and the id "b", the first
        // piece "a" differs, the prefix up to the comma is dropped, and the rest "b" matches.
        // Without a comma, `substr` takes the whole rest, so the last piece is tested before the
        // loop gives up.
        if (rest.substr(0, comma) == id)
            return true;
        if (comma == std::string_view::npos)
            return false;
        rest.remove_prefix(comma + 1);
    }
}

bool devapi::ListFilter::searches(const Object& row, std::initializer_list<std::string_view> members) const
{
    const auto* needle = value("q");
    if (!needle)
        return true;
    return std::any_of(members.begin(), members.end(),
        [&](std::string_view member) { return contains_text(text_or_empty(row, member), *needle); });
}

bool devapi::ListFilter::searches(std::initializer_list<std::string_view> searched) const
{
    const auto* needle = value("q");
    return !needle || std::any_of(searched.begin(), searched.end(), [&](std::string_view text) {
        return contains_text(text, *needle);
    });
}

std::optional<devapi::RowOrder> devapi::ListFilter::order() const
{
    const auto* word = value("sort");
    // read() has already refused unknown words, so an empty result means that the query has no
    // `sort`.
    return word ? row_order_named(*word) : std::nullopt;
}

std::optional<Object> devapi::team_ref(const State& state, std::string_view team_id)
{
    auto wanted = canonical_uuid(team_id);
    if (!wanted)
        return std::nullopt;
    const auto* teams = array_member(state.teams, "teams");
    for (const auto& element : teams ? *teams : base::json::Array()) {
        const auto* team = element.get_if<Object>();
        const auto* id = team ? text_member(*team, "id") : nullptr;
        // Both sides are compared in canonical form. `wanted` is set here, so a team whose id is
        // no UUID yields an empty optional and is passed over.
        if (!id || canonical_uuid(*id) != wanted)
            continue;
        Object ref;
        // The reference carries the id as the state spells it, not the canonical form; a team
        // without a text name gets a null name.
        ref.insert_or_assign("id", *id);
        const auto* name = text_member(*team, "name");
        ref.insert_or_assign("name", name ? base::json::Value(*name) : base::json::Value());
        return ref;
    }
    return std::nullopt;
}
