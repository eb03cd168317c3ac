/*
 * Lays out the ticks of each round and builds the round headers from them. The spans come first:
 * the context handed to the header step must already hold them, along with the sides and the
 * roster mapping. Each header then combines the demo's round, its span and its sides, while a
 * running score is carried from round to round. Pauses and average equipment are worked out per
 * span on the way.
 */
#include "replay/convert/rounds.h"

#include <algorithm>
#include <limits>

namespace rounds = replay::convert::rounds;
using replay::convert::RoundSpan;

std::vector<RoundSpan> rounds::round_spans(const std::vector<cs2_demo::DemoRound>& demo_rounds,
    std::uint32_t last_tick, float tick_rate)
{
    // At 64 ticks a second these are 320 and 640 ticks.
    const std::uint32_t before_live = round_u32(5.0 * tick_rate);
    const std::uint32_t after_decided = round_u32(10.0 * tick_rate);
    std::vector<RoundSpan> spans;
    spans.reserve(demo_rounds.size());
    for (const auto& round : demo_rounds) {
        RoundSpan span;
        span.start = round.start_tick;
        std::uint32_t end = round.official_end_tick;
        // A round that ends before the demo does ends the tick before the next one starts.
        if (end < last_tick && end > 0)
            --end;
        // The order of the steps matters: each tick is clamped between ones already settled, and
        // std::clamp needs its low bound not above its high one. The result is start <= live <=
        // decided <= end, whatever order the demo's ticks are in.
        span.end = std::max(end, span.start);
        span.live = std::clamp(round.freeze_end_tick, span.start, span.end);
        span.decided = std::clamp(round.end_tick, span.live, span.end);
        // The comparison comes before the subtraction because unsigned ticks would wrap for a
        // round that goes live near tick 0. Example at 64 ticks a second: start 1000, live 1960
        // and decided 8500 give from 1640; with end 8999, `to` would be 9140 and is cut to 8999.
        span.from = std::max(span.live >= before_live ? span.live - before_live : 0u, span.start);
        // Added in 64 bits so that a late tick cannot wrap to a small one before it is cut to the
        // round's end.
        std::uint64_t to = static_cast<std::uint64_t>(span.decided) + after_decided;
        span.to = to > span.end ? span.end : static_cast<std::uint32_t>(to);
        spans.push_back(span);
    }
    return spans;
}

std::vector<replay::TickSpan> rounds::pauses_in_span(const std::vector<cs2_demo::DemoPause>& pauses,
    const RoundSpan& span)
{
    std::vector<TickSpan> kept;
    for (const auto& pause : pauses) {
        std::uint32_t low = std::max(pause.start_tick, span.live);
        std::uint32_t high = std::min(pause.end_tick, span.decided);
        // A pause that lies outside the span, or only touches its edge, has nothing left after the
        // cut.
        if (low < high)
            kept.push_back({ low, high });
    }
    // The merge below compares only with the last merged pause, which is enough only when they are
    // sorted by start.
    std::stable_sort(kept.begin(), kept.end(),
        [](const TickSpan& a, const TickSpan& b) { return a.from != b.from ? a.from < b.from : a.until < b.until; });
    std::vector<TickSpan> merged;
    for (const auto& pause : kept) {
        // With live 100 and decided 500, pauses 50 to 200 and 200 to 300 become 100 to 200 and 200
        // to 300, then one pause from 100 to 300. The max keeps a longer pause from being
        // shortened by one nested inside it.
        if (!merged.empty() && pause.from <= merged.back().until)
            merged.back().until = std::max(merged.back().until, pause.until);
        else
            merged.push_back(pause);
    }
    return merged;
}

