/*
 * Plain data for a bot's timeline, with no behaviour beyond comparison. Optional members keep "not
 * given" apart from a given default or an empty list, and each struct carries its extra members
 * along. The defaulted comparisons take in every member, so a newly added field counts towards
 * equality by itself, provided its type can be compared.
 */
#pragma once
// A bot variant's timeline: one track per aspect of the bot, each a list of keys placed at a time `T` in seconds.
#include "arena-format/enums.h"
#include "arena-format/values.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace arena {

struct PosKey {
    double t = 0;
    V3 v;
    std::optional<bool> smooth;
    std::optional<double> wait;
    std::optional<bool> cut;
    std::optional<bool> jump;
    std::optional<bool> crouch_jump;
    KeptMembers extra_members;
    bool operator==(const PosKey&) const = default;
};

// `at` is held beside `v` and does not replace it: both can be set, and nothing here decides
// between them.
struct YawKey {
    double t = 0;
    double v = 0;
    std::optional<V3> at;
    KeptMembers extra_members;
    bool operator==(const YawKey&) const = default;
};

struct NumKey {
    double t = 0;
    double v = 0;
    KeptMembers extra_members;
    bool operator==(const NumKey&) const = default;
};

struct BoolKey {
    double t = 0;
    bool v = false;
    KeptMembers extra_members;
    bool operator==(const BoolKey&) const = default;
};

// A default-constructed key holds `Fight`, not an unset mode.
struct OnSightKey {
    double t = 0;
    OnSightMode v = OnSightMode::Fight;
    KeptMembers extra_members;
    bool operator==(const OnSightKey&) const = default;
};

struct StrKey {
    double t = 0;
    std::string v;
    KeptMembers extra_members;
    bool operator==(const StrKey&) const = default;
};

// Has no value of its own: apart from extra members, the time is all that it says.
struct EvKey {
    double t = 0;
    KeptMembers extra_members;
    bool operator==(const EvKey&) const = default;
};

struct ThrowKey {
    double t = 0;
    std::string item;
    // Points of four numbers: a time followed by X, Y, Z.
    std::optional<std::vector<std::array<double, 4>>> path;
    std::optional<double> det;
    std::optional<double> end;
    KeptMembers extra_members;
    bool operator==(const ThrowKey&) const = default;
};

// An unset track and an empty one compare as different, and so do two tracks with the same keys in
// another order. Nothing here sorts keys by time or checks them.
struct Timeline {
    std::optional<std::int32_t> fps;
    std::optional<double> hold;
    std::optional<std::vector<PosKey>> pos;
    std::optional<std::vector<YawKey>> yaw;
    std::optional<std::vector<NumKey>> pitch;
    std::optional<std::vector<BoolKey>> walk;
    std::optional<std::vector<BoolKey>> crouch;
    std::optional<std::vector<OnSightKey>> on_sight;
    std::optional<bool> timed;
    std::optional<std::vector<BoolKey>> air;
    std::optional<std::vector<BoolKey>> alive;
    std::optional<std::vector<NumKey>> health;
    std::optional<std::vector<StrKey>> weapon;
    std::optional<std::vector<EvKey>> fire;
    // `throw` is a C++ keyword and cannot name a member.
    std::optional<std::vector<ThrowKey>> throws;
    KeptMembers extra_members;
    bool operator==(const Timeline&) const = default;
};

} // namespace arena
