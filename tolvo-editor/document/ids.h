#pragma once
// Object ids of the open arena: every object of the ten id-carrying collections gets an "Id" no other object of the
// arena carries, and every bot variant one that no other variant of its bot carries. Objects are placed without an
// id; the reconciliation after each edit gives them one and repairs documents that come in with missing, empty or
// repeated ids.
#include "base/json/value.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace editor::arena {

// Gives ids where they are missing, empty, not text or repeated (the first holder keeps an id). New ids take the
// next number of their prefix above every id in the arena and every text the events and bot releases refer to, so
// that a reference to a deleted object never lands on a new one. True when at least one id was written.
bool reconcile_ids(base::json::Value& arena);
// The same after an edit that wrote the bots `written_bots` alone of the bots (indices, sorted; none added, removed
// or moved), whatever it wrote outside them: the bots not written keep the ids an earlier reconciliation left, so
// they are only compared with the ids that may have changed, and the variants of the written bots alone are
// reconciled; anything to mend is mended as reconcile_ids does. `bots_reconciled` counts the bots whose variants
// were reconciled.
bool reconcile_ids(base::json::Value& arena, std::span<const std::size_t> written_bots,
                   std::size_t* bots_reconciled = nullptr);

// Sets "Id" of an object: in its place when present, else as the first member. Other values are left as they are.
void set_id(base::json::Value& object, std::string_view id);

// The number of an id made of `prefix` and ASCII digits that fit 64 bits ("b007" gives 7 for "b"); none otherwise.
std::optional<std::uint64_t> id_number(std::string_view id, std::string_view prefix);

// Appends every non-empty string inside `value` (member names left out), in document order.
void strings_in(const base::json::Value& value, std::vector<std::string>& out);

} // namespace editor::arena