replay::RosterPair<std::uint32_t> rounds::average_equipment(const ConversionContext& context, const RoundSpan& span)
{
    const auto& players = context.demo->players;
    std::uint64_t sums[2] = { 0, 0 };
    std::uint64_t counts[2] = { 0, 0 };
    const std::size_t reach = std::min(players.size(), context.roster_mapping.size());
    for (std::size_t i = 0; i < reach; ++i) {
        auto roster = context.roster_mapping[i];
        // The roster indexes the two-element arrays below, so other values must not get past here.
        if (!roster || *roster > 1)
            continue;
        const auto sample = fresh_sample_at(players[i], span.live, context.stale_limit);
        if (!sample || !sample->alive)
            continue;
        const auto* state = state_at(players[i], span.live);
        // A player without a state at that tick adds nothing but is still counted, which lowers
        // the average.
        sums[*roster] += state ? state->equipment_value : 0;
        ++counts[*roster];
    }
    RosterPair<std::uint32_t> averages {};
    for (int r = 0; r < 2; ++r) {
        // Skipping a roster nobody was counted for avoids a division by zero and leaves its
        // average at 0.
        if (counts[r] > 0)
            averages[r] = static_cast<std::uint32_t>(
                std::min<std::uint64_t>(sums[r] / counts[r], std::numeric_limits<std::uint32_t>::max()));
    }
    return averages;
}

namespace {

// The lower bounds are inclusive: 999 is eco, 1000 and 3499 are force, 3500 is full.
replay::BuyKind buy_class(std::uint32_t average)
{
    if (average < 1000)
        return replay::BuyKind::eco;
    if (average < 3500)
        return replay::BuyKind::force;
    return replay::BuyKind::full;
}

replay::RoundEndReason end_reason(cs2_demo::RoundEndReason reason)
{
    using In = cs2_demo::RoundEndReason;
    switch (reason) {
    case In::elimination:
        return replay::RoundEndReason::elimination;
    case In::bomb_exploded:
        return replay::RoundEndReason::bomb;
    case In::bomb_defused:
        return replay::RoundEndReason::defuse;
    case In::time_ran_out:
        return replay::RoundEndReason::time;
    case In::surrender:
    case In::other:
    case In::undetermined:
        return replay::RoundEndReason::other;
    }
    // Reached only by a value that names none of the enumerators.
    return replay::RoundEndReason::other;
}

// The side of a team number, 2 = T and 3 = CT.
std::optional<replay::Side> side_of_team(std::uint8_t team)
{
    if (team == 2)
        return replay::Side::t;
    if (team == 3)
        return replay::Side::ct;
    return std::nullopt;
}

} // namespace

std::vector<replay::RoundHeader> rounds::round_headers(const ConversionContext& context)
{
    const auto& demo_rounds = context.demo->rounds;
    const std::size_t count = std::min({ demo_rounds.size(), context.spans.size(), context.sides.size() });

    // The first round after the teams change sides opens the second half; it and the first round are pistol rounds.
    std::optional<std::size_t> second_half;
    // Only the first change of sides is looked for; later ones do not make another pistol round.
    for (std::size_t i = 1; i < context.sides.size() && !second_half; ++i) {
        if (context.sides[i] != context.sides[i - 1])
            second_half = i;
    }

    RosterPair<std::uint32_t> score {};
    std::vector<RoundHeader> headers;
    headers.reserve(count);
    for (std::size_t k = 0; k < count; ++k) {
        const auto& round = demo_rounds[k];
        const auto& span = context.spans[k];
        const auto& sides = context.sides[k];
        RoundHeader header;
        // The winner is a roster, found through the side it played this round. If the demo names
        // no winner, or its team number is neither T nor CT, the field stays empty and the score
        // does not move.
        if (round.winner_decided) {
            if (auto side = side_of_team(round.winner)) {
                if (sides[0] == *side)
                    header.winner = 0;
                else if (sides[1] == *side)
                    header.winner = 1;
            }
        }
        // Counted before the score is copied into the header, so each header shows the score after
        // its own round.
        if (header.winner)
            ++score[*header.winner];
        header.number = round.number;
        header.from = span.from;
        header.live = span.live;
        header.decided = span.decided;
        header.to = span.to;
        header.sides = sides;
        header.reason = end_reason(round.end_reason);
        header.score = score;
        header.time_limit = round_u32(round.round_time);
        // An empty `second_half` equals no index, so a match whose sides never change has only
        // round 0 as a pistol round.
        if (k == 0 || second_half == k) {
            header.buy = { BuyKind::pistol, BuyKind::pistol };
        } else {
            auto averages = average_equipment(context, span);
            header.buy = { buy_class(averages[0]), buy_class(averages[1]) };
        }
        // Asked with the demo's own freeze end, not with the clamped `live`.
        header.overtime = context.demo->overtime_at(round.freeze_end_tick);
        header.paused = pauses_in_span(context.demo->pauses, span);
        headers.push_back(std::move(header));
    }
    return headers;
}
