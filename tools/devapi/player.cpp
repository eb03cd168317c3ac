// The player's runs, played matches with their demos, and the staff notices about the player's own content.
#include "tools/devapi/handler.h"
#include "tools/devapi/json_access.h"

#include "base/time.h"

#include <algorithm>

namespace {

using base::json::Array;
using base::json::Object;
using base::json::Value;

// Upper bounds on a page: a larger `limit` is lowered to them without an error.
constexpr std::uint32_t max_runs = 500;
constexpr std::uint32_t max_matches = 100;

} // namespace

devapi::Response devapi::list_runs(Call& call)
{
    auto limit = query_number(call, "limit");
    if (!limit)
        return std::move(limit).error();
    auto arena = call.request.query_value("arena");
    // No limit gives 100 runs, 900 gives 500, and 0 gives an empty list. The count covers runs
    // that pass the arena filter, taken in the state's order.
    std::uint32_t count = std::min(limit->value_or(100), max_runs);
    Array runs;
    for (const auto& run : call.state.runs) {
        if (runs.size() >= count)
            break;
        const auto* run_arena = text_member(run, "arena_id");
        // Once an arena is asked for, a run without a text `arena_id` is left out; otherwise it is
        // listed like the others.
        if (arena && (!run_arena || *run_arena != *arena))
            continue;
        runs.emplace_back(run);
    }
    return json_response(200, Value(std::move(runs)));
}

devapi::Response devapi::list_matches(Call& call)
{
    auto limit = query_number(call, "limit");
    if (!limit)
        return std::move(limit).error();
    std::uint32_t count = std::min(limit->value_or(20), max_matches);
    auto source = call.request.query_value("source");
    if (source && *source != "faceit" && *source != "valve" && *source != "unknown")
        return call.field_problem(422, "validation.failed", "source", "unknown source");
    std::optional<base::Timestamp> before;
    if (auto text = call.request.query_value("before")) {
        auto parsed = base::parse_rfc3339(*text);
        if (!parsed)
            return call.field_problem(422, "validation.failed", "before", "must be an RFC 3339 date-time");
        before = *parsed;
    }

    // Holds every match that passes the filters, not just one page, so that its size can tell
    // whether more follow. The pointers lead into the state, which must not change until the
    // answer is built.
    std::vector<const Object*> rows;
    for (const auto& match : call.state.matches) {
        const auto* match_source = text_member(match, "source");
        std::string word = match_source ? *match_source : "";
        // A missing or unfamiliar source counts as "unknown" for the filter, so `source=unknown`
        // finds those matches too. The row itself is sent as it stands.
        if (word != "faceit" && word != "valve")
            word = "unknown";
        if (source && word != *source)
            continue;
        if (before) {
            const auto* played = text_member(match, "played_at");
            // Two levels of absence: the outer is empty when the row has no `played_at` text, the
            // inner when that text does not parse. Either way the row drops out once `before` is
            // given.
            auto played_at = played ? std::optional(base::parse_rfc3339(*played)) : std::nullopt;
            if (!played_at || !*played_at || !(**played_at < *before))
                continue;
        }
        rows.push_back(&match);
    }
    Array items;
    // With 45 rows and no limit, the count is 20: rows 0 to 19 go out and `next_before` comes from
    // row 19. Nothing is sorted here, so paging by time relies on the state listing the newest
    // matches first.
    for (std::size_t i = 0; i < rows.size() && i < count; ++i)
        items.emplace_back(*rows[i]);
    Object answer;
    answer.insert_or_assign("items", std::move(items));
    // The next page starts before the last match of this one, when there is more to come; an empty page has no last
    // match to start from.
    if (count > 0 && rows.size() > count)
        answer.insert_or_assign("next_before", *text_member(*rows[count - 1], "played_at"));
    else
        answer.insert_or_assign("next_before", Value());
    return json_response(200, Value(std::move(answer)));
}

devapi::Response devapi::list_notices(Call& call)
{
    return page_answer(call, call.state.notices, 20);
}

devapi::Response devapi::mark_notices_read(Call& call)
{
    auto body = call.object_body();
    if (!body)
        return std::move(body).error();
    // A missing `ids` and an empty list differ: without the member every notice is marked, with an
    // empty list none is. A value of another kind, null included, is refused before any notice
    // changes.
    const auto* ids = body->find("ids");
    if (ids && !ids->is<Array>())
        return call.field_problem(422, "validation.failed", "ids", "must be a list of notice ids");
    // Elements that are not strings are skipped, and ids that match no notice are ignored; the
    // answer is 204 all the same.
    auto wanted = text_list(*body, "ids");
    for (auto& notice : call.state.notices) {
        auto id = canonical_uuid(*text_member(notice, "id"));
        bool named = std::any_of(
            wanted.begin(), wanted.end(), [&](const std::string& text) { return canonical_uuid(text) == id; });
        // Changes the state in place, so a later list_notices works from the updated rows. Marking
        // a notice that is already read leaves it as it was.
        if (!ids || named)
            notice.insert_or_assign("read", true);
    }
    return no_content();
}
