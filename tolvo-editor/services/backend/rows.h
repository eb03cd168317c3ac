#pragma once
// The rows of the editor's arena list, made from the service's summaries or by the editor for an arena it created,
// and the open arena's state kept in step with a fresh list.
#include "tolvo-editor/services/backend/arena_lists.h"
#include "tolvo-editor/services/backend/state.h"

#include "base/json/value.h"

#include <string>
#include <vector>

namespace editor::backend {

// Trimmed, ASCII lower-cased strings of an array member; empty ones and other elements dropped.
std::vector<std::string> normalized_strings(const base::json::Value& arena, std::string_view member);
// The first "Tags" string lower-cased (not trimmed), else "arena".
std::string kind_tag(const base::json::Value& arena);

// The arena's category among the training filters' category keys: its first normalised tag that is one, else its
// "Ranking"."Ranked" text when that is one; none without filters.
std::optional<std::string> category_of(const base::json::Value& arena, const std::optional<CachedFilters>& filters);

ArenaRow row_from_summary(const contract::ArenaSummary& summary);
std::vector<ArenaRow> rows_from_summaries(const std::vector<contract::ArenaSummary>& summaries);
// A new arena created in the editor gets a row of its own until the list names it.
// `arena` is the open one; the plain list follows.
void ensure_open_arena_row(Service& web, const base::json::Value& arena, ArenaLists& lists);
// The row of the arena `id` (first match) shows the document as the service holds it, as the top bar does, once
// it was opened or saved: its name, kind, tags and category (when training filters are cached), not local, at
// `revision` when the service gave one (a revision other than the row's lifts "changes required"). Whether there
// was such a row; the plain list is the caller's to follow.
bool refresh_row_from(Service& web, const std::string& id, const base::json::Value& arena,
                      std::optional<std::uint64_t> revision);
// The open arena's team and may-change flag follow its row in a fresh list.
void sync_open_arena_team(Service& web);
// The Arenas tab's plain list (id, name, map) follows the rows.
void sync_arena_list(const State& web, ArenaLists& lists);

// Where a row's arena lives: "draft", "team {} · {} · r{}", "official · r{}", "community · {} · r{}",
// "published · r{}" or "private · r{}".
std::string where_label(const ArenaRow& row, const std::optional<std::string>& me);
// The votes of the player's own published arena: "1 vote", "{} votes", or "{}% · {} votes" from five on.
std::optional<std::string> votes_label(const ArenaRow& row, const std::optional<std::string>& me);
// Each distinct tag (or category) with its count, most first, equal counts by text.
std::vector<std::pair<std::string, std::size_t>> tag_counts(const std::vector<ArenaRow>& rows);
std::vector<std::pair<std::string, std::size_t>> category_counts(const std::vector<ArenaRow>& rows);
// The latest staff notice asking for changes to the arena; among equal times the earliest in the list.
const contract::OwnerNotice* latest_notice_for(const std::vector<contract::OwnerNotice>& notices,
                                               const std::string& arena_id);
// The refusal's sentence, with the staff's reason after a blank line when the notice gives one.
std::string refusal_with_reason(const std::string& refusal, const contract::OwnerNotice* notice);
// A staff reason as the editor shows it: its text, and, when it was cut where it was read, a line that says how many
// of its characters are not shown.
std::string reason_text(const contract::ShownText& reason);

} // namespace editor::backend
