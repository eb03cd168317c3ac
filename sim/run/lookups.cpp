/*
 * Answers a run's questions about its bots: sight of the player, fights that lasted long enough,
 * and the places that release them. Only notice_fights keeps memory between calls, in the set its
 * caller passes each time.
 */
#include "sim/run/lookups.h"

#include <algorithm>
#include <bit>

std::optional<sim::run::SightAnswer> sim::run::sight_check(const std::array<float, 3>& bot_position, bool crouched,
    const std::optional<arena::V3>& player_eye, bool collision_on, const RayClear& ray_clear)
{
    if (!player_eye)
        return std::nullopt;
    SightAnswer answer { *player_eye, false };
    if (collision_on && ray_clear) {
        // Eye height is added to the bot's position: a crouched bot at z 100 looks from 146.
        arena::V3 eye { bot_position[0], bot_position[1], bot_position[2] + (crouched ? crouched_eye : standing_eye) };
        answer.clear = ray_clear(eye, *player_eye);
    }
    return answer;
}

std::optional<sim::events::Occurrence> sim::run::notice_fights(std::span<const FightingBot> bots, double now,
    NoticedFights& noticed, std::vector<std::pair<double, std::string>>& notices, bool kills)
{
    bool added = false;
    for (const auto& bot : bots) {
        if (bot.state != fighting_state || now - bot.state_since < fight_threshold)
            continue;
        // The start time is keyed by its exact bits. A failed insert means an earlier call already
        // gave this fight its notice.
        auto key = std::make_tuple(bot.id, bot.play, std::bit_cast<std::uint64_t>(bot.state_since));
        if (!noticed.insert(std::move(key)).second)
            continue;
        notices.emplace_back(now, bot.id + " would have shot you");
        added = true;
    }
    // Several new notices in one call still give a single Died.
    if (!added || !kills)
        return std::nullopt;
    events::Occurrence died;
    died.kind = arena::EventKind::Died;
    return died;
}

std::optional<std::string> sim::run::release_place(arena::ReleaseWhen wanted, const arena::Bot& bot)
{
    if (!bot.release || bot.release->when != wanted)
        return std::nullopt;
    return wanted == arena::ReleaseWhen::PointSeen ? bot.release->point : bot.release->zone;
}

std::vector<std::string> sim::run::release_places(std::span<const arena::Bot> bots, arena::ReleaseWhen wanted)
{
    std::vector<std::string> out;
    for (const auto& bot : bots) {
        if (auto place = release_place(wanted, bot))
            out.push_back(std::move(*place));
    }
    // unique removes only neighbouring repeats, so the sort must come first.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}
