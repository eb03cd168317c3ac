#pragma once
// The match's totals: the scoreboard of every player, and the owner's map points (kills, deaths, grenades).
#include "replay/convert/context.h"
#include "replay/match_header.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace replay::convert::totals {

// One row per player index; only kills and damage inside the rounds count, and only against the other roster.
std::vector<ScoreRow> scoreboard(const ConversionContext& context);

// The owner's (a demo player position) points; empty lists when no owner was found or it has no roster.
Points points(const ConversionContext& context, bool owner_found, std::optional<std::size_t> owner);

// The match's kind of a demo grenade type: the two fire grenades are both fire.
GrenadeKind grenade_kind(cs2_demo::GrenadeKind kind);

} // namespace replay::convert::totals
