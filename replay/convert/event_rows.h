#pragma once
// A round's kill rows and firearm shot rows, taken from the demo for the round's window (its first to its last
// sample tick).
#include "replay/convert/context.h"
#include "replay/round_data.h"

#include <string>
#include <vector>

namespace replay::convert {

// The kills from the span's `from` to its `to` whose victim is in the match, in the demo's order.
std::vector<KillRow> kill_rows(const std::vector<cs2_demo::DemoKill>& kills, const PlayerTable& table,
    const RoundSpan& span);

// The firearm shots of the match's players from `from` to `to`, by tick, then by player index.
std::vector<ShotRow> shot_rows(const std::vector<cs2_demo::DemoPlayer>& players, const PlayerTable& table,
    const std::vector<std::string>& weapons, const RoundSpan& span);

} // namespace replay::convert
