/*
 * Finds a bot or a variant by index in two passes: a read of the edit's document that can end the
 * call with null, then a walk through the writable arena to the same element. The variant lookup
 * checks both indexes itself before it goes through the bot lookup, so a missing variant of an
 * existing bot also stops before the writable arena is asked for.
 */
#include "tolvo-editor/document/bot_writers.h"

#include "tolvo-editor/document/members.h"

#include "arena-format/json/access.h"

namespace editor::writers {

base::json::Value* bot(Edit& edit, std::size_t bot)
{
    // Indexes count from zero, so one equal to the size is already out of range: with three bots,
    // 2 is the last that passes. This must stay ahead of the arena_for_bot call below.
    if (bot >= ::arena::json::array_at_path(edit.document().arena, "Bots").size())
        return nullptr;
    base::json::Array* bots = arena::array_at_path_mut(edit.arena_for_bot(bot), "Bots");
    // The result points at the element inside the arena's own array, so the caller borrows it and
    // must not hold on to it while bots are added or removed.
    return bots && bot < bots->size() ? &(*bots)[bot] : nullptr;
}

base::json::Value* variant(Edit& edit, std::size_t bot, std::size_t variant)
{
    const auto bots = ::arena::json::array_at_path(edit.document().arena, "Bots");
    // The order of the two tests matters: bots[bot] is evaluated only once bot is known to be in
    // range.
    if (bot >= bots.size() || variant >= ::arena::json::array_at_path(bots[bot], "Variants").size())
        return nullptr;
    // The qualifier is needed because the parameter named bot hides the function of the same name.
    base::json::Value* object = writers::bot(edit, bot);
    // A null bot gives a null array here, which the last line turns into a null result.
    base::json::Array* variants = object ? arena::array_at_path_mut(*object, "Variants") : nullptr;
    return variants && variant < variants->size() ? &(*variants)[variant] : nullptr;
}

} // namespace editor::writers
