// The editor's arena writes: create in the player's own or a team's library, save under the revision check,
// delete, publish and unpublish. A document is taken only when the arena format's strict reader takes it, so
// what the stand-in holds is what a player's launcher can read.
#include "tools/devapi/entity_tag.h"
#include "tools/devapi/handler.h"
#include "tools/devapi/json_access.h"
#include "tools/devapi/list_filter.h"

#include "arena-format/document.h"
#include "base/json/writer.h"

namespace {

using base::json::Array;
using base::json::Object;
using base::json::Value;

// The document checked and made the service's: its service members set. The problem "arena.invalid" lists the
// reader's reasons.
base::Result<Object, devapi::Response> checked_arena(const devapi::Call& call, Object body, std::string_view id,
                                                     std::int64_t revision, std::string& rules_revision)
{
    // The reader works on text, so the body is written out again first. If that fails, the
    // writer's error becomes the only message and the caller sees the same "arena.invalid"
    // problem.
    auto text = base::json::to_text(Value(body));
    auto checked = text ? arena::read_document(*text)
                        : base::Result<arena::CheckedArena, std::vector<std::string>>(
                              base::unexpected(std::vector<std::string>{text.error().to_string()}));
    if (!checked) {
        Object meta;
        meta.insert_or_assign("messages", devapi::text_array(checked.error()));
        return base::unexpected(call.problem(422, "arena.invalid", { .meta = std::move(meta) }));
    }
    // Two revisions meet here: checked->revision is that of the rules, while the revision
    // parameter counts the saves of this arena. The output argument is set only on success.
    rules_revision = checked->revision;
    // These four are set after the reading and replace whatever the client sent under the same
    // names, so a body can't choose its own owner or revision.
    body.insert_or_assign("Id", std::string(id));
    body.insert_or_assign("Revision", revision);
    body.insert_or_assign("Owner", devapi::player_id(call.state));
    body.insert_or_assign("RulesRevision", rules_revision);
    return body;
}

// The shared answer of create and save. The rules revision is passed separately because both
// callers have moved the document into the state by then.
Value saved_answer(std::string_view id, std::int64_t revision, const std::string& rules_revision)
{
    Object answer;
    answer.insert_or_assign("id", std::string(id));
    answer.insert_or_assign("revision", revision);
    answer.insert_or_assign("rules_revision", rules_revision);
    answer.insert_or_assign("warnings", Array());
    return Value(std::move(answer));
}

// The list row's members that follow the document.
void follow_document(Object& row, const Object& document, std::int64_t revision)
{
    if (const auto* name = devapi::text_member(document, "Name"))
        row.insert_or_assign("name", *name);
    if (const auto* map = devapi::text_member(document, "Map"))
        row.insert_or_assign("map", *map);
    row.insert_or_assign("tags", devapi::text_array(devapi::text_list(document, "Tags")));
    row.insert_or_assign("revision", revision);
    row.insert_or_assign("rules_revision", *devapi::text_member(document, "RulesRevision"));
    row.insert_or_assign("updated_at", devapi::now_text());
    const auto* zeduvas = devapi::array_member(document, "Zeduvas");
    row.insert_or_assign("zeduva_count", static_cast<std::int64_t>(zeduvas ? zeduvas->size() : 0));
}

// The arena the player may change, or the refusal: 404 for none, 403 "arena.not_owner" for another's.
base::Result<Object*, devapi::Response> changeable_arena(devapi::Call& call)
{
    // The result points at the stored row, so callers change the state through it. Both the row
    // and its document must exist: a row alone is answered with 404, and save_arena relies on this
    // when it calls at(). A missing may_change counts as false.
    auto* row = devapi::find_arena(call.state, call.param("arena"));
    if (!row || !call.state.arena_documents.contains(std::string(call.param("arena"))))
        return base::unexpected(call.problem(404, "arena.not_found"));
    if (!devapi::bool_member(*row, "may_change").value_or(false))
        return base::unexpected(call.problem(403, "arena.not_owner"));
    return row;
}

devapi::Response visibility(devapi::Call& call, bool publish)
{
    auto row = changeable_arena(call);
    if (!row)
        return std::move(row).error();
    Object& arena = **row;
    // Both refusals apply to publishing only; an arena the player may change can always be made
    // private. Publishing again renews published_at.
    if (publish && devapi::object_member(arena, "team"))
        return call.problem(409, "arena.in_team_library");
    if (publish && devapi::bool_member(arena, "changes_required").value_or(false))
        return call.problem(409, "arena.changes_required");
    arena.insert_or_assign("visibility", publish ? "published" : "private");
    if (publish)
        arena.insert_or_assign("published_at", devapi::now_text());
    else
        arena.erase("published_at");
    return devapi::json_response(200, Value(arena));
}

} // namespace

