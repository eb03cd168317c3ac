// What a run's checkpoint holds, counted from the lists and texts of its state that grow with the arena and the run.
#include "sim/run/run.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

namespace {

// A text's room beyond the string itself, where it is too long to be kept inside it.
std::uint64_t text_bytes(const std::string& text)
{
    // Up to 15 characters are taken to fit inside the string object, which its holder already
    // counts. A capacity of 30 adds 31, the extra byte being the terminator.
    return text.capacity() > 15 ? text.capacity() + 1 : 0;
}

// Counts reserved room, not just used elements: a capacity of 8 with 12-byte elements gives 96.
// Memory that an element owns itself is not followed, so the caller adds it.
template <typename T>
std::uint64_t list_bytes(const std::vector<T>& list)
{
    return list.capacity() * sizeof(T);
}

std::uint64_t texts_bytes(const std::vector<std::string>& texts)
{
    // The string objects come first, then the room of those too long to fit inside them.
    std::uint64_t bytes = list_bytes(texts);
    for (const auto& text : texts)
        bytes += text_bytes(text);
    return bytes;
}

// A tree's node: its value, the links and colour beside it, and the allocator's rounding.
template <typename Key, typename Value>
std::uint64_t tree_bytes(const std::map<Key, Value>& tree)
{
    // Ten entries with an 8-byte key and an 8-byte value count 10 * (16 + 48) = 640. Only string
    // keys are followed further; a value that owns memory needs its own term from the caller.
    std::uint64_t bytes = tree.size() * (sizeof(std::pair<const Key, Value>) + 48);
    if constexpr (std::is_same_v<Key, std::string>)
        for (const auto& [key, value] : tree)
            bytes += text_bytes(key);
    return bytes;
}

// A set of texts has no value beside the key, so the string alone is the node's content.
std::uint64_t tree_bytes(const std::set<std::string>& tree)
{
    std::uint64_t bytes = tree.size() * (sizeof(std::string) + 48);
    for (const auto& key : tree)
        bytes += text_bytes(key);
    return bytes;
}

// An absent list adds nothing. A present one goes to the vector overload above, so callers can
// pass plain and optional lists alike.
template <typename T>
std::uint64_t list_bytes(const std::optional<std::vector<T>>& list)
{
    return list ? list_bytes(*list) : 0;
}

// A bot's record as the arena gave it, which each bot of the state carries: its steps, and its variants with their
// keys, recordings and motions.
std::uint64_t record_bytes(const arena::Bot& bot)
{
    // Adds only the lists the record points to, leaving its fixed size to the list that holds the
    // bots.
    std::uint64_t bytes = list_bytes(bot.before) + list_bytes(bot.variants);
    if (!bot.variants)
        return bytes;
    for (const auto& variant : *bot.variants) {
        // Each channel of a timeline is a list of its own, so a new channel is counted only once
        // it has a term here.
        if (const auto& t = variant.timeline)
            bytes += list_bytes(t->pos) + list_bytes(t->yaw) + list_bytes(t->pitch) + list_bytes(t->walk) +
                     list_bytes(t->crouch) + list_bytes(t->on_sight) + list_bytes(t->air) + list_bytes(t->alive) +
                     list_bytes(t->health) + list_bytes(t->weapon);
        if (variant.frames)
            bytes += list_bytes(variant.frames->frames);
        if (variant.motion)
            bytes += list_bytes(variant.motion->path) + list_bytes(variant.motion->steps);
    }
    return bytes;
}

std::uint64_t bots_bytes(const sim::pacing::PacingState& pacing)
{
    // The lists' own elements are summed first; the loops below then add the texts and lists
    // inside those elements.
    std::uint64_t bytes = list_bytes(pacing.bots) + list_bytes(pacing.log) + list_bytes(pacing.in_turn) +
                          texts_bytes(pacing.entered) + texts_bytes(pacing.notes) + tree_bytes(pacing.fired_keys) +
                          list_bytes(pacing.attempt.outcomes);
    for (const auto& entry : pacing.log)
        bytes += text_bytes(entry.id);
    for (const auto& outcome : pacing.attempt.outcomes)
        bytes += text_bytes(outcome.reason);
    for (const auto& bot : pacing.bots) {
        // The record is counted again for each bot, because each holds its own.
        bytes += record_bytes(bot.bot) + text_bytes(bot.id) + texts_bytes(bot.variant_ids) + list_bytes(bot.before_steps) +
                 list_bytes(bot.log) + texts_bytes(bot.notes);
        for (const auto& entry : bot.log)
            bytes += text_bytes(entry.id);
    }
    return bytes;
}

std::uint64_t world_bytes(const sim::run::RunWorld& world)
{
    // The flags in enabled and spent are counted at eight to a byte. The queue is counted by the
    // events waiting in it, not by reserved room as the lists are.
    std::uint64_t bytes = list_bytes(world.rows) + texts_bytes(world.labels) + world.enabled.capacity() / 8 +
                          world.spent.capacity() / 8 + list_bytes(world.fire_counts) + list_bytes(world.generations) +
                          list_bytes(world.pending) + world.queue.size() * sizeof(sim::run::QueuedEvent) +
                          list_bytes(world.pending_outcomes) + texts_bytes(world.bots_out) +
                          tree_bytes(world.switched_off) + tree_bytes(world.counters) +
                          texts_bytes(world.player_weapons) + tree_bytes(world.path_visibility) +
                          tree_bytes(world.hits_per_target) + tree_bytes(world.misses_per_target) +
                          list_bytes(world.cleared_layouts) + list_bytes(world.shots);
    for (const auto& row : world.rows) {
        // The rows themselves are in the sum above, so only their actions, conditions and Id text
        // are added.
        bytes += list_bytes(row.actions);
        if (row.if_)
            bytes += list_bytes(*row.if_);
        if (row.id)
            bytes += text_bytes(*row.id);
    }
    return bytes;
}

} // namespace

// sizeof(RunState) covers every fixed-size member once, and the helpers add just what lies outside
// it. A new growing member of the state needs a term here or in a helper, or the count will not
// follow it.
std::uint64_t sim::run::checkpoint_bytes(const RunState& state)
{
    std::uint64_t bytes = sizeof(RunState) + bots_bytes(state.pacing) + world_bytes(state.world) +
                          list_bytes(state.log) + tree_bytes(state.previous_positions) + tree_bytes(state.distances);
    for (const auto& line : state.log)
        bytes += text_bytes(line.text);
    // No tree_bytes overload takes a set of tuples, so its nodes are counted here with the same 48
    // bytes beside the value. The bot's Id is the only part with a text.
    bytes += state.reported_fights.size() * (sizeof(NoticedFights::value_type) + 48);
    for (const auto& fight : state.reported_fights)
        bytes += text_bytes(std::get<0>(fight));
    return bytes;
}
