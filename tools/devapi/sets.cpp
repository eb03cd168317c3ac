// Sets: the list, creation and copies, the document with its entity tag and revision precondition, publishing,
// votes, reports and the player's saved sets.
#include "tools/devapi/entity_tag.h"
#include "tools/devapi/handler.h"
#include "tools/devapi/json_access.h"
#include "tools/devapi/list_filter.h"
#include "base/ascii.h"

#include <algorithm>

namespace {

using base::json::Array;
using base::json::Object;
using base::json::Value;

// Members of a set document that the service keeps itself; what a client sends in their place is ignored.
constexpr std::array<std::string_view, 5> service_members { "Id", "Revision", "Owner", "Arenas", "Mode" };

// Finds a set by comparing canonical forms, so two spellings of one UUID that share a canonical
// form meet. An id that is no UUID gives null, which callers turn into their 404. Every row must
// hold a text "id", as it is dereferenced unchecked. The pointer leads into state.sets, so it must
// not be used once sets are added or removed.
devapi::SetEntry* find_set(devapi::State& state, std::string_view id)
{
    auto wanted = devapi::canonical_uuid(id);
    if (!wanted)
        return nullptr;
    for (auto& set : state.sets) {
        if (devapi::canonical_uuid(*devapi::text_member(set.summary, "id")) == wanted)
            return &set;
    }
    return nullptr;
}


// Reads the row and not the document, so after a write refresh_summary has to run first, or the
// answer carries the old revision.
devapi::Response saved_answer(unsigned status, const Object& summary)
{
    Object answer;
    answer.insert_or_assign("id", *devapi::text_member(summary, "id"));
    answer.insert_or_assign("revision", devapi::integer_member(summary, "revision").value_or(1));
    return devapi::json_response(status, Value(std::move(answer)));
}

// The document a write stores: the client's members without the service's own, then the service's.
base::Result<Object, devapi::Response> checked_document(
    const devapi::Call& call, const Object& body, const std::string& id, std::int64_t revision)
{
    // The name is only tested here. The document keeps it as sent, blanks at the ends included,
    // and refresh_summary trims the copy in the row.
    const auto* name = devapi::text_member(body, "Name");
    if (!name || base::is_ascii_blank(*name, " \t\r\n"))
        return base::unexpected(call.field_problem(422, "validation.failed", "Name", "must not be blank"));
    if (const auto* ids = body.find("ArenaIds"); ids && !ids->is<Array>())
        return base::unexpected(call.field_problem(422, "set.invalid", "ArenaIds", "must be a list of arena ids"));
    // Unknown ids are gathered before refusing, so a single answer names all of them.
    std::vector<std::string> unknown;
    for (const auto& arena : devapi::text_list(body, "ArenaIds")) {
        if (!find_arena(call.state, arena))
            unknown.push_back(arena);
    }
    if (!unknown.empty()) {
        Object meta;
        meta.insert_or_assign("ids", devapi::text_array(unknown));
        return base::unexpected(call.problem(422, "set.unknown_arenas", { .meta = std::move(meta) }));
    }
    // Of the five service members only Id, Owner and Revision are written back; Arenas and Mode
    // are just dropped. A body of Name "A", Id "x" and Mode "m" with revision 4 is stored as Name
    // "A", the given id, the player as Owner and Revision 4.
    Object document;
    document.insert_or_assign("Id", id);
    for (const auto& [member, value] : body) {
        if (std::find(service_members.begin(), service_members.end(), member) == service_members.end())
            document.insert_or_assign(member, value);
    }
    document.insert_or_assign("Owner", devapi::player_id(call.state));
    document.insert_or_assign("Revision", revision);
    return document;
}

// Brings the row in line with its document after a write.
void refresh_summary(const devapi::State& state, devapi::SetEntry& set)
{
    // The document is the source and the row follows it, so every write to a document has to end
    // here. The document must hold a text "Name", which is dereferenced below; checked_document
    // ensures that for created and updated sets. Votes, saves, visibility and team are left as
    // they were.
    auto& summary = set.summary;
    const auto& document = set.document;
    auto arena_ids = devapi::text_list(document, "ArenaIds");
    std::vector<std::string> maps;
    for (const auto& id : arena_ids) {
        const auto* arena = find_arena(state, id);
        const auto* map = arena ? devapi::text_member(*arena, "map") : nullptr;
        // Each map is kept once, in the order of its first arena: arenas on M1, M2 and M1 give the
        // maps M1, M2. An arena that is not found adds no map, yet its id still counts in
        // arena_count.
        if (map && std::find(maps.begin(), maps.end(), *map) == maps.end())
            maps.push_back(*map);
    }
    summary.insert_or_assign("name",
                             std::string(base::trim_ascii(*devapi::text_member(document, "Name"), " \t\r\n")));
    // The document's own Map wins; otherwise the first arena's map stands in, and a set without
    // any known map gets an empty text.
    if (const auto* map = devapi::text_member(document, "Map"))
        summary.insert_or_assign("map", *map);
    else
        summary.insert_or_assign("map", maps.empty() ? std::string() : maps.front());
    summary.insert_or_assign("revision", devapi::integer_member(document, "Revision").value_or(1));
    summary.insert_or_assign("updated_at", devapi::now_text());
    summary.insert_or_assign("arena_ids", devapi::text_array(arena_ids));
    summary.insert_or_assign("maps", devapi::text_array(maps));
    // A document without a description must also clear the one an earlier revision left in the
    // row.
    if (const auto* description = devapi::text_member(document, "Description"))
        summary.insert_or_assign("description", *description);
    else
        summary.erase("description");
    summary.insert_or_assign("arena_count", static_cast<std::uint64_t>(arena_ids.size()));
}

// A new row of the player's own: private, no votes, no saves.
Object new_summary(const devapi::State& state, const std::string& id, std::optional<Object> team)
{
    // The name, map, arena and revision members set here are placeholders that refresh_summary
    // overwrites, so a new row needs its document and that call before it is stored. may_change is
    // what changeable_set reads later to let the player write to the set.
    auto player = devapi::player_id(state);
    const auto* display_name = devapi::text_member(state.me, "display_name");
    std::string name = display_name ? *display_name : player;
    Object summary;
    summary.insert_or_assign("id", id);
    summary.insert_or_assign("name", "");
    summary.insert_or_assign("map", "");
    summary.insert_or_assign("owner", player);
    summary.insert_or_assign("owner_name", name);
    summary.insert_or_assign("revision", 1);
    summary.insert_or_assign("visibility", "private");
    summary.insert_or_assign("official", false);
    summary.insert_or_assign("updated_at", devapi::now_text());
    summary.insert_or_assign("arena_ids", Array());
    summary.insert_or_assign("maps", Array());
    summary.insert_or_assign("categories", Array());
    summary.insert_or_assign("arena_count", 0);
    summary.insert_or_assign("saves", 0);
    summary.insert_or_assign("saved", false);
    summary.insert_or_assign("changes_required", false);
    summary.insert_or_assign("votes_up", 0);
    summary.insert_or_assign("votes_down", 0);
    summary.insert_or_assign("my_vote_changed", false);
    summary.insert_or_assign("can_vote", false);
    if (team)
        summary.insert_or_assign("team", std::move(*team));
    summary.insert_or_assign("author", player);
    summary.insert_or_assign("author_name", name);
    summary.insert_or_assign("may_change", true);
    return summary;
}

// The team named by a text, or the 404 problem "team.not_found".
base::Result<Object, devapi::Response> own_team(const devapi::Call& call, const Value* value)
{
    // A missing value and one that is not a text are answered like an unknown team. That makes the
    // team compulsory for copy_set, while create_set calls this only when the query names one.
    const auto* text = value ? value->get_if<std::string>() : nullptr;
    auto team = text ? devapi::team_ref(call.state, *text) : std::nullopt;
    if (!team)
        return base::unexpected(call.problem(404, "team.not_found"));
    return std::move(*team);
}

// The set of the path that the player may change, or the problem that refuses it.
base::Result<devapi::SetEntry*, devapi::Response> changeable_set(devapi::Call& call)
{
    // An unknown set is answered 404 before the right to change it is looked at, and a row without
    // may_change counts as not changeable. The pointer handed back leads into state.sets and has
    // the same limits as that of find_set.
    auto* set = find_set(call.state, call.param("set"));
    if (!set)
        return base::unexpected(call.problem(404, "set.not_found"));
    if (!devapi::bool_member(set->summary, "may_change").value_or(false))
        return base::unexpected(call.problem(403, "set.not_owner"));
    return set;
}

} // namespace

