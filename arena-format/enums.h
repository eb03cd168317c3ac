/*
 * Ties each enumeration to a table of the words that stand for it in a document, so that one list
 * serves a type's spelling. Each enum has a specialization of EnumNames holding a constexpr array,
 * and enum_name turns a value into its word by using the value's number as the index into that
 * array. This works because the enumerators have no explicit numbers and so count from 0 without
 * gaps, and because each array lists its words in the enumerators' order. The compiler doesn't
 * check that order: an enumerator added, moved or removed needs the same change in its table, or
 * values are written under another value's name.
 */
#pragma once
// The arena document's enumerations and the names they are written with. A value is written by its variant name,
// and read from that name or from an object of one member named after it (base/json/enum_reader.h).
#include "base/json/enum_reader.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace arena {

// The variant names of an enumeration, in the order of its values.
template <typename E> struct EnumNames;

// The name a value is written with.
template <typename E> constexpr std::string_view enum_name(E value)
{
    // Precondition: the value is one of E's enumerators, since operator[] has no bounds check and
    // a number cast to E could lie past the table. For WinWhen::Survive the index is 2, which
    // gives "Survive". The view points into static data, so it stays valid after the call. An enum
    // without a specialization fails to compile here, as the primary template has no definition.
    return EnumNames<E>::variants[static_cast<std::size_t>(value)].name;
}

// How an arena is ranked.
enum class RankedKind : std::uint8_t { aim, awp, utility, movement };
// These words are lower case, like the enumerators, unlike the other word tables here.
// read_document copies them into CheckedArena::ranked through enum_name, so a changed spelling
// also changes that result.
template <> struct EnumNames<RankedKind> {
    // The outer braces are for std::array, the next for the array inside it, the innermost for
    // each EnumVariant. The stated size must follow the list: one word too many is a compile
    // error, but a size larger than the list leaves value-initialised entries at the end. As a
    // constexpr static member the table is implicitly inline, so the header can be included in
    // many source files.
    static constexpr std::array<base::json::EnumVariant, 4> variants { { { "aim" }, { "awp" }, { "utility" },
        { "movement" } } };
};

// The difficulty of a ranking or a solution; Smart follows each player's Elo.
enum class DifficultyChoice : std::uint8_t { Easy, Normal, Hard, Expert, Nightmare, Smart };
// The first five entries have the same numbers and words as DifficultyPreset, Easy 0 to Nightmare
// 4. Smart, number 5, has no counterpart there, so it must be dealt with before a choice is turned
// into a preset.
template <> struct EnumNames<DifficultyChoice> {
    static constexpr std::array<base::json::EnumVariant, 6> variants { { { "Easy" }, { "Normal" }, { "Hard" },
        { "Expert" }, { "Nightmare" }, { "Smart" } } };
};

// The fixed difficulties, easiest first.
enum class DifficultyPreset : std::uint8_t { Easy, Normal, Hard, Expert, Nightmare };
// Scoped enums compare by number, so Easy < Nightmare holds only as long as the enumerators stay
// in this order.
template <> struct EnumNames<DifficultyPreset> {
    static constexpr std::array<base::json::EnumVariant, 5> variants { { { "Easy" }, { "Normal" }, { "Hard" },
        { "Expert" }, { "Nightmare" } } };
};

// First is 0 here but 1 in LayoutPick, whose 0 is RandomOne; a value-initialised field of each
// type therefore picks differently.
enum class SpawnPick : std::uint8_t { First, Random };
template <> struct EnumNames<SpawnPick> {
    static constexpr std::array<base::json::EnumVariant, 2> variants { { { "First" }, { "Random" } } };
};

// The player's side.
enum class Team : std::uint8_t { T, CT, Any };
template <> struct EnumNames<Team> {
    static constexpr std::array<base::json::EnumVariant, 3> variants { { { "T" }, { "CT" }, { "Any" } } };
};

// None is a value with a written name of its own, "None", and so differs from an empty optional,
// which holds no value at all.
enum class Armor : std::uint8_t { None, Kevlar, KevlarHelmet };
template <> struct EnumNames<Armor> {
    static constexpr std::array<base::json::EnumVariant, 3> variants { { { "None" }, { "Kevlar" },
        { "KevlarHelmet" } } };
};

enum class Ammo : std::uint8_t { Normal, InfiniteReserve, InfiniteClip };
template <> struct EnumNames<Ammo> {
    static constexpr std::array<base::json::EnumVariant, 3> variants { { { "Normal" }, { "InfiniteReserve" },
        { "InfiniteClip" } } };
};

