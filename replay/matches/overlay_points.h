#pragma once
// The overlay marks of the signed-in player on one map across the read matches, as the overlays page fetches them:
// each mark is a point row of one match's header, naming the match by its place in `matches` and its moment by the
// seconds into its round.
#include "replay/enums.h"

#include "base/json/writer.h"
#include "base/result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace matches {

struct OverlayMark {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t z = 0;
    replay::Side side = replay::Side::ct;
    std::uint64_t of = 0; // place of the match's id in OverlayPoints::matches
    std::uint32_t round = 0; // the round's number
    std::optional<double> t; // seconds from the round's first tick, to a tenth; none when not known
    bool operator==(const OverlayMark&) const = default;
};

struct OverlayGrenadeMark {
    replay::GrenadeKind kind = replay::GrenadeKind::smoke;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t z = 0;
    replay::Side side = replay::Side::ct;
    std::uint64_t of = 0;
    std::uint32_t round = 0;
    std::optional<double> t;
    bool operator==(const OverlayGrenadeMark&) const = default;
};

struct OverlayPoints {
    std::string map;
    std::vector<std::string> matches; // ids of the matches that marks point to
    std::uint64_t skipped = 0; // matches in which the player does not play
    std::uint64_t left_out = 0; // older matches beyond those used
    std::vector<OverlayMark> deaths;
    std::vector<OverlayMark> kills;
    std::vector<OverlayGrenadeMark> grenades;
    bool operator==(const OverlayPoints&) const = default;
};

// Marks as positional arrays, the points as one compact object.
void write_json(base::json::Writer& out, const OverlayMark& mark);
void write_json(base::json::Writer& out, const OverlayGrenadeMark& mark);
void write_json(base::json::Writer& out, const OverlayPoints& points);

// The compact text; fails only on a text member that is not UTF-8.
base::Result<std::string, base::json::WriteError> to_json(const OverlayPoints& points);

} // namespace matches
