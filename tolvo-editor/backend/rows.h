#pragma once
// The rows of the editor's arena list, made from the service's summaries or by the editor for an arena it created,
// and the open arena's state kept in step with a fresh list.
#include "tolvo-editor/backend/state.h"

#include "base/json/value.h"

#include <string>
#include <vector>

namespace editor::app {
struct App;
}

namespace editor::backend {

// Trimmed, ASCII lower-cased strings of an array member; empty ones and other elements dropped.
std::vector<std::string> normalized_strings(const base::json::Value& arena, std::string_view member);
// The first "Tags" string lower-cased (not trimmed), else "arena".
std::string kind_tag(const base::json::Value& arena);

ArenaRow row_from_summary(const contract::ArenaSummary& summary);
std::vector<ArenaRow> rows_from_summaries(const std::vector<contract::ArenaSummary>& summaries);
// A new arena created in the editor gets a row of its own until the list names it.
void ensure_open_arena_row(app::App& app);
// The open arena's team and may-change flag follow its row in a fresh list.
void sync_open_arena_team(app::App& app);
// The App's plain list (id, name, map) follows the rows.
void sync_arena_list(app::App& app);

} // namespace editor::backend
