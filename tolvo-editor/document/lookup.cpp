/*
 * Searches the arena's lists from front to back for an id and returns positions, which hold only
 * until the list is next changed. The guide part keeps hand-ticked steps as a plain list of pairs,
 * where a step counts as ticked while its pair is present.
 */
#include "tolvo-editor/document/lookup.h"

#include "tolvo-editor/document/arena_edit.h"
#include "arena-format/json/access.h"

#include <algorithm>

namespace editor::arena {

std::optional<ObjectRef> find_object(const base::json::Value& arena, std::string_view id)
{
    // An empty id is never compared with the target sets, so one whose id reads as empty isn't
    // taken for a match.
    if (!id.empty()) {
        auto targets = ::arena::json::array_field(arena, "Targets");
        for (std::size_t i = 0; i < targets.size(); ++i)
            if (::arena::json::id_of(targets[i]) == id)
                return ObjectRef { i, ObjectKind::Target };
    }
    auto found = find_by_id(arena, id);
    if (!found)
        return std::nullopt;
    ObjectKind kind = kind_of_collection(found->collection);
    // An id found in a collection without an object kind counts as not found, so a result never
    // carries ObjectKind::None.
    if (kind == ObjectKind::None)
        return std::nullopt;
    return ObjectRef { found->index, kind };
}

std::optional<std::size_t> find_variant(const base::json::Value& arena, std::size_t bot_index, std::string_view id)
{
    auto bots = ::arena::json::array_field(arena, "Bots");
    // The bounds check has to come before `bots[bot_index]` below; an index past the end gives
    // none.
    if (bot_index >= bots.size() || id.empty())
        return std::nullopt;
    auto variants = ::arena::json::variants_of(bots[bot_index]);
    for (std::size_t i = 0; i < variants.size(); ++i)
        if (::arena::json::id_of(variants[i]) == id)
            return i;
    return std::nullopt;
}

} // namespace editor::arena

namespace editor::guide {

void set_ticked(GuideTicks& ticks, std::string_view arena_id, std::string_view step, bool ticked)
{
    // Removing the pair first keeps it single: ticking again moves it to the end, and unticking an
    // absent step changes nothing. The two views must not point into `ticks`, as they are read
    // again after the erase.
    std::erase_if(ticks, [&](const auto& pair) { return pair.first == arena_id && pair.second == step; });
    if (ticked)
        ticks.emplace_back(std::string(arena_id), std::string(step));
}

bool is_ticked(const GuideTicks& ticks, std::string_view arena_id, std::string_view step)
{
    return std::any_of(
        ticks.begin(), ticks.end(), [&](const auto& pair) { return pair.first == arena_id && pair.second == step; });
}

std::optional<std::string_view> tool_hint_toast(std::string_view tool_name)
{
    if (tool_name == "Checkpoint")
        return "Draw the zone (two corners), then pick Checkpoint.";
    return std::nullopt;
}

} // namespace editor::guide
