/*
 * Builds the backend's arena rows from service summaries or from the open document, and copies
 * them into the App's plain list. Both sources end in web.rows, which the functions taking the App
 * share: one appends the open arena's missing row, one carries a row's team and rights back to the
 * open arena, one rebuilds the plain list. A change to web.rows shows in the plain list after
 * sync_arena_list has run.
 */
#include "tolvo-editor/backend/rows.h"

#include "tolvo-editor/app/app.h"

#include "cs2-render/sim/json/access.h"

#include <algorithm>

namespace editor::backend {

namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Changes A to Z alone, so the bytes of other UTF-8 letters pass through untouched.
std::string lower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Trims the view first and copies once: " Aim " gives "aim", and text of nothing but spaces gives
// an empty string, which the callers drop.
std::string normalized(std::string_view text)
{
    while (!text.empty() && is_space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && is_space(text.back()))
        text.remove_suffix(1);
    return lower(std::string(text));
}

// The pointer leads into the vector itself, so it must not be used after rows are added or
// removed.
const ArenaRow* row_of(const std::vector<ArenaRow>& rows, const std::string& id)
{
    auto found = std::find_if(rows.begin(), rows.end(), [&](const ArenaRow& row) { return row.id == id; });
    return found == rows.end() ? nullptr : &*found;
}

} // namespace

std::vector<std::string> normalized_strings(const base::json::Value& arena, std::string_view member)
{
    std::vector<std::string> out;
    const auto* object = arena.get_if<base::json::Object>();
    const base::json::Value* value = object ? object->find(member) : nullptr;
    const auto* list = value ? value->get_if<base::json::Array>() : nullptr;
    // Reached with null when the value is no object, lacks the member or holds something other
    // than an array there; each gives an empty list.
    if (!list)
        return out;
    for (const base::json::Value& element : *list)
        if (const auto* text = element.get_if<std::string>())
            if (std::string tag = normalized(*text); !tag.empty())
                out.push_back(std::move(tag));
    return out;
}

std::string kind_tag(const base::json::Value& arena)
{
    const auto* object = arena.get_if<base::json::Object>();
    const base::json::Value* tags = object ? object->find("Tags") : nullptr;
    const auto* list = tags ? tags->get_if<base::json::Array>() : nullptr;
    if (list && !list->empty())
        if (const auto* first = list->front().get_if<std::string>())
            return lower(*first);
    return "arena";
}

ArenaRow row_from_summary(const contract::ArenaSummary& summary)
{
    ArenaRow row;
    row.id = summary.id;
    row.name = summary.name;
    row.map = summary.map;
    // Any format but 2 counts as old: its tags and category are left out of the row and its kind
    // is "old".
    row.old_format = summary.format != 2;
    if (!row.old_format) {
        for (const std::string& tag : summary.tags)
            if (std::string t = normalized(tag); !t.empty())
                row.tags.push_back(std::move(t));
        row.category = summary.category;
        // The category wins, then the first tag left after trimming, then "arena": without a
        // category, the tags " " and "Duel" give "duel".
        row.kind = row.category ? *row.category : !row.tags.empty() ? row.tags.front() : std::string("arena");
    } else {
        row.kind = "old";
    }
    row.owner = summary.owner;
    row.owner_name = summary.owner_name;
    row.author = summary.author;
    row.author_name = summary.author_name;
    if (summary.team) {
        row.team = summary.team->id;
        row.team_name = summary.team->name;
    }
    // A negative revision becomes 0, since the bare cast would turn -1 into the largest 64-bit
    // number.
    row.revision = summary.revision < 0 ? 0 : static_cast<std::uint64_t>(summary.revision);
    row.votes_up = summary.votes_up;
    row.votes_down = summary.votes_down;
    row.published = summary.visibility == contract::Visibility::published;
    row.official = summary.official;
    row.changes_required = summary.changes_required;
    row.may_change = summary.may_change;
    return row;
}

std::vector<ArenaRow> rows_from_summaries(const std::vector<contract::ArenaSummary>& summaries)
{
    std::vector<ArenaRow> rows;
    rows.reserve(summaries.size());
    for (const auto& summary : summaries)
        rows.push_back(row_from_summary(summary));
    return rows;
}

void ensure_open_arena_row(app::App& app)
{
    State& web = app.backend;
    // Once the row is added the next call finds it by id and stops here, so repeated calls add no
    // duplicate.
    if (!web.origin || !web.origin->is_new || row_of(web.rows, web.origin->id)) {
        sync_arena_list(app);
        return;
    }
    const base::json::Value& arena = app.document.arena;
    ArenaRow row;
    row.id = web.origin->id;
    row.name = std::string(render::json::str_field(arena, "Name"));
    row.map = std::string(render::json::str_field(arena, "Map"));
    row.kind = kind_tag(arena);
    row.tags = normalized_strings(arena, "Tags");
    const std::optional<std::string> me =
        web.account ? std::optional<std::string>(web.account->id.to_string()) : std::nullopt;
    const std::optional<std::string> my_name =
        web.account ? std::optional<std::string>(web.account->display_name) : std::nullopt;
    // In a team's arena the signed-in user is the author and the owner stays unset; otherwise the
    // user is the owner. Without an account these fields stay empty, as does the team's name when
    // web.teams lacks its id.
    if (web.origin->team) {
        row.team = web.origin->team;
        for (const auto& team : web.teams)
            if (team.id == *web.origin->team)
                row.team_name = team.name;
        row.author = me;
        row.author_name = my_name;
    } else {
        row.owner = me;
        row.owner_name = my_name;
    }
    row.local = true;
    row.may_change = true;
    web.rows.push_back(std::move(row));
    sync_arena_list(app);
}

void sync_open_arena_team(app::App& app)
{
    State& web = app.backend;
    // A new arena is passed over, as its row is made from the origin and has nothing newer to give
    // back.
    if (!web.origin || web.origin->is_new)
        return;
    const ArenaRow* row = row_of(web.rows, web.origin->id);
    if (!row)
        return;
    web.origin->team = row->team;
    web.origin->may_change = row->may_change;
    // autosave returns early while this flag is set, so losing the right to change the arena also
    // stops its timed saves.
    if (!row->may_change)
        web.not_owner = true;
}

void sync_arena_list(app::App& app)
{
    // Rebuilt from nothing, so dropped rows vanish and the order is that of web.rows. The entry's
    // last flag is may_change turned round.
    app.arena_list.clear();
    for (const ArenaRow& row : app.backend.rows)
        app.arena_list.push_back(app::ArenaListEntry{row.id, row.name, row.map, row.local, !row.may_change});
}

} // namespace editor::backend