// Walks the sets in the order the filter asks for, tests each against the filter and copies only
// the matches that fall on the page. Filter and page window are both read first, so a bad query is
// refused before any row is visited.
devapi::Response devapi::list_sets(Call& call)
{
    auto filter = ListFilter::read(call);
    if (!filter)
        return std::move(filter).error();
    auto window = read_page_window(call, 20);
    if (!window)
        return std::move(window).error();
    const auto& entries = call.state.sets;
    const auto changed = call.state.rows_changed;
    // Facts, sort keys and entries share one index: item i of each belongs to row i. The positions
    // walked below rely on this when they look up both facts and entries. The same `changed` value
    // goes to all three caches so that they agree on which state of the rows they describe.
    const auto& facts = call.state.set_facts.facts(
        entries.size(), changed, [&](std::size_t i) { return set_facts(entries[i].summary); });
    const auto& keys = call.state.set_keys.facts(
        entries.size(), changed, [&](std::size_t i) { return sort_keys(entries[i].summary); });
    const auto player = player_id(call.state);
    // Set rows carry no tags, so a tag filter has nothing to compare and is passed over. Only the rows of the page
    // are copied; the rest are counted for the total.
    base::json::Array items;
    std::uint64_t total = 0;
    for (auto position : call.state.set_orders.positions(filter->order(), keys, changed)) {
        const auto& set = facts[position];
        // A map filter is met by the set's own map or by the map of one of its arenas; each other
        // test has to pass by itself.
        if (!filter->admits_section(set.section, player)
            || (!filter->equals("map", set.map) && !filter->lists("map", set.maps))
            || !filter->lists("category", set.categories) || !filter->equals("owner", set.section.owner)
            || !filter->in_ids(set.id) || !filter->lists("arena", set.arena_ids)
            || !filter->searches({ set.name, set.description }))
            continue;
        // The window is asked about the rank among matches, not the position in the list. If
        // positions 4, 1 and 7 are walked and 1 is filtered out, 4 is asked as 0 and 7 as 1, and
        // the total ends at 2. Counting after the test keeps ranks starting at 0, and the walk
        // goes on past the page to complete the total.
        if (window->holds(total))
            items.emplace_back(entries[position].summary);
        ++total;
    }
    return page_answer(*window, std::move(items), total);
}