// Off is the last number, not 0: a value-initialised Damage is Normal.
enum class Damage : std::uint8_t { Normal, NoSelf, Off };
template <> struct EnumNames<Damage> {
    static constexpr std::array<base::json::EnumVariant, 3> variants { { { "Normal" }, { "NoSelf" }, { "Off" } } };
};

// The order in which bots come out.
enum class Order : std::uint8_t { Random, Listed };
template <> struct EnumNames<Order> {
    static constexpr std::array<base::json::EnumVariant, 2> variants { { { "Random" }, { "Listed" } } };
};

enum class LayoutPick : std::uint8_t { RandomOne, First };
template <> struct EnumNames<LayoutPick> {
    static constexpr std::array<base::json::EnumVariant, 2> variants { { { "RandomOne" }, { "First" } } };
};

enum class Respawn : std::uint8_t { Never, Endless };
template <> struct EnumNames<Respawn> {
    static constexpr std::array<base::json::EnumVariant, 2> variants { { { "Never" }, { "Endless" } } };
};

// AllBotsDead and Defused also name entries of EventKind under other numbers: Defused is 8 here
// and 28 there. Convert between the two by case, not by cast.
enum class WinWhen : std::uint8_t {
    AllBotsDead,
    Kills,
    Survive,
    TimeUp,
    Finish,
    RoutesPassed,
    ZeduvasLanded,
    TargetsHit,
    Defused
};
template <> struct EnumNames<WinWhen> {
    static constexpr std::array<base::json::EnumVariant, 9> variants { { { "AllBotsDead" }, { "Kills" }, { "Survive" },
        { "TimeUp" }, { "Finish" }, { "RoutesPassed" }, { "ZeduvasLanded" }, { "TargetsHit" }, { "Defused" } } };
};

// TimeUp is also a WinWhen, so the word alone doesn't tell winning from failing; the enum type
// does.
enum class FailRule : std::uint8_t { Died, DamageTaken, SprayBroken, TimeUp, RouteLeft, Exploded };
template <> struct EnumNames<FailRule> {
    static constexpr std::array<base::json::EnumVariant, 6> variants { { { "Died" }, { "DamageTaken" },
        { "SprayBroken" }, { "TimeUp" }, { "RouteLeft" }, { "Exploded" } } };
};

enum class AfterFail : std::uint8_t { Restart, Checkpoint, Continue };
template <> struct EnumNames<AfterFail> {
    static constexpr std::array<base::json::EnumVariant, 3> variants { { { "Restart" }, { "Checkpoint" },
        { "Continue" } } };
};

// What releases a bot.
enum class ReleaseWhen : std::uint8_t { InTurn, Start, ZoneEntered, PointSeen, BotDied, BotHurt, BotOut, Event };
// Several words are shared with EventKind, but neither numbers nor order agree: BotDied is 4 and
// BotHurt 5 here, while there BotHurt is 16 and BotDied 17.
template <> struct EnumNames<ReleaseWhen> {
    static constexpr std::array<base::json::EnumVariant, 8> variants { { { "InTurn" }, { "Start" }, { "ZoneEntered" },
        { "PointSeen" }, { "BotDied" }, { "BotHurt" }, { "BotOut" }, { "Event" } } };
};

enum class RecipeKind : std::uint8_t { Wide, Jiggle, JumpPeek, Wackamole, Turtle, Shoulder, Hold, Sidestep };
template <> struct EnumNames<RecipeKind> {
    static constexpr std::array<base::json::EnumVariant, 8> variants { { { "Wide" }, { "Jiggle" }, { "JumpPeek" },
        { "Wackamole" }, { "Turtle" }, { "Shoulder" }, { "Hold" }, { "Sidestep" } } };
};

enum class OnSightMode : std::uint8_t { Fight, Shoot, Ignore, Rush };
template <> struct EnumNames<OnSightMode> {
    static constexpr std::array<base::json::EnumVariant, 4> variants { { { "Fight" }, { "Shoot" }, { "Ignore" },
        { "Rush" } } };
};

// Hold and Rush have the same numbers in AtEnd, but 1 is Resume here and Loop there, so the two
// types are not interchangeable.
enum class OnLost : std::uint8_t { Hold, Resume, Rush };
template <> struct EnumNames<OnLost> {
    static constexpr std::array<base::json::EnumVariant, 3> variants { { { "Hold" }, { "Resume" }, { "Rush" } } };
};

