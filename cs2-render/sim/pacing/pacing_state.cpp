/*
 * Builds the bot list of a run and moves bots through entry, release, death and removal. Bots are
 * found by id and changed in place. A release needs a bot in the world, which enter_first_bots and
 * join_bot arrange. still_counts decides when all_down holds and what remove reports.
 */
#include "cs2-render/sim/pacing/pacing_state.h"

#include <algorithm>

namespace sim::pacing {
namespace {

BotState bot_state(const arena::Bot& bot, std::size_t index)
{
    BotState state;
    state.id = bot.id;
    state.index = index;
    state.layout = bot.layout.value_or(0);
    if (bot.variants)
        for (const auto& variant : *bot.variants)
            state.variant_ids.push_back(variant.id);
    return state;
}

} // namespace

PacingState new_pacing_state(const arena::Arena& arena, std::uint64_t seed)
{
    PacingState pacing;
    static const std::vector<arena::Bot> no_bots;
    // Both branches are lvalues, so the reference binds without copying the list.
    const auto& bots = arena.bots ? *arena.bots : no_bots;
    std::size_t spawns = arena.player && arena.player->spawns ? arena.player->spawns->size() : 0;
    pacing.plan = plan_run(bots, arena.pacing, spawns, seed);
    if (arena.pacing && arena.pacing->respawn)
        pacing.respawn = *arena.pacing->respawn;
    // Bots are stored in plan order, while index keeps the arena position: an order of 2, 0, 1
    // puts arena bot 2 first.
    for (std::size_t index : pacing.plan.order)
        pacing.bots.push_back(bot_state(bots[index], index));
    pacing.attempt.rules = new_rules_state(arena.rules);
    pacing.zones = new_zone_wall_state(arena);
    return pacing;
}

void enter_first_bots(PacingState& pacing, double)
{
    for (BotState& bot : pacing.bots) {
        bot.entered = true;
        bot.in_world = true;
    }
}

// The pointer goes into the vector, so a later join_bot may invalidate it.
BotState* find_bot(PacingState& pacing, const std::string& id)
{
    auto found = std::find_if(pacing.bots.begin(), pacing.bots.end(), [&](const BotState& b) { return b.id == id; });
    return found == pacing.bots.end() ? nullptr : &*found;
}

const BotState* find_bot(const PacingState& pacing, const std::string& id)
{
    return find_bot(const_cast<PacingState&>(pacing), id);
}

bool still_counts(const BotState& bot)
{
    // A bot yet to enter counts, so a run with bots still waiting is not over.
    return !bot.removed && (!bot.entered || (bot.in_world && bot.phase != Phase::Out));
}

bool all_down(const PacingState& pacing)
{
    if (pacing.respawn == arena::Respawn::Endless)
        return false;
    // An empty list counts as all down.
    return std::none_of(pacing.bots.begin(), pacing.bots.end(), still_counts);
}

bool in_world_alive(const BotState& bot) { return bot.in_world && bot.phase != Phase::Out; }

bool release_now(PacingState& pacing, const std::string& id, std::optional<std::size_t> variant)
{
    BotState* bot = find_bot(pacing, id);
    // A refused release changes nothing.
    if (!bot || bot->removed || !bot->in_world || bot->phase != Phase::Hidden)
        return false;
    bot->phase = Phase::Released;
    bot->variant = variant;
    ++bot->play;
    pacing.log.push_back({0, variant, bot->id});
    return true;
}

void kill(PacingState& pacing, const std::string& id, double t)
{
    BotState* bot = find_bot(pacing, id);
    if (!bot)
        return;
    // in_world stays set; the Out phase alone stops the bot from counting.
    bot->phase = Phase::Out;
    ++pacing.kills;
    pacing.last_kill = t;
}

bool remove(PacingState& pacing, const std::string& id)
{
    BotState* bot = find_bot(pacing, id);
    if (!bot || bot->removed)
        return false;
    // Must be read before the flags change, since a removed bot no longer counts.
    bool was_in = still_counts(*bot);
    bot->removed = true;
    bot->in_world = false;
    return was_in;
}

bool join_bot(PacingState& pacing, const arena::Bot& bot, std::size_t index)
{
    // Keeps ids unique, which find_bot relies on.
    if (find_bot(pacing, bot.id))
        return false;
    BotState state = bot_state(bot, index);
    state.entered = true;
    state.in_world = true;
    pacing.bots.push_back(std::move(state));
    return true;
}

} // namespace sim::pacing