// Team, body and document are checked in that order, and nothing is stored until all have passed.
// An unknown team therefore answers 404 even when the body is bad too.
devapi::Response devapi::create_set(Call& call)
{
    std::optional<Object> team;
    if (auto team_id = call.request.query_value("team")) {
        // own_team takes a JSON value because copy_set passes it a body member, so the query text
        // is wrapped to fit.
        Value id(*team_id);
        auto found = own_team(call, &id);
        if (!found)
            return std::move(found).error();
        team = std::move(*found);
    }
    auto body = call.object_body();
    if (!body)
        return std::move(body).error();
    auto id = new_uuid();
    auto document = checked_document(call, *body, id, 1);
    if (!document)
        return std::move(document).error();
    SetEntry set { new_summary(call.state, id, std::move(team)), std::move(*document) };
    refresh_summary(call.state, set);
    call.state.sets.push_back(std::move(set));
    // `set` has been moved from, so the answer is read from the stored row.
    return saved_answer(201, call.state.sets.back().summary);
}

// Makes a new set of the player's in one of their teams from the source's document. Only the
// document and the categories come over; votes, saves and visibility start afresh from
// new_summary, and the revision restarts at 1, so a source at revision 7 gives a copy at 1. The
// source need not be one the player may change.
devapi::Response devapi::copy_set(Call& call)
{
    auto* source = find_set(call.state, call.param("set"));
    if (!source)
        return call.problem(404, "set.not_found");
    auto body = call.object_body();
    if (!body)
        return std::move(body).error();
    auto team = own_team(call, body->find("team_id"));
    if (!team)
        return std::move(team).error();
    auto id = new_uuid();
    SetEntry copy { new_summary(call.state, id, std::move(*team)), source->document };
    copy.document.insert_or_assign("Id", id);
    copy.document.insert_or_assign("Owner", player_id(call.state));
    copy.document.insert_or_assign("Revision", 1);
    if (const auto* categories = array_member(source->summary, "categories"))
        copy.summary.insert_or_assign("categories", *categories);
    refresh_summary(call.state, copy);
    // `source` points into this same container, and adding a row can relocate the others, so its
    // last use has to come before this line.
    call.state.sets.push_back(std::move(copy));
    return saved_answer(201, call.state.sets.back().summary);
}

