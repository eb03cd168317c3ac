#include "tools/devapi/list_filter.h"

#include "tools/devapi/json_access.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace {

using base::json::Object;

constexpr std::array<std::string_view, 6> sections { "official", "community", "mine", "published", "saved", "team" };
constexpr std::array<std::string_view, 6> sorts { "name", "newest", "updated", "voted", "recommended", "popular" };

template <std::size_t N> bool one_of(const std::array<std::string_view, N>& words, std::string_view word)
{
    return std::find(words.begin(), words.end(), word) != words.end();
}

std::string text_or_empty(const Object& row, std::string_view member)
{
    const auto* text = devapi::text_member(row, member);
    return text ? *text : std::string();
}

std::int64_t net_votes(const Object& row)
{
    return devapi::integer_member(row, "votes_up").value_or(0) - devapi::integer_member(row, "votes_down").value_or(0);
}

std::string team_id_of(const Object& row)
{
    const auto* team = devapi::object_member(row, "team");
    const auto* id = team ? devapi::text_member(*team, "id") : nullptr;
    return id ? devapi::canonical_uuid(*id).value_or(*id) : std::string();
}

} // namespace

base::Result<devapi::ListFilter, devapi::Response> devapi::ListFilter::read(const Call& call)
{
    ListFilter filter;
    filter.pairs_ = call.request.query_pairs();
    if (auto section = filter.value("section"); section && !one_of(sections, *section))
        return base::unexpected(call.field_problem(422, "validation.failed", "section", "unknown section"));
    if (auto sort = filter.value("sort"); sort && !one_of(sorts, *sort))
        return base::unexpected(call.field_problem(422, "validation.failed", "sort", "unknown order"));
    if (auto team = filter.value("team"); team && !canonical_uuid(*team))
        return base::unexpected(call.field_problem(422, "validation.failed", "team", "must be a UUID"));
    if (auto format = filter.value("format")) {
        std::int32_t number = 0;
        auto [end, error] = std::from_chars(format->data(), format->data() + format->size(), number);
        if (format->empty() || error != std::errc() || end != format->data() + format->size())
            return base::unexpected(call.field_problem(422, "validation.failed", "format", "must be a whole number"));
    }
    return filter;
}

std::optional<std::string> devapi::ListFilter::value(std::string_view key) const
{
    for (const auto& [name, text] : pairs_) {
        if (name == key)
            return text;
    }
    return std::nullopt;
}

bool devapi::ListFilter::admits_section(const State& state, const Object& row) const
{
    if (auto team = value("team"); team && team_id_of(row) != *canonical_uuid(*team))
        return false;
    auto section = value("section");
    if (!section)
        return true;
    bool official = bool_member(row, "official").value_or(false);
    const auto* visibility = text_member(row, "visibility");
    bool published = !visibility || *visibility == "published";
    if (*section == "official")
        return official;
    if (*section == "community")
        return !official && published && team_id_of(row).empty();
    if (*section == "mine")
        return text_or_empty(row, "owner") == player_id(state) && team_id_of(row).empty();
    if (*section == "published")
        return published && team_id_of(row).empty();
    if (*section == "saved")
        return bool_member(row, "saved").value_or(false);
    return !team_id_of(row).empty();
}

bool devapi::ListFilter::equals(const Object& row, std::string_view key, std::string_view member) const
{
    auto wanted = value(key);
    return !wanted || text_or_empty(row, member) == *wanted;
}

bool devapi::ListFilter::equals_integer(const Object& row, std::string_view key, std::string_view member) const
{
    auto wanted = value(key);
    return !wanted || std::to_string(integer_member(row, member).value_or(0)) == *wanted;
}

bool devapi::ListFilter::lists(const Object& row, std::string_view key, std::string_view member) const
{
    auto wanted = value(key);
    if (!wanted)
        return true;
    auto texts = text_list(row, member);
    return std::find(texts.begin(), texts.end(), *wanted) != texts.end();
}

bool devapi::ListFilter::in_ids(const Object& row, std::string_view member) const
{
    auto ids = value("ids");
    if (!ids)
        return true;
    auto id = text_or_empty(row, member);
    std::string_view rest = *ids;
    for (;;) {
        auto comma = rest.find(',');
        if (rest.substr(0, comma) == id)
            return true;
        if (comma == std::string_view::npos)
            return false;
        rest.remove_prefix(comma + 1);
    }
}

bool devapi::ListFilter::searches(const Object& row, std::initializer_list<std::string_view> members) const
{
    auto needle = value("q");
    if (!needle)
        return true;
    return std::any_of(members.begin(), members.end(),
        [&](std::string_view member) { return contains_text(text_or_empty(row, member), *needle); });
}

void devapi::ListFilter::sort(std::vector<Object>& rows) const
{
    auto order = value("sort");
    if (!order)
        return;
    auto by = [&](auto less) { std::stable_sort(rows.begin(), rows.end(), less); };
    if (*order == "name") {
        by([](const Object& a, const Object& b) { return text_or_empty(a, "name") < text_or_empty(b, "name"); });
    } else if (*order == "newest") {
        auto when = [](const Object& row) {
            auto published = text_or_empty(row, "published_at");
            return published.empty() ? text_or_empty(row, "updated_at") : published;
        };
        by([&](const Object& a, const Object& b) { return when(a) > when(b); });
    } else if (*order == "updated") {
        by([](const Object& a, const Object& b) {
            return text_or_empty(a, "updated_at") > text_or_empty(b, "updated_at");
        });
    } else if (*order == "voted") {
        by([](const Object& a, const Object& b) { return net_votes(a) > net_votes(b); });
    } else if (*order == "recommended") {
        by([](const Object& a, const Object& b) {
            bool official_a = bool_member(a, "official").value_or(false);
            bool official_b = bool_member(b, "official").value_or(false);
            return official_a != official_b ? official_a : net_votes(a) > net_votes(b);
        });
    } else if (*order == "popular") {
        by([](const Object& a, const Object& b) {
            return integer_member(a, "saves").value_or(0) > integer_member(b, "saves").value_or(0);
        });
    }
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
        if (!id || canonical_uuid(*id) != wanted)
            continue;
        Object ref;
        ref.insert_or_assign("id", *id);
        const auto* name = text_member(*team, "name");
        ref.insert_or_assign("name", name ? base::json::Value(*name) : base::json::Value());
        return ref;
    }
    return std::nullopt;
}
