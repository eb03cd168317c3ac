#pragma once
// The positional rows of match records: small records written as JSON arrays whose elements have fixed meanings by
// place. Readers take exactly the row's number of elements; pairs of one element type name themselves "an array of
// length 2" in errors, the others "a tuple of size N".
#include "base/json/raw_error.h"
#include "base/json/raw_value.h"
#include "base/json/writer.h"
#include "base/result.h"

#include <cstdint>

namespace replay {

// The ticks from `from` up to, not including, `until`.
struct TickSpan {
    std::uint32_t from = 0;
    std::uint32_t until = 0;
    bool operator==(const TickSpan&) const = default;
};

// From tick `from` up to, not including, `until`, the player `by` steered the bot `bot` (both player indexes).
struct TakeoverRow {
    std::uint32_t from = 0;
    std::uint32_t until = 0;
    std::uint64_t bot = 0;
    std::uint64_t by = 0;
    bool operator==(const TakeoverRow&) const = default;
};

// A counted shot of a player (player index) at a tick.
struct ShotRow {
    std::uint32_t tick = 0;
    std::uint64_t player = 0;
    bool operator==(const ShotRow&) const = default;
};

// A place at a tick, in whole world units.
struct PathPoint {
    std::uint32_t tick = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t z = 0;
    bool operator==(const PathPoint&) const = default;
};

// Where a thrower stood and the direction they faced, in whole degrees, when the grenade left the hand.
struct ThrowFrom {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t z = 0;
    std::int16_t yaw = 0;
    std::int16_t pitch = 0;
    bool operator==(const ThrowFrom&) const = default;
};

// A ground point that a fire reached; the height is left out.
struct BurnPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const BurnPoint&) const = default;
};

// A player's money and equipment from `tick` on, until the next row.
struct StateRow {
    std::uint32_t tick = 0;
    std::uint32_t money = 0;
    std::uint8_t armor = 0;
    bool helmet = false;
    bool defuser = false;
    bool bomb = false;
    // Grenades carried, by kind in the order of GrenadeKind.
    std::uint8_t smoke = 0;
    std::uint8_t flash = 0;
    std::uint8_t he = 0;
    std::uint8_t fire = 0;
    std::uint8_t decoy = 0;
    std::uint32_t equipment = 0;
    bool operator==(const StateRow&) const = default;
};

void write_json(base::json::Writer& out, const TickSpan& row);
void write_json(base::json::Writer& out, const TakeoverRow& row);
void write_json(base::json::Writer& out, const ShotRow& row);
void write_json(base::json::Writer& out, const PathPoint& row);
void write_json(base::json::Writer& out, const ThrowFrom& row);
void write_json(base::json::Writer& out, const BurnPoint& row);
void write_json(base::json::Writer& out, const StateRow& row);

// Each fails with the layer's type, length or range error of the first element that does not fit.
base::Result<TickSpan, base::json::RawError> read_tick_span(const base::json::RawValue& value);
base::Result<TakeoverRow, base::json::RawError> read_takeover_row(const base::json::RawValue& value);
base::Result<ShotRow, base::json::RawError> read_shot_row(const base::json::RawValue& value);
base::Result<PathPoint, base::json::RawError> read_path_point(const base::json::RawValue& value);
base::Result<ThrowFrom, base::json::RawError> read_throw_from(const base::json::RawValue& value);
base::Result<BurnPoint, base::json::RawError> read_burn_point(const base::json::RawValue& value);
base::Result<StateRow, base::json::RawError> read_state_row(const base::json::RawValue& value);

} // namespace replay
