#pragma once
// A bot's "Randomness", how much each run of it differs (its wait before it moves, the spread of its waits, speed and
// reach, the offset of the whole variant and the offset that fits), its presets and its named edits.
#include "base/json/value.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

namespace editor::arena {

using base::json::Value;

// The spreads a preset sets and the custom rows edit.
enum class Spread : std::uint8_t { Waits, Speed, Reach, Offset };

// The member a spread is written under.
std::string_view spread_member(Spread spread);
// What a spread reads as when it is not written: 0.25 for Waits, 0 for the others.
double spread_default(Spread spread);

class RandomnessRef {
public:
    // None: the bot has no Randomness.
    explicit RandomnessRef(const Value* randomness) : randomness_(randomness) {}

    const Value* value() const { return randomness_; }
    // The spread; its default when missing or not a number.
    double spread(Spread spread) const;
    // "OffsetMax", the offset that fits without a wall in the way; none when missing or not a number.
    std::optional<double> offset_max() const;
    // Whether "OffsetMax" is written at all.
    bool has_offset_max() const;
    // The elements of "Start" when it is an array (the bot's own wait before it moves); none otherwise.
    std::optional<std::span<const Value>> start() const;

private:
    const Value* randomness_;
};

// A wait range read from two numbers, `fallback` for an end that is no number.
std::pair<double, double> wait_of(std::span<const Value> ends, std::pair<double, double> fallback);
// The wait of a bot that comes out in turn: its own Randomness "Start" (an end that is no number reads 0), else the
// arena's Pacing "Wait" (0.6 and 2.0 where an end is no number); none without either.
std::optional<std::pair<double, double>> bot_wait(const Value& bot, const Value& arena);
// The arena's Pacing "Wait" when it is an array.
std::optional<std::span<const Value>> arena_wait_of(const Value& arena);

// The named presets, lowest first, and the spreads they write.
inline constexpr std::array<std::string_view, 3> randomness_presets = {"Low", "Medium", "High"};
// The preset whose spreads the randomness matches within 1e-9; none for custom values. Start and OffsetMax play no
// part.
std::optional<std::string_view> randomness_preset_of(const RandomnessRef& randomness);
// The spreads of a preset; none for any other name.
std::optional<std::array<double, 4>> preset_spreads(std::string_view preset);

// Sets (a value, by the arena number rule) or removes (none) a member of the bot's Randomness; an offset of 0 or
// less takes the OffsetMax with it, and an emptied Randomness goes.
void set_randomness_member(Value& bot, std::string_view member, std::optional<double> value);
// The bot's own wait before it moves, as Randomness "Start".
void set_start_wait(Value& bot, std::pair<double, double> range);

} // namespace editor::arena