devapi::Response devapi::delete_set(Call& call)
{
    auto set = changeable_set(call);
    if (!set)
        return std::move(set).error();
    auto* target = *set;
    // Comparing addresses removes exactly the row that was found. Each entry is tested in its own
    // place before it is shifted down, so the comparison holds while later rows move up to fill
    // the gap. `target` must not be used afterwards.
    std::erase_if(call.state.sets, [&](const SetEntry& entry) { return &entry == target; });
    return no_content();
}

// Makes a set public once nothing stands against it. The refusals come in a fixed order, team
// library, requested changes, then arenas, so a set with several obstacles reports only the first.
// Publishing a set again succeeds and renews published_at.
devapi::Response devapi::publish_set(Call& call)
{
    auto set = changeable_set(call);
    if (!set)
        return std::move(set).error();
    auto& summary = (*set)->summary;
    if (object_member(summary, "team"))
        return call.problem(409, "set.in_team_library");
    // update_set clears this mark, so a set refused here can be published after its next accepted
    // write.
    if (bool_member(summary, "changes_required").value_or(false))
        return call.problem(409, "set.changes_required");
    std::vector<std::string> unpublished;
    for (const auto& id : text_list(summary, "arena_ids")) {
        const auto* arena = find_arena(call.state, id);
        const auto* visibility = arena ? text_member(*arena, "visibility") : nullptr;
        // An arena that is no longer found, or that has no visibility, counts as unpublished. A
        // set without arenas has nothing to fail here and passes.
        if (!visibility || *visibility != "published")
            unpublished.push_back(id);
    }
    if (!unpublished.empty()) {
        Object meta;
        meta.insert_or_assign("ids", text_array(unpublished));
        return call.problem(409, "set.unknown_arenas", { .meta = std::move(meta) });
    }
    summary.insert_or_assign("visibility", "published");
    summary.insert_or_assign("published_at", now_text());
    return json_response(200, Value(summary));
}

// Does not ask whether the set was published: on a private one it changes nothing and still
// answers 200 with the row.
devapi::Response devapi::unpublish_set(Call& call)
{
    auto set = changeable_set(call);
    if (!set)
        return std::move(set).error();
    auto& summary = (*set)->summary;
    summary.insert_or_assign("visibility", "private");
    summary.erase("published_at");
    return json_response(200, Value(summary));
}

devapi::Response devapi::get_set(Call& call)
{
    auto* set = find_set(call.state, call.param("set"));
    if (!set)
        return call.problem(404, "set.not_found");
    // The tag comes from the document's revision alone, so each write that raises the revision
    // changes it. update_set builds its tag the same way, with the same fallback of 1, and the two
    // must stay alike for a tag read here to match there.
    auto tag = revision_tag(integer_member(set->document, "Revision").value_or(1));
    Response response;
    if (const auto* if_none_match = call.request.header("if-none-match");
        if_none_match && none_match_hits(*if_none_match, tag))
        response.status = 304;
    else
        response = json_response(200, Value(set->document));
    // Set after the branch because a 304 carries the tag as well, though it has no document.
    response.set_header("etag", tag);
    return response;
}

