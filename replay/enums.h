#pragma once
// The enumerations of match records and their wire names. Each enumeration numbers its values in the order of its
// names, and that number is what a point row may carry in place of the name.
#include "base/json/enum_reader.h"
#include "base/json/raw_error.h"
#include "base/json/raw_value.h"
#include "base/result.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace replay {

// Where a match came from.
enum class Source : std::uint8_t { faceit, valve, other };
using MatchSource = Source;

enum class Side : std::uint8_t { ct, t };

enum class RoundEndReason : std::uint8_t {
    elimination,
    bomb, // the bomb went off
    defuse, // the bomb was defused
    time, // time ran out
    other,
};

enum class BuyKind : std::uint8_t { eco, force, full, pistol };

// The order is also that of the grenade counts of a state row.
enum class GrenadeKind : std::uint8_t { smoke, flash, he, fire, decoy };

enum class BombEventKind : std::uint8_t { pickup, drop, plant_start, planted, defuse_start, defused, exploded };

enum class MarkerKind : std::uint8_t { untraded_death, team_flash, died_with_grenades, lost_advantage };

// The wire names of an enumeration, in the order of its values.
template <typename E> struct WireNames;
template <> struct WireNames<Source> {
    static constexpr base::json::EnumVariant names[] = { { "faceit" }, { "valve" }, { "other" } };
};
template <> struct WireNames<Side> {
    static constexpr base::json::EnumVariant names[] = { { "ct" }, { "t" } };
};
template <> struct WireNames<RoundEndReason> {
    static constexpr base::json::EnumVariant names[]
        = { { "elimination" }, { "bomb" }, { "defuse" }, { "time" }, { "other" } };
};
template <> struct WireNames<BuyKind> {
    static constexpr base::json::EnumVariant names[] = { { "eco" }, { "force" }, { "full" }, { "pistol" } };
};
template <> struct WireNames<GrenadeKind> {
    static constexpr base::json::EnumVariant names[] = { { "smoke" }, { "flash" }, { "he" }, { "fire" }, { "decoy" } };
};
template <> struct WireNames<BombEventKind> {
    static constexpr base::json::EnumVariant names[] = { { "pickup" }, { "drop" }, { "plant_start" }, { "planted" },
        { "defuse_start" }, { "defused" }, { "exploded" } };
};
template <> struct WireNames<MarkerKind> {
    static constexpr base::json::EnumVariant names[]
        = { { "untraded_death" }, { "team_flash" }, { "died_with_grenades" }, { "lost_advantage" } };
};

template <typename E> std::string_view wire_name(E value)
{
    return base::json::enum_name(value, std::span(WireNames<E>::names));
}

// A value written as its wire name, or as the one-member object {"<name>":null}. Any other name fails with
// "unknown variant `x`, expected ..." listing the names in order; numbers are refused.
template <typename E> base::Result<E, base::json::RawError> read_wire_enum(const base::json::RawValue& value)
{
    return base::json::read_enum<E>(value, WireNames<E>::names);
}

} // namespace replay
