/*
 * Builds the rows of the arena list and the texts shown with them. Rows come from the service's
 * summaries or, for a new arena that has none yet, from the open document; they are kept in the
 * state, and sync_arena_list copies them into the editor's own list. After a change to the open
 * arena its row is refreshed from the document, and the row's team and rights are carried back to
 * the open arena's origin. The labels, counts and notice texts are worked out from their arguments
 * alone.
 */
#include "tolvo-editor/services/backend/rows.h"
#include "tolvo-editor/services/backend/service_access.h"


#include "arena-format/json/access.h"
#include "base/ascii.h"
#include "base/white_space.h"

#include <fmt/format.h>

#include <algorithm>

namespace editor::backend {

namespace {

// Makes "  Duel Night " into "duel night": the ends are trimmed, the inner space stays, and only
// ASCII letters are lowered.
std::string normalized(std::string_view text)
{
    return base::ascii_lower(base::trim_white_space(text));
}

// The pointer leads into `rows` and holds only until that vector changes. It is null when no row
// has the id.
const ArenaRow* row_of(const std::vector<ArenaRow>& rows, const std::string& id)
{
    auto found = std::find_if(rows.begin(), rows.end(), [&](const ArenaRow& row) { return row.id == id; });
    return found == rows.end() ? nullptr : &*found;
}

} // namespace

// A missing member, or one that is not a list, gives an empty result. Elements that are not text
// or are blank are passed over; order and duplicates are kept.
std::vector<std::string> normalized_strings(const base::json::Value& arena, std::string_view member)
{
    std::vector<std::string> out;
    const auto* object = arena.get_if<base::json::Object>();
    const base::json::Value* value = object ? object->find(member) : nullptr;
    const auto* list = value ? value->get_if<base::json::Array>() : nullptr;
    if (!list)
        return out;
    for (const base::json::Value& element : *list)
        if (const auto* text = element.get_if<std::string>())
            if (std::string tag = normalized(*text); !tag.empty())
                out.push_back(std::move(tag));
    return out;
}

// Only the first tag is looked at: when it is not text, the later ones are not tried and the
// answer is "arena".
std::string kind_tag(const base::json::Value& arena)
{
    const auto* object = arena.get_if<base::json::Object>();
    const base::json::Value* tags = object ? object->find("Tags") : nullptr;
    const auto* list = tags ? tags->get_if<base::json::Array>() : nullptr;
    if (list && !list->empty())
        if (const auto* first = list->front().get_if<std::string>())
            return base::ascii_lower(*first);
    return "arena";
}

// Without filters there are no category keys to compare with, so nothing is returned. Tags go
// before the ranking, and among them the first that is a key wins: with the key "duel", the tags
// "night" and "Duel" give "duel".
std::optional<std::string> category_of(const base::json::Value& arena, const std::optional<CachedFilters>& filters)
{
    if (!filters)
        return std::nullopt;
    const auto& categories = filters->filters.categories;
    auto is_category = [&](std::string_view text) {
        return std::any_of(categories.begin(), categories.end(),
                           [&](const contract::DictionaryLabel& label) { return label.key == text; });
    };
    for (const std::string& tag : normalized_strings(arena, "Tags"))
        if (is_category(tag))
            return tag;
    const auto* object = arena.get_if<base::json::Object>();
    const base::json::Value* ranking = object ? object->find("Ranking") : nullptr;
    const auto* ranking_object = ranking ? ranking->get_if<base::json::Object>() : nullptr;
    const base::json::Value* ranked = ranking_object ? ranking_object->find("Ranked") : nullptr;
    // Unlike the tags, this text is neither trimmed nor lowered, so it has to equal a key exactly.
    if (const auto* text = ranked ? ranked->get_if<std::string>() : nullptr; text && is_category(*text))
        return *text;
    return std::nullopt;
}

// A summary of any format but 2 gives a row of the kind "old", without tags or category; the other
// fields are filled all the same.
ArenaRow row_from_summary(const contract::ArenaSummary& summary)
{
    ArenaRow row;
    row.id = summary.id;
    row.name = summary.name;
    row.map = summary.map;
    row.old_format = summary.format != 2;
    if (!row.old_format) {
        for (const std::string& tag : summary.tags.rows)
            if (std::string t = normalized(tag); !t.empty())
                row.tags.push_back(std::move(t));
        row.category = summary.category;
        // Needs the category and tags set above: the category comes first, then the first tag,
        // then "arena".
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
    // A negative revision becomes 0, since the cast alone would turn -1 into 18446744073709551615.
    row.revision = summary.revision < 0 ? 0 : static_cast<std::uint64_t>(summary.revision);
    row.votes_up = summary.votes_up;
    row.votes_down = summary.votes_down;
    row.zeduva_count = summary.zeduva_count;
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

// Gives a new open arena a row made from its document. A row that is already there is not made
// again, so repeated calls add no duplicates, but the arena list is synced on every path.
void ensure_open_arena_row(Service& service, const base::json::Value& arena, ArenaLists& lists)
{
    State& web = state_of(service);
    if (!web.origin || !web.origin->is_new || row_of(web.rows, web.origin->id)) {
        sync_arena_list(web, lists);
        return;
    }
    ArenaRow row;
    row.id = web.origin->id;
    row.name = std::string(::arena::json::str_field(arena, "Name"));
    row.map = std::string(::arena::json::str_field(arena, "Map"));
    row.category = category_of(arena, web.filters);
    row.kind = row.category ? *row.category : kind_tag(arena);
    row.tags = normalized_strings(arena, "Tags");
    const std::optional<std::string> me =
        web.account ? std::optional<std::string>(web.account->id.to_string()) : std::nullopt;
    const std::optional<std::string> my_name =
        web.account ? std::optional<std::string>(web.account->display_name) : std::nullopt;
    // In a team's library the account is the row's author, in its own library the row's owner.
    // where_label and votes_label tell the player's own arenas by the owner.
    if (web.origin->team) {
        row.team = web.origin->team;
        // A team that is not loaded leaves the name empty, and where_label then says just "team".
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
    sync_arena_list(web, lists);
}

// Gives false when no row has the id. The map, the owner and the votes stay as they were, and the
// row stops being a draft. The arena list is not synced here, so a new name shows there only after
// sync_arena_list.
bool refresh_row_from(Service& service, const std::string& id, const base::json::Value& arena,
                      std::optional<std::uint64_t> revision)
{
    State& web = state_of(service);
    const auto row = std::find_if(web.rows.begin(), web.rows.end(), [&](const ArenaRow& r) { return r.id == id; });
    if (row == web.rows.end())
        return false;
    row->name = std::string(::arena::json::str_field(arena, "Name"));
    const std::optional<std::string> category = category_of(arena, web.filters);
    row->kind = category ? *category : kind_tag(arena);
    row->tags = normalized_strings(arena, "Tags");
    // Without filters category_of finds nothing whatever the tags are, so the row keeps the
    // category it had.
    if (web.filters)
        row->category = category;
    row->local = false;
    // The demand for changes is dropped only when the revision differs: a refresh at the same
    // revision leaves it standing.
    if (revision) {
        if (*revision != row->revision)
            row->changes_required = false;
        row->revision = *revision;
    }
    return true;
}

// Carries the row's team and rights over to the open arena's origin, so it is of use after the
// rows were replaced. A new arena, or one without a row, is left alone.
void sync_open_arena_team(Service& service)
{
    State& web = state_of(service);
    if (!web.origin || web.origin->is_new)
        return;
    const ArenaRow* row = row_of(web.rows, web.origin->id);
    if (!row)
        return;
    // The sets that use the arena depend on its library: a move to another one drops the list.
    if (web.origin->team != row->team)
        web.sets_request.reset();
    // Set after the comparison above, which needs the old team.
    web.origin->team = row->team;
    web.origin->may_change = row->may_change;
    // From here on save_if_changed starts no save of this arena.
    if (!row->may_change)
        web.not_owner = true;
}

// The list is rebuilt whole from the rows, so entries of rows that are gone disappear too. Its
// last field is the reverse of may_change.
void sync_arena_list(const State& web, ArenaLists& lists)
{
    lists.arena_list.clear();
    for (const ArenaRow& row : web.rows)
        lists.arena_list.push_back(ArenaListEntry{row.id, row.name, row.map, row.local, !row.may_change});
}

// The first case that fits decides: a draft, a team's arena, someone else's, then the player's
// own. Results look like "draft", "team Red · r7", "official · r2" and "private · r3". Without a
// known account no arena counts as the player's own.
std::string where_label(const ArenaRow& row, const std::optional<std::string>& me)
{
    const std::string revision = "r" + std::to_string(row.revision);
    if (row.local)
        return "draft";
    if (row.team) {
        std::string base = "team";
        if (row.team_name) {
            std::string_view trimmed = base::trim_white_space(*row.team_name);
            if (!trimmed.empty())
                base = "team " + std::string(trimmed);
        }
        if (row.author_name && !row.author_name->empty())
            return base + " · " + *row.author_name + " · " + revision;
        return base + " · " + revision;
    }
    const bool mine = me && row.owner && *row.owner == *me;
    if (!mine) {
        // An official arena is labelled so even when its owner's name is known.
        std::string base = row.official ? "official"
                           : row.owner_name && !row.owner_name->empty() ? "community · " + *row.owner_name
                                                                        : "community";
        return base + " · " + revision;
    }
    return std::string(row.published ? "published" : "private") + " · " + revision;
}

// Votes are shown only on the player's own published arenas of the current format, and only once
// there is a vote. Below five votes just the number is given, without a share.
std::optional<std::string> votes_label(const ArenaRow& row, const std::optional<std::string>& me)
{
    const bool mine = me && row.owner && *row.owner == *me;
    if (!mine || row.local || row.old_format || !row.published)
        return std::nullopt;
    const std::uint64_t total = std::uint64_t(row.votes_up) + row.votes_down;
    if (total == 0)
        return std::nullopt;
    if (total == 1)
        return "1 vote";
    if (total < 5)
        return std::to_string(total) + " votes";
    // Adding half the total rounds to the nearest whole percent: 7 up of 8 is (700 + 4) / 8 = 88,
    // shown as "88% · 8 votes".
    const std::uint64_t share = (std::uint64_t(row.votes_up) * 100 + total / 2) / total;
    return std::to_string(share) + "% · " + std::to_string(total) + " votes";
}

namespace {

// Highest count first, equal counts by text: "b", "a", "b", "c" give b 2, a 1, c 1. The second
// rule fixes the order of ties, which std::sort does not keep. Each text is looked up by a walk
// through those found so far, which suits a modest number of different texts.
std::vector<std::pair<std::string, std::size_t>> counted(const std::vector<std::string>& texts)
{
    std::vector<std::pair<std::string, std::size_t>> out;
    for (const std::string& text : texts) {
        auto found = std::find_if(out.begin(), out.end(), [&](const auto& entry) { return entry.first == text; });
        if (found == out.end())
            out.emplace_back(text, 1);
        else
            ++found->second;
    }
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
        return a.second != b.second ? a.second > b.second : a.first < b.first;
    });
    return out;
}

} // namespace

// A tag that stands twice in one row counts twice.
std::vector<std::pair<std::string, std::size_t>> tag_counts(const std::vector<ArenaRow>& rows)
{
    std::vector<std::string> texts;
    for (const ArenaRow& row : rows)
        texts.insert(texts.end(), row.tags.begin(), row.tags.end());
    return counted(texts);
}

// Rows without a category are left out, so the counts may add up to less than the number of rows.
std::vector<std::pair<std::string, std::size_t>> category_counts(const std::vector<ArenaRow>& rows)
{
    std::vector<std::string> texts;
    for (const ArenaRow& row : rows)
        if (row.category)
            texts.push_back(*row.category);
    return counted(texts);
}

// Only notices that this arena was unpublished count. Of two with the same time the earlier in the
// list stays, as the comparison is strict. The pointer leads into `notices`, and is null when none
// fits.
const contract::OwnerNotice* latest_notice_for(const std::vector<contract::OwnerNotice>& notices,
                                               const std::string& arena_id)
{
    const contract::OwnerNotice* latest = nullptr;
    for (const contract::OwnerNotice& notice : notices)
        if (notice.subject_id == arena_id && notice.kind == contract::OwnerNoticeKind::arena &&
            notice.action == contract::OwnerNoticeAction::unpublished && (!latest || latest->created_at < notice.created_at))
            latest = &notice;
    return latest;
}

// Without a notice, or with one that gives no reason, the refusal comes back unchanged.
std::string refusal_with_reason(const std::string& refusal, const contract::OwnerNotice* notice)
{
    if (!notice || !notice->reason)
        return refusal;
    return refusal + "\n\nStaff's reason: " + reason_text(*notice->reason);
}

// A text cut by 40 characters gets the further line "and 40 more characters", so the reader knows
// that it goes on.
std::string reason_text(const contract::ShownText& reason)
{
    if (reason.characters_left_out == 0)
        return reason.text;
    return reason.text + fmt::format("\nand {} more characters", reason.characters_left_out);
}

} // namespace editor::backend