enum class AtEnd : std::uint8_t { Hold, Loop, Rush };
template <> struct EnumNames<AtEnd> {
    static constexpr std::array<base::json::EnumVariant, 3> variants { { { "Hold" }, { "Loop" }, { "Rush" } } };
};

enum class BombSite : std::uint8_t { A, B };
template <> struct EnumNames<BombSite> {
    static constexpr std::array<base::json::EnumVariant, 2> variants { { { "A" }, { "B" } } };
};

// None is 0, so a value-initialised BombKit is None rather than Given.
enum class BombKit : std::uint8_t { None, Given };
template <> struct EnumNames<BombKit> {
    static constexpr std::array<base::json::EnumVariant, 2> variants { { { "None" }, { "Given" } } };
};

enum class ZoneShape : std::uint8_t { Box, Cylinder };
template <> struct EnumNames<ZoneShape> {
    static constexpr std::array<base::json::EnumVariant, 2> variants { { { "Box" }, { "Cylinder" } } };
};

// Fail and Marker recur in WallRole, and Wake and Marker in PointRole, each numbered afresh:
// Marker is 5 here and 1 in both others. The separate types keep a role such as Keep from being
// given to a wall or a point.
enum class ZoneRole : std::uint8_t { Fail, Keep, Checkpoint, Finish, Wake, Marker };
template <> struct EnumNames<ZoneRole> {
    static constexpr std::array<base::json::EnumVariant, 6> variants { { { "Fail" }, { "Keep" }, { "Checkpoint" },
        { "Finish" }, { "Wake" }, { "Marker" } } };
};

enum class OnLeave : std::uint8_t { Fail, Push };
template <> struct EnumNames<OnLeave> {
    static constexpr std::array<base::json::EnumVariant, 2> variants { { { "Fail" }, { "Push" } } };
};

enum class WallRole : std::uint8_t { Fail, Marker };
template <> struct EnumNames<WallRole> {
    static constexpr std::array<base::json::EnumVariant, 2> variants { { { "Fail" }, { "Marker" } } };
};

enum class PointRole : std::uint8_t { Wake, Marker };
template <> struct EnumNames<PointRole> {
    static constexpr std::array<base::json::EnumVariant, 2> variants { { { "Wake" }, { "Marker" } } };
};

// Walk is 1 here and in Gait, but Run is 2 here and 0 there; a cast between them would turn Run
// into Crouch.
enum class Technique : std::uint8_t { Stand, Walk, Run, Jump, RunJump };
template <> struct EnumNames<Technique> {
    static constexpr std::array<base::json::EnumVariant, 5> variants { { { "Stand" }, { "Walk" }, { "Run" }, { "Jump" },
        { "RunJump" } } };
};

enum class ThrowClick : std::uint8_t { Left, Right, Both };
template <> struct EnumNames<ThrowClick> {
    static constexpr std::array<base::json::EnumVariant, 3> variants { { { "Left" }, { "Right" }, { "Both" } } };
};

// A value-initialised mode is Race, as Off is 2; switching the ghost off has to be set explicitly.
enum class RouteGhostMode : std::uint8_t { Race, Loop, Off };
template <> struct EnumNames<RouteGhostMode> {
    static constexpr std::array<base::json::EnumVariant, 3> variants { { { "Race" }, { "Loop" }, { "Off" } } };
};

enum class WorldKind : std::uint8_t { Smoke, Fire, Door, Vent, Glass };
template <> struct EnumNames<WorldKind> {
    static constexpr std::array<base::json::EnumVariant, 5> variants { { { "Smoke" }, { "Fire" }, { "Door" },
        { "Vent" }, { "Glass" } } };
};

// One list of states serves the whole of WorldKind. The types alone don't exclude a pair such as
// Smoke with Locked.
enum class WorldState : std::uint8_t { Open, Closed, Locked, Intact, Broken };
template <> struct EnumNames<WorldState> {
    static constexpr std::array<base::json::EnumVariant, 5> variants { { { "Open" }, { "Closed" }, { "Locked" },
        { "Intact" }, { "Broken" } } };
};

// The behaviour of a prop.
enum class PropKind : std::uint8_t { Normal, Bhop, Launch, Break };
template <> struct EnumNames<PropKind> {
    static constexpr std::array<base::json::EnumVariant, 4> variants { { { "Normal" }, { "Bhop" }, { "Launch" },
        { "Break" } } };
};

