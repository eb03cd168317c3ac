#pragma once
// One round of a read match: every player's sampled track and the round's kills, blinds, shots, grenades and bomb
// events. Players are named by their index into the header's players, and a track's samples lie the header's
// `step` ticks apart from `t0`. Its JSON text is a round frame of a match file and the body of the replay page's
// round request.
#include "replay/enums.h"
#include "replay/rows.h"

#include "base/json/parse_error.h"
#include "base/json/raw_error.h"
#include "base/json/raw_value.h"
#include "base/json/writer.h"
#include "base/result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace replay {

// One column per member, one element per sample, so that a sample costs only its numbers in the text.
struct PlayerTrack {
    std::vector<std::int32_t> x;
    std::vector<std::int32_t> y;
    std::vector<std::int32_t> z;
    std::vector<std::int16_t> yaw; // whole degrees
    std::vector<std::uint8_t> hp;
    std::vector<std::uint16_t> w; // index into the header's weapons
    std::vector<std::uint8_t> f; // flag bits; 1 while the player is alive
    std::vector<StateRow> state; // one row per change, in tick order
    bool operator==(const PlayerTrack&) const = default;
};

struct KillRow {
    std::uint32_t tick = 0;
    std::uint64_t victim = 0;
    std::optional<std::uint64_t> attacker; // none when the killer is no listed player
    std::optional<std::uint64_t> assister;
    std::string weapon;
    bool headshot = false;
    bool wallbang = false;
    bool through_smoke = false;
    bool noscope = false;
    bool flash_assist = false;
    bool attacker_blind = false;
    bool operator==(const KillRow&) const = default;
};

struct BlindRow {
    std::uint32_t tick = 0;
    std::uint64_t victim = 0;
    std::optional<std::uint64_t> attacker;
    // How long the victim stays blind. A value that is not finite is written as null, which does not read back.
    float seconds = 0;
    bool operator==(const BlindRow&) const = default;
};

struct GrenadeRow {
    std::uint32_t index = 0; // the grenade's number, by which a practise request names it
    GrenadeKind kind = GrenadeKind::smoke;
    std::optional<std::uint64_t> thrower;
    std::uint32_t thrown = 0; // tick of the throw
    std::optional<ThrowFrom> from;
    std::vector<PathPoint> path; // the flight, in tick order
    std::optional<PathPoint> detonated;
    std::optional<std::uint32_t> end; // tick at which its effect ended, when known
    std::vector<BurnPoint> burn;
    bool operator==(const GrenadeRow&) const = default;
};

struct BombRow {
    std::uint32_t tick = 0;
    BombEventKind kind = BombEventKind::pickup;
    std::optional<std::uint64_t> player;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t z = 0;
    bool operator==(const BombRow&) const = default;
};

struct RoundData {
    std::uint32_t t0 = 0; // tick of sample 0
    std::uint32_t n = 0; // samples per track column
    std::vector<std::optional<PlayerTrack>> players; // one per header player; none when not in the round
    std::vector<KillRow> kills;
    std::vector<BlindRow> blinds;
    std::vector<ShotRow> shots;
    std::vector<GrenadeRow> grenades;
    std::vector<BombRow> bomb;
    bool operator==(const RoundData&) const = default;
};

// Each record as one compact JSON object holding every member in its fixed order; none is ever left out.
void write_json(base::json::Writer& out, const PlayerTrack& track);
void write_json(base::json::Writer& out, const KillRow& row);
void write_json(base::json::Writer& out, const BlindRow& row);
void write_json(base::json::Writer& out, const GrenadeRow& row);
void write_json(base::json::Writer& out, const BombRow& row);
void write_json(base::json::Writer& out, const RoundData& round);

// The compact text of a round; fails only on a text member that is not UTF-8.
base::Result<std::string, base::json::WriteError> to_json(const RoundData& round);

// A round from a value (an object, or an array of the members in order): unknown members skipped, a known one
// given twice refused, every member required but the optional player indexes and the grenade's `from`,
// `detonated` and `end` (absent or null: none). Fails with the first error, naming the member's path.
base::Result<RoundData, base::json::RawError> read_round_data(const base::json::RawValue& value);

// The same from a whole text (white space may follow the value); a failure tells its line and column.
base::Result<RoundData, base::json::ParseError> parse_round_data(std::string_view text);

} // namespace replay
