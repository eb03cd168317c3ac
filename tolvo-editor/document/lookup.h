#pragma once
// Finding the open arena's objects by id for the guide's buttons, the Problems list and scripted runs, and the
// guide steps the author ticked by hand.
#include "tolvo-editor/document/selection.h"
#include "base/json/value.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace editor::arena {

struct ObjectRef {
    std::size_t index = 0;
    ObjectKind kind = ObjectKind::None;
    bool operator==(const ObjectRef&) const = default;
};
// The object with this id: a target set first (an empty id finds none there), then the id-carrying collections.
std::optional<ObjectRef> find_object(const base::json::Value& arena, std::string_view id);

// The position of the variant with this "Id" among a bot's "Variants"; none when the bot or the id is missing.
std::optional<std::size_t> find_variant(const base::json::Value& arena, std::size_t bot_index, std::string_view id);

} // namespace editor::arena

namespace editor::guide {

// The (arena id, step key) pairs the author ticked by hand in this run; never saved.
using GuideTicks = std::vector<std::pair<std::string, std::string>>;

// Ticks or unticks a step of the arena whose "Id" is `arena_id`: a step is ticked at most once.
void set_ticked(GuideTicks& ticks, std::string_view arena_id, std::string_view step, bool ticked);
bool is_ticked(const GuideTicks& ticks, std::string_view arena_id, std::string_view step);

// What a button of the guide checklist asks for.
struct UseTool {
    std::string name;
};
struct SelectObject {
    std::string id;
};
struct OpenRecordPanel {};
struct ImportDemo {};
struct PreviewRun {};
struct PlayInGame {};
struct NewArena {};
using HintAction = std::variant<UseTool, SelectObject, OpenRecordPanel, ImportDemo, PreviewRun, PlayInGame, NewArena>;

// The toast a tool button shows besides choosing the tool: the zone tool chosen as "Checkpoint" explains itself.
std::optional<std::string_view> tool_hint_toast(std::string_view tool_name);

} // namespace editor::guide
