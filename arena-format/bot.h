/*
 * Describes bots as plain nested values: a bot owns its release, variants, randomness and
 * engagement, and points to zones, points and other bots by text alone. Nothing here checks that
 * such a name exists or that the members set together make sense. Most settings are optional, so a
 * reader can tell an unset one from a written zero or false.
 */
#pragma once
// The bots of an arena: where each stands, what releases it, the variants of its movement, how runs vary it and how
// it engages the player.
#include "arena-format/enums.h"
#include "arena-format/motion.h"
#include "arena-format/recording.h"
#include "arena-format/settings.h"
#include "arena-format/timeline.h"
#include "arena-format/values.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace arena {

// The trigger kind and the three names are independent fields, so a kind can be set without the
// name it would go with.
struct Release {
    ReleaseWhen when = ReleaseWhen::InTurn;
    std::optional<std::string> zone;
    std::optional<std::string> point;
    std::optional<std::string> bot;
    // Seconds between the trigger and the bot moving.
    std::optional<double> delay;
    KeptMembers extra_members;
    bool operator==(const Release&) const = default;
};

struct Recipe {
    RecipeKind kind = RecipeKind::Wide;
    std::optional<V3> to;
    std::optional<V3> aim;
    std::optional<NumRange> count;
    std::optional<NumRange> out;
    std::optional<NumRange> wait;
    std::optional<NumRange> extra_wait;
    std::optional<NumRange> side;
    std::optional<double> take_off;
    // Converting this optional to bool tests whether it is present, not its value: one holding
    // false still converts to true.
    std::optional<bool> crouch_jump;
    KeptMembers extra_members;
    bool operator==(const Recipe&) const = default;
};

struct Randomness {
    std::optional<NumRange> start;
    std::optional<double> waits;
    std::optional<double> speed;
    std::optional<double> reach;
    std::optional<double> offset;
    std::optional<double> offset_max;
    KeptMembers extra_members;
    bool operator==(const Randomness&) const = default;
};

struct Engage {
    std::optional<OnSightMode> on_sight;
    std::optional<OnLost> on_lost;
    std::optional<AtEnd> at_end;
    KeptMembers extra_members;
    bool operator==(const Engage&) const = default;
};

// The ways to describe movement are separate optionals and not a choice of one, so several can be
// set at once, such as frames together with motion.
struct Variant {
    std::string id;
    std::optional<std::string> name;
    std::optional<double> weight;
    std::optional<Recipe> recipe;
    std::optional<Timeline> timeline;
    std::optional<FramesJson> frames;
    // Has the same type as recipe but is stored and compared on its own, so setting one leaves the
    // other untouched.
    std::optional<Recipe> from;
    std::optional<Motion> motion;
    KeptMembers extra_members;
    bool operator==(const Variant&) const = default;
};

struct Bot {
    std::string id;
    std::optional<std::string> name;
    std::optional<bool> enabled;
    // Not optional, so a position that was never set cannot be told from the default one.
    V3 pos;
    std::optional<double> yaw;
    // Where layouts are compared, a bot without one is in layout 0.
    std::optional<std::int32_t> layout;
    std::optional<Release> release;
    std::optional<std::vector<Step>> before;
    // Variant has to be a complete type before the defaulted comparison below can compare these,
    // hence the order of the structs.
    std::optional<std::vector<Variant>> variants;
    std::optional<Randomness> randomness;
    std::optional<Engage> engage;
    std::optional<Skill> skill;
    std::optional<std::string> weapon;
    std::optional<std::string> agent;
    std::optional<std::string> team;
    std::optional<bool> always_plays;
    KeptMembers extra_members;
    bool operator==(const Bot&) const = default;
};

} // namespace arena
