// Arenas: the list, copies, documents with their entity tags, votes and reports; and the zeduvas they hold.
#include "tools/devapi/entity_tag.h"
#include "tools/devapi/handler.h"
#include "tools/devapi/json_access.h"
#include "tools/devapi/list_filter.h"

namespace {

using base::json::Object;
using base::json::Value;

// The arena document format the service writes today; rows of lower formats are kept as they were.
constexpr std::int64_t current_arena_format = 2;

// A row without a text `owner` is nobody's own, so report_arena lets it be reported instead of
// answering 403.
bool is_own(const devapi::State& state, const Object& row)
{
    const auto* owner = devapi::text_member(row, "owner");
    return owner && *owner == devapi::player_id(state);
}

} // namespace

devapi::Response devapi::list_arenas(Call& call)
{
    auto filter = ListFilter::read(call);
    if (!filter)
        return std::move(filter).error();
    auto window = read_page_window(call, 20);
    if (!window)
        return std::move(window).error();
    const auto& rows = call.state.arenas;
    const auto changed = call.state.rows_changed;
    const auto& facts
        = call.state.arena_facts.facts(rows.size(), changed, [&](std::size_t i) { return arena_facts(rows[i]); });
    // `facts` and `keys` are both numbered like `rows`, and the positions taken from the order
    // below index `facts` and `rows` alike. The three must therefore be drawn from the same list
    // of rows.
    const auto& keys
        = call.state.arena_keys.facts(rows.size(), changed, [&](std::size_t i) { return sort_keys(rows[i]); });
    const auto player = player_id(call.state);
    // Only the rows of the page are copied; the rest are counted for the total.
    base::json::Array items;
    std::uint64_t total = 0;
    // `total` does two jobs: before the increment it is the zero-based place of this row among the
    // admitted ones, afterwards the count so far. If the second of three rows is filtered out, the
    // third is offered to the window as place 1, not 2. The loop runs on past the end of the page
    // because the total has to cover all matches.
    for (auto position : call.state.arena_orders.positions(filter->order(), keys, changed)) {
        const auto& arena = facts[position];
        if (!filter->admits_section(arena.section, player) || !filter->equals("map", arena.map)
            || !filter->lists("tag", arena.tags) || !filter->equals("category", arena.category)
            || !filter->equals("ranked", arena.ranked) || !filter->equals("owner", arena.section.owner)
            || !filter->in_ids(arena.id) || !filter->searches({ arena.name, arena.brief })
            || !filter->equals("format", arena.format))
            continue;
        if (window->holds(total))
            items.emplace_back(rows[position]);
        ++total;
    }
    return page_answer(*window, std::move(items), total);
}

devapi::Response devapi::copy_arena(Call& call)
{
    auto* source = find_arena(call.state, call.param("arena"));
    if (!source)
        return call.problem(404, "arena.not_found");
    // An arena kept in the old format is read only: there is nothing to copy it into.
    if (integer_member(*source, "format").value_or(current_arena_format) < current_arena_format)
        return call.problem(409, "arena.format_mismatch");
    auto body = call.object_body();
    if (!body)
        return std::move(body).error();
    std::optional<Object> team;
    // An absent or null `team_id` asks for a copy without a team. A value that is not a text, not
    // a UUID or not a known team gets the same 404, and all of this is settled before any state
    // changes.
    if (const auto* team_id = body->find("team_id"); team_id && !team_id->is_null()) {
        const auto* text = team_id->get_if<std::string>();
        auto id = text ? canonical_uuid(*text) : std::nullopt;
        team = id ? team_ref(call.state, *id) : std::nullopt;
        if (!team)
            return call.problem(404, "team.not_found");
    }

    auto id = new_uuid();
    auto player = player_id(call.state);
    const auto* name = text_member(call.state.me, "display_name");
    // The row starts as a full copy, so what belongs to the source's own life (owner, votes,
    // publication, rights) has to be reset member by member. A new member of that sort would
    // travel into the copy unless it is added below.
    Object copy = *source;
    copy.insert_or_assign("id", id);
    copy.insert_or_assign("owner", player);
    copy.insert_or_assign("owner_name", name ? *name : player);
    copy.insert_or_assign("revision", 1);
    copy.insert_or_assign("visibility", "private");
    copy.insert_or_assign("official", false);
    copy.insert_or_assign("updated_at", now_text());
    copy.erase("published_at");
    copy.insert_or_assign("changes_required", false);
    copy.insert_or_assign("votes_up", 0);
    copy.insert_or_assign("votes_down", 0);
    copy.erase("my_vote");
    copy.insert_or_assign("my_vote_changed", false);
    copy.insert_or_assign("can_vote", false);
    // The source's team must not carry over: the copy has the team that was asked for or none.
    if (team)
        copy.insert_or_assign("team", std::move(*team));
    else
        copy.erase("team");
    copy.insert_or_assign("author", player);
    copy.insert_or_assign("author_name", name ? *name : player);
    copy.insert_or_assign("may_change", true);

    // The list row and the document are separate records joined by the id. `at` throws
    // std::out_of_range for an id without a document, so the two are entered together below. The
    // document spells its members with capitals, and its revision must start at the same 1 as the
    // row's.
    Object document = call.state.arena_documents.at(*text_member(*source, "id"));
    document.insert_or_assign("Id", id);
    document.insert_or_assign("Owner", player);
    document.insert_or_assign("Revision", 1);
    const auto* rules = text_member(document, "RulesRevision");
    // The text is copied out here because `rules` points into `document`, which the next line
    // moves away.
    std::string rules_revision = rules ? *rules : "";
    call.state.arena_documents.insert_or_assign(id, std::move(document));
    // The row is appended last: `source` may point into this same list, and growing it could move
    // the rows.
    call.state.arenas.push_back(std::move(copy));

    Object answer;
    answer.insert_or_assign("id", id);
    answer.insert_or_assign("revision", 1);
    answer.insert_or_assign("rules_revision", rules_revision);
    answer.insert_or_assign("warnings", base::json::Array());
    return json_response(201, Value(std::move(answer)));
}

