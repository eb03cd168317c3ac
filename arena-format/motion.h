#pragma once
// A bot variant's compiled plan: a path of points and the steps the bot carries out one after the other. A step is
// written as an object of one member named after its kind, whose value is the step's data.
#include "arena-format/enums.h"
#include "arena-format/recording.h"
#include "arena-format/values.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace arena {

struct Step;

struct WaitStep {
    NumRange s;
    KeptMembers extra_members;
    bool operator==(const WaitStep&) const = default;
};

struct Until {
    std::optional<NumRange> time;
    std::optional<NumRange> reach;
    KeptMembers extra_members;
    bool operator==(const Until&) const = default;
};

struct MoveStep {
    PathSpan path;
    std::optional<Gait> gait;
    std::optional<Until> until;
    KeptMembers extra_members;
    bool operator==(const MoveStep&) const = default;
};

struct BackStep {
    PathSpan path;
    std::optional<Gait> gait;
    KeptMembers extra_members;
    bool operator==(const BackStep&) const = default;
};

struct JumpStep {
    V3 from;
    V3 to;
    std::optional<bool> crouch;
    KeptMembers extra_members;
    bool operator==(const JumpStep&) const = default;
};

struct PoseStep {
    std::optional<bool> crouch;
    std::optional<bool> walk;
    KeptMembers extra_members;
    bool operator==(const PoseStep&) const = default;
};

struct LookStep {
    double yaw = 0;
    std::optional<V3> at;
    std::optional<double> pitch;
    KeptMembers extra_members;
    bool operator==(const LookStep&) const = default;
};

struct ThrowAim {
    double pitch = 0;
    double yaw = 0;
    std::optional<Technique> technique;
    std::optional<ThrowClick> click;
    KeptMembers extra_members;
    bool operator==(const ThrowAim&) const = default;
};

struct ThrowRelease {
    V3 pos;
    V3 velocity;
    KeptMembers extra_members;
    bool operator==(const ThrowRelease&) const = default;
};

struct Throw {
    std::string item;
    std::optional<ThrowAim> aim;
    std::optional<ThrowRelease> release;
    std::optional<double> chance;
    std::optional<DifficultyPreset> from;
    KeptMembers extra_members;
    bool operator==(const Throw&) const = default;
};

struct RepeatStep {
    std::optional<NumRange> count;
    std::vector<Step> steps;
    KeptMembers extra_members;
    bool operator==(const RepeatStep&) const = default;
};

// The step kinds, in the order of Step's alternatives.
enum class StepKind : std::uint8_t { Weapon, Wait, Move, Back, Jump, Pose, Look, OnSight, Throw, Repeat, Frames };
template <> struct EnumNames<StepKind> {
    static constexpr std::array<base::json::EnumVariant, 11> variants { { { "Weapon", true }, { "Wait", true },
        { "Move", true }, { "Back", true }, { "Jump", true }, { "Pose", true }, { "Look", true }, { "OnSight", true },
        { "Throw", true }, { "Repeat", true }, { "Frames", true } } };
};

struct Step {
    // The alternative's position is the step's kind.
    using Body = std::variant<std::string, WaitStep, MoveStep, BackStep, JumpStep, PoseStep, LookStep, OnSightMode,
        Throw, RepeatStep, FramesJson>;
    Body body;

    StepKind kind() const { return static_cast<StepKind>(body.index()); }
    bool operator==(const Step&) const = default;
};

struct Motion {
    // Points of three numbers X, Y, Z.
    std::optional<std::vector<std::array<double, 3>>> path;
    std::optional<NumRange> start_extra;
    std::vector<Step> steps;
    KeptMembers extra_members;
    bool operator==(const Motion&) const = default;
};

} // namespace arena
