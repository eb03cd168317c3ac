#pragma once
// Rounds of a conversion: the six ticks of every round, and the round headers with their winner, score, reason,
// time limit, buy, overtime and pauses.
#include "replay/convert/context.h"
#include "replay/match_header.h"

#include <cstdint>
#include <vector>

namespace replay::convert::rounds {

// One span per demo round, in order; `tick_rate` as the conversion settled it.
std::vector<RoundSpan> round_spans(const std::vector<cs2_demo::DemoRound>& rounds, std::uint32_t last_tick,
    float tick_rate);

// The header's `rounds`, one per round as far as the demo's rounds, the spans and the sides reach.
std::vector<RoundHeader> round_headers(const ConversionContext& context);

// The demo's pauses cut to the span's live ... decided, sorted, touching and overlapping ones merged.
std::vector<TickSpan> pauses_in_span(const std::vector<cs2_demo::DemoPause>& pauses, const RoundSpan& span);

// Per roster, the average equipment value at `live` of its players with a fresh, alive sample then; 0 for none.
RosterPair<std::uint32_t> average_equipment(const ConversionContext& context, const RoundSpan& span);

} // namespace replay::convert::rounds
