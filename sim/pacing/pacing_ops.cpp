/*
 * Answers the event side's questions about bots and turns pacing results into occurrences, passing
 * changes on to the pacing functions. Reporting is incremental: the run world keeps the read
 * position in the bot log and the record of what has been raised, so a repeated call gives only
 * what is new. The object holds references to state, world and arena, which must outlive it.
 */
#include "sim/pacing/pacing_ops.h"

#include <algorithm>

namespace sim::pacing {

std::vector<events::Occurrence> check_all_dead(run::RunWorld& world, const PacingState& pacing)
{
    std::vector<events::Occurrence> out;
    if (pacing.bots.empty() || pacing.respawn == arena::Respawn::Endless)
        return out;
    bool none_count = std::none_of(pacing.bots.begin(), pacing.bots.end(), still_counts);
    // The flag lives in the world, so a bot that joins after the event doesn't bring a second one
    // from here.
    if (!world.all_dead_raised && none_count) {
        world.all_dead_raised = true;
        events::Occurrence event;
        event.kind = arena::EventKind::AllBotsDead;
        out.push_back(event);
    }
    std::vector<std::int32_t> layouts;
    for (const BotState& bot : pacing.bots)
        layouts.push_back(bot.layout);
    // Duplicates may stay in the list. Layouts 2, 0, 2 sort to 0, 2, 2, and the second 2 is
    // skipped because the first was either recorded as cleared or still has bots that count.
    std::sort(layouts.begin(), layouts.end());
    for (std::int32_t layout : layouts) {
        auto& cleared = world.cleared_layouts;
        if (std::find(cleared.begin(), cleared.end(), layout) != cleared.end())
            continue;
        bool counts = std::any_of(pacing.bots.begin(), pacing.bots.end(),
                                  [&](const BotState& b) { return b.layout == layout && still_counts(b); });
        if (counts)
            continue;
        cleared.push_back(layout);
        events::Occurrence event;
        event.kind = arena::EventKind::LayoutCleared;
        event.layout = layout;
        out.push_back(event);
    }
    return out;
}

std::uint32_t PacingOps::bots_left() const
{
    return static_cast<std::uint32_t>(std::count_if(pacing_.bots.begin(), pacing_.bots.end(), still_counts));
}

// Narrower than alive: a bot in Hidden or Before can be alive without being in play.
bool PacingOps::in_play(const std::string& id) const
{
    const BotState* bot = find_bot(pacing_, id);
    if (!bot || !bot->in_world)
        return false;
    switch (bot->phase) {
    case Phase::Released:
    case Phase::Variant:
    case Phase::Holding:
    case Phase::Reacting:
    case Phase::Fighting:
    case Phase::Lost:
        return true;
    case Phase::Hidden:
    case Phase::Before:
    case Phase::Out:
        return false;
    }
    return false;
}

bool PacingOps::alive(const std::string& id) const
{
    const BotState* bot = find_bot(pacing_, id);
    return bot && in_world_alive(*bot);
}

// An unknown bot and an unknown variant both give nullopt. With duplicate ids the first position
// wins.
std::optional<std::size_t> PacingOps::variant_index(const std::string& id, const std::string& variant) const
{
    const BotState* bot = find_bot(pacing_, id);
    if (!bot)
        return std::nullopt;
    auto found = std::find(bot->variant_ids.begin(), bot->variant_ids.end(), variant);
    if (found == bot->variant_ids.end())
        return std::nullopt;
    return static_cast<std::size_t>(found - bot->variant_ids.begin());
}

bool PacingOps::release_now(const std::string& id, double t, std::optional<std::size_t> variant,
                            std::optional<double> delay)
{
    return pacing::release_now(pacing_, id, t, variant, delay);
}

void PacingOps::switch_variant(const std::string& id, double t, std::optional<std::size_t> variant)
{
    for (std::size_t row = 0; row < pacing_.bots.size(); ++row) {
        if (pacing_.bots[row].id == id) {
            // Stands in when no motions were supplied; as a static it is built once and outlives
            // the call.
            static const MotionFactory standing;
            pacing::switch_variant(pacing_, row, t, variant, motions_ ? *motions_ : standing);
            return;
        }
    }
}

bool PacingOps::remove(const std::string& id, double t) { return pacing::remove(pacing_, id, t); }

// The index addresses the arena's bot list, not the pacing rows. The skill is resolved from the
// run's own context, and add_bot refuses a bot whose id already has a row.
bool PacingOps::join(std::size_t bot_index, double t)
{
    if (!arena_.bots || bot_index >= arena_.bots->size())
        return false;
    const arena::Bot& bot = (*arena_.bots)[bot_index];
    return add_bot(pacing_, bot, bot_index, bot_skill(pacing_.skill_context, bot), t);
}

bool PacingOps::switch_zone_or_wall(const std::string& id, bool on)
{
    return pacing::switch_zone_or_wall(pacing_.zones, id, on);
}

std::vector<events::Occurrence> PacingOps::bot_notices()
{
    std::vector<events::Occurrence> out;
    // The cursor is stored in the world and counts entries of the shared log, so those must not be
    // removed from the front or reordered between calls.
    for (; world_.bot_log_cursor < pacing_.log.size(); ++world_.bot_log_cursor) {
        const BotLogEntry& entry = pacing_.log[world_.bot_log_cursor];
        events::Occurrence event;
        event.bot = entry.id;
        switch (entry.kind) {
        case 0:
            event.kind = arena::EventKind::BotOut;
            break;
        case 2:
            event.kind = arena::EventKind::BotSpottedPlayer;
            break;
        case 5: {
            event.kind = arena::EventKind::VariantEnded;
            const BotState* bot = find_bot(pacing_, entry.id);
            // The index is checked against the bot's variants; if it doesn't fit, the event still
            // goes out, just without a variant.
            if (entry.variant && bot && *entry.variant < bot->variant_ids.size())
                event.variant = bot->variant_ids[*entry.variant];
            break;
        }
        default:
            // This continues the for loop, so the cursor moves past the entry and it isn't looked
            // at again.
            continue;
        }
        out.push_back(std::move(event));
    }
    return out;
}

std::vector<events::Occurrence> PacingOps::all_dead_events() { return check_all_dead(world_, pacing_); }

} // namespace sim::pacing