// Replaces the document as a whole: a client member left out of the body is gone afterwards. The
// steps that can refuse all come before the first assignment, so a refused update leaves document
// and row untouched.
devapi::Response devapi::update_set(Call& call)
{
    auto set = changeable_set(call);
    if (!set)
        return std::move(set).error();
    auto& entry = **set;
    auto revision = integer_member(entry.document, "Revision").value_or(1);
    // Without an If-Match header the write goes ahead whatever the revision. With one, a client
    // that read revision 3 is refused once the stored revision is 4, which keeps it from
    // overwriting a change it has not seen.
    if (const auto* if_match = call.request.header("if-match"); if_match
        && !if_match_hits(*if_match, revision_tag(revision)))
        return call.problem(412, "arena.revision_moved_on",
            { .detail = "the set was changed since it was read; current revision " + std::to_string(revision) });
    auto body = call.object_body();
    if (!body)
        return std::move(body).error();
    // The id is taken from the row, not from the path, so the document keeps the stored spelling.
    // The revision goes up by one per accepted write, from 3 to 4.
    auto document = checked_document(call, *body, *text_member(entry.summary, "id"), revision + 1);
    if (!document)
        return std::move(document).error();
    entry.document = std::move(*document);
    refresh_summary(call.state, entry);
    // A new revision answers what staff asked for.
    entry.summary.insert_or_assign("changes_required", false);
    return saved_answer(200, entry.summary);
}

devapi::Response devapi::vote_set(Call& call)
{
    auto* set = find_set(call.state, call.param("set"));
    if (!set)
        return call.problem(404, "set.not_found");
    // Only the row is handed on, since the vote counts are kept there and not in the document.
    return cast_vote(call, set->summary);
}

devapi::Response devapi::clear_set_vote(Call& call)
{
    auto* set = find_set(call.state, call.param("set"));
    if (!set)
        return call.problem(404, "set.not_found");
    return withdraw_vote(call, set->summary);
}

// The checks run from the set to the report's content to its owner, so a malformed report on the
// player's own set gets the refusal of check_report and not "report.own".
devapi::Response devapi::report_set(Call& call)
{
    auto* set = find_set(call.state, call.param("set"));
    if (!set)
        return call.problem(404, "set.not_found");
    if (auto refused = check_report(call))
        return std::move(*refused);
    const auto* owner = text_member(set->summary, "owner");
    if (owner && *owner == player_id(call.state))
        return call.problem(403, "report.own");
    keep_report(call, "set", call.param("set"));
    return no_content();
}

devapi::Response devapi::save_set(Call& call)
{
    auto* set = find_set(call.state, call.param("set"));
    if (!set)
        return call.problem(404, "set.not_found");
    // The player's own sets are listed as theirs already; the service refuses to save them.
    if (const auto* owner = text_member(set->summary, "owner"); owner && *owner == player_id(call.state))
        return call.problem(409, "set.own");
    // The count moves only together with the flag, so saving twice counts once: 4 saves become 5
    // and stay 5. The document's revision is not touched, and the entity tag stays valid.
    if (!bool_member(set->summary, "saved").value_or(false)) {
        set->summary.insert_or_assign("saved", true);
        set->summary.insert_or_assign("saves", integer_member(set->summary, "saves").value_or(0) + 1);
    }
    return no_content();
}

devapi::Response devapi::unsave_set(Call& call)
{
    auto* set = find_set(call.state, call.param("set"));
    if (!set)
        return call.problem(404, "set.not_found");
    // A set that is not saved is left alone and still answered as done, so repeating the call is
    // harmless. The count stops at 0 even if the row held none.
    if (bool_member(set->summary, "saved").value_or(false)) {
        set->summary.insert_or_assign("saved", false);
        set->summary.insert_or_assign(
            "saves", std::max<std::int64_t>(integer_member(set->summary, "saves").value_or(0) - 1, 0));
    }
    return no_content();
}

// Works on the state without a Call, so no player's right to change the set is checked. An id that
// is no UUID or belongs to no set gives false and changes nothing.
bool devapi::ask_for_set_changes(State& state, std::string_view id)
{
    auto* set = find_set(state, id);
    if (!set)
        return false;
    take_down_for_changes(set->summary);
    return true;
}