devapi::Response devapi::create_arena(Call& call)
{
    auto body = call.object_body();
    if (!body)
        return std::move(body).error();
    std::optional<Object> team;
    // Without the query member the arena goes to the player's own library. A malformed team id and
    // an unknown team are both answered with 404.
    if (auto team_id = call.request.query_value("team")) {
        auto id = canonical_uuid(*team_id);
        team = id ? team_ref(call.state, *id) : std::nullopt;
        if (!team)
            return call.problem(404, "team.not_found");
    }
    // The editor names its arenas itself; an id already taken is refused rather than overwritten.
    const auto* given = text_member(*body, "Id");
    // A missing, empty or non-text Id gets a new one. The id is copied here because `given` points
    // into the body, which is moved away below.
    const std::string id = given && !given->empty() ? *given : new_uuid();
    if (find_arena(call.state, id) || call.state.arena_documents.contains(id))
        return call.problem(409, "arena.exists");
    std::string rules_revision;
    auto document = checked_arena(call, std::move(*body), id, 1, rules_revision);
    if (!document)
        return std::move(document).error();

    const std::string player = player_id(call.state);
    const auto* name = text_member(call.state.me, "display_name");
    Object row;
    row.insert_or_assign("id", id);
    row.insert_or_assign("format", 2);
    row.insert_or_assign("owner", player);
    // A player without a display name is shown by id.
    row.insert_or_assign("owner_name", name ? *name : player);
    row.insert_or_assign("visibility", "private");
    row.insert_or_assign("official", false);
    row.insert_or_assign("rated", false);
    row.insert_or_assign("changes_required", false);
    row.insert_or_assign("votes_up", 0);
    row.insert_or_assign("votes_down", 0);
    row.insert_or_assign("my_vote_changed", false);
    row.insert_or_assign("can_vote", false);
    row.insert_or_assign("author", player);
    row.insert_or_assign("author_name", name ? *name : player);
    row.insert_or_assign("may_change", true);
    // The member exists only on team arenas, and its presence is what makes visibility() refuse to
    // publish.
    if (team)
        row.insert_or_assign("team", std::move(*team));
    // The row has to take its values before the next line moves the document into the state.
    follow_document(row, *document, 1);
    call.state.arena_documents.insert_or_assign(id, std::move(*document));
    call.state.arenas.push_back(std::move(row));
    return json_response(201, saved_answer(id, 1, rules_revision));
}

devapi::Response devapi::save_arena(Call& call)
{
    auto row = changeable_arena(call);
    if (!row)
        return std::move(row).error();
    const std::string id(call.param("arena"));
    const Object& stored = call.state.arena_documents.at(id);
    // The revision is copied out of the stored document, which is replaced at the end. With 3
    // stored, If-Match must hit the tag of 3, and a successful save writes 4 to the document, the
    // row and the answer.
    const std::int64_t revision = integer_member(stored, "Revision").value_or(1);
    const auto* if_match = call.request.header("if-match");
    if (!if_match)
        return call.problem(428, "arena.if_match_required");
    // A stale tag is refused before the body is read, and "current" tells the editor which
    // revision is stored now.
    if (!if_match_hits(*if_match, revision_tag(revision))) {
        Object meta;
        meta.insert_or_assign("current", revision);
        return call.problem(412, "arena.revision_moved_on", { .meta = std::move(meta) });
    }
    auto body = call.object_body();
    if (!body)
        return std::move(body).error();
    std::string rules_revision;
    // Nothing has been changed up to this point, so a refused document leaves the stored one, its
    // revision and the row as they were.
    auto document = checked_arena(call, std::move(*body), id, revision + 1, rules_revision);
    if (!document)
        return std::move(document).error();
    // A new revision answers what staff asked for.
    (*row)->insert_or_assign("changes_required", false);
    follow_document(**row, *document, revision + 1);
    call.state.arena_documents.insert_or_assign(id, std::move(*document));
    return json_response(200, saved_answer(id, revision + 1, rules_revision));
}

devapi::Response devapi::delete_arena(Call& call)
{
    auto row = changeable_arena(call);
    if (!row)
        return std::move(row).error();
    const std::string id(call.param("arena"));
    // Row and document go together: create_arena treats an id as taken while either is left. The
    // row pointer must not be used after the erasure below.
    call.state.arena_documents.erase(id);
    std::erase_if(call.state.arenas, [&](const Object& arena) {
        const auto* arena_id = text_member(arena, "id");
        return arena_id && *arena_id == id;
    });
    return no_content();
}

devapi::Response devapi::publish_arena(Call& call)
{
    return visibility(call, true);
}

devapi::Response devapi::unpublish_arena(Call& call)
{
    return visibility(call, false);
}

// Works on the state directly, without a call, so may_change is not consulted. False means there
// is no row with this id.
bool devapi::ask_for_arena_changes(State& state, std::string_view id)
{
    auto* row = find_arena(state, id);
    if (!row)
        return false;
    take_down_for_changes(*row);
    return true;
}

// Moves the revision on as if the arena had been saved elsewhere, leaving the content alone. From
// 2 it goes to 3, after which a save carrying the tag of 2 gets 412.
bool devapi::revise_arena(State& state, std::string_view id)
{
    auto found = state.arena_documents.find(std::string(id));
    auto* row = find_arena(state, id);
    if (found == state.arena_documents.end() || !row)
        return false;
    const std::int64_t revision = integer_member(found->second, "Revision").value_or(1) + 1;
    // The document holds the number save_arena compares and the row the one the list shows, so
    // both must change together.
    found->second.insert_or_assign("Revision", revision);
    row->insert_or_assign("revision", revision);
    return true;
}