devapi::Response devapi::get_arena_document(Call& call)
{
    auto found = call.state.arena_documents.find(std::string(call.param("arena")));
    if (found == call.state.arena_documents.end())
        return call.problem(404, "arena.not_found");
    const auto& document = found->second;
    auto revision = integer_member(document, "Revision").value_or(0);
    // There are three outcomes: an unreadable number is an error, an absent one leaves the
    // optional empty and accepts whatever is stored, and a given one must equal the stored
    // revision. With revision 3 stored, asking for 2 gives 404.
    auto asked = query_number(call, "revision");
    if (!asked)
        return std::move(asked).error();
    if (*asked && static_cast<std::int64_t>(**asked) != revision)
        return call.problem(404, "arena.revision_not_found");

    auto tag = revision_tag(revision);
    Response response;
    // Revision 3 has the tag `"3"`; a header of `"3"`, `W/"3"` or `*` hits it and the answer is a
    // 304 without the document.
    if (const auto* if_none_match = call.request.header("if-none-match"); if_none_match
        && none_match_hits(*if_none_match, tag)) {
        response.status = 304;
    } else {
        response = json_response(200, Value(document));
    }
    // Set after the branch so that the 304 carries the same tag and rules revision as the 200.
    response.set_header("etag", tag);
    if (const auto* rules = text_member(document, "RulesRevision"))
        response.set_header("x-rules-revision", *rules);
    return response;
}

devapi::Response devapi::vote_arena(Call& call)
{
    auto* arena = find_arena(call.state, call.param("arena"));
    if (!arena)
        return call.problem(404, "arena.not_found");
    return cast_vote(call, *arena);
}

devapi::Response devapi::clear_arena_vote(Call& call)
{
    auto* arena = find_arena(call.state, call.param("arena"));
    if (!arena)
        return call.problem(404, "arena.not_found");
    return withdraw_vote(call, *arena);
}

devapi::Response devapi::report_arena(Call& call)
{
    auto* arena = find_arena(call.state, call.param("arena"));
    if (!arena)
        return call.problem(404, "arena.not_found");
    // The report itself is checked before ownership, so a faulty report on one's own arena gets
    // the refusal of check_report and not `report.own`. Nothing is kept until both checks pass.
    if (auto refused = check_report(call))
        return std::move(*refused);
    if (is_own(call.state, *arena))
        return call.problem(403, "report.own");
    keep_report(call, "arena", call.param("arena"));
    return no_content();
}

devapi::Response devapi::list_zeduvas(Call& call)
{
    auto filter = ListFilter::read(call);
    if (!filter)
        return std::move(filter).error();
    std::vector<Object> rows;
    // Unlike list_arenas, this copies each admitted row and leaves the paging to page_answer. The
    // query word and the row's member can differ: `arena` is compared with `arena_id`.
    for (const auto& zeduva : call.state.zeduvas) {
        if (!filter->admits_section(call.state, zeduva) || !filter->equals(zeduva, "map", "map")
            || !filter->equals(zeduva, "grenade", "grenade") || !filter->equals(zeduva, "technique", "technique")
            || !filter->equals(zeduva, "arena", "arena_id") || !filter->searches(zeduva, { "name", "arena_name" }))
            continue;
        rows.push_back(zeduva);
    }
    return page_answer(call, rows, 24);
}