// The trigger kinds of event rows.
enum class EventKind : std::uint8_t {
    // Numbers run from Start at 0 to Exploded at 29. An entry put in the middle shifts those after
    // it, so its word belongs at the same place in the table below and the size there grows by
    // one.
    Start,
    Reset,
    Timer,
    Every,
    ZoneEntered,
    ZoneLeft,
    WallCrossed,
    PointSeen,
    Fired,
    StoppedFiring,
    Damaged,
    Died,
    Jumped,
    ThrewGrenade,
    BotOut,
    BotSpottedPlayer,
    BotHurt,
    BotDied,
    VariantEnded,
    GrenadeDetonated,
    CounterReached,
    AllBotsDead,
    LayoutCleared,
    TargetHit,
    TargetMissed,
    BombPlanted,
    DefuseStarted,
    DefuseAborted,
    Defused,
    Exploded
};
// The rows of this table don't match the enum's one-per-line layout, so count when editing:
// BombPlanted is number 25 and begins the last row.
template <> struct EnumNames<EventKind> {
    static constexpr std::array<base::json::EnumVariant, 30> variants { { { "Start" }, { "Reset" }, { "Timer" },
        { "Every" }, { "ZoneEntered" }, { "ZoneLeft" }, { "WallCrossed" }, { "PointSeen" }, { "Fired" },
        { "StoppedFiring" }, { "Damaged" }, { "Died" }, { "Jumped" }, { "ThrewGrenade" }, { "BotOut" },
        { "BotSpottedPlayer" }, { "BotHurt" }, { "BotDied" }, { "VariantEnded" }, { "GrenadeDetonated" },
        { "CounterReached" }, { "AllBotsDead" }, { "LayoutCleared" }, { "TargetHit" }, { "TargetMissed" },
        { "BombPlanted" }, { "DefuseStarted" }, { "DefuseAborted" }, { "Defused" }, { "Exploded" } } };
};

enum class EventSound : std::uint8_t { Beep, Ding, Success, Failure, Alert, Countdown, Hit, Go };
template <> struct EnumNames<EventSound> {
    static constexpr std::array<base::json::EnumVariant, 8> variants { { { "Beep" }, { "Ding" }, { "Success" },
        { "Failure" }, { "Alert" }, { "Countdown" }, { "Hit" }, { "Go" } } };
};

// Run comes first and is thus the value-initialised gait.
enum class Gait : std::uint8_t { Run, Walk, Crouch };
template <> struct EnumNames<Gait> {
    static constexpr std::array<base::json::EnumVariant, 3> variants { { { "Run" }, { "Walk" }, { "Crouch" } } };
};

// A practice option that an arena fixes.
enum class PracticeLock : std::uint8_t {
    Difficulty,
    AtOnce,
    Wait,
    Repeat,
    Weapon,
    HeadshotOnly,
    XRay,
    ShowPath,
    Impacts,
    SprayPattern,
    InfiniteAmmo,
    NoSpread,
    Blood,
    Hud,
    TargetSize
};
// TargetSize, number 14, is the last of 15 entries; a new lock is simplest to add after it in both
// lists, which leaves the existing numbers alone.
template <> struct EnumNames<PracticeLock> {
    static constexpr std::array<base::json::EnumVariant, 15> variants { { { "Difficulty" }, { "AtOnce" }, { "Wait" },
        { "Repeat" }, { "Weapon" }, { "HeadshotOnly" }, { "XRay" }, { "ShowPath" }, { "Impacts" }, { "SprayPattern" },
        { "InfiniteAmmo" }, { "NoSpread" }, { "Blood" }, { "Hud" }, { "TargetSize" } } };
};

// The comparison of an event condition; written "==", "!=", "<", "<=", ">", ">=".
enum class CompareOp : std::uint8_t { equal, not_equal, less, less_or_equal, greater, greater_or_equal };
// Here the words are symbols that can't be C++ identifiers, so the enumerators' names give no help
// in spotting a wrong order. less_or_equal is 3 and must meet "<=" at index 3; swapping two
// entries would write a condition with another comparison.
template <> struct EnumNames<CompareOp> {
    static constexpr std::array<base::json::EnumVariant, 6> variants { { { "==" }, { "!=" }, { "<" }, { "<=" }, { ">" },
        { ">=" } } };
};

} // namespace arena
