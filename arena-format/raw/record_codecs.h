/*
 * Stops each source file that includes it from instantiating the listed codecs again, which leaves
 * the linker to find the single copy. A listed type therefore needs a matching explicit
 * instantiation definition in exactly one source file, in both namespaces where both declare it.
 * The raw list comes first and the value list repeats its order. A new record takes a member table
 * and two definitions in a source file, then one line in each list here.
 */
#pragma once
// The record types whose Codec and value::Codec are instantiated once, beside its member table, and only declared
// everywhere else.
#include "arena-format/arena.h"
#include "arena-format/raw/codec.h"
#include "arena-format/value/codec.h"

namespace arena::raw {

// Declared for the raw codec alone: the value list below begins with Source, so the two lists
// differ by this one entry.
extern template struct Codec<V3>;
extern template struct Codec<Source>;
extern template struct Codec<RankingJson>;
extern template struct Codec<Skill>;
extern template struct Codec<Pacing>;
extern template struct Codec<Win>;
extern template struct Codec<Rules>;
extern template struct Codec<Loadout>;
extern template struct Codec<Spawn>;
extern template struct Codec<Player>;
extern template struct Codec<Bomb>;
extern template struct Codec<Release>;
extern template struct Codec<Recipe>;
extern template struct Codec<Randomness>;
extern template struct Codec<Engage>;
extern template struct Codec<Variant>;
extern template struct Codec<Bot>;
extern template struct Codec<PosKey>;
extern template struct Codec<YawKey>;
extern template struct Codec<NumKey>;
extern template struct Codec<BoolKey>;
extern template struct Codec<OnSightKey>;
extern template struct Codec<StrKey>;
extern template struct Codec<EvKey>;
extern template struct Codec<ThrowKey>;
extern template struct Codec<Timeline>;
// The twelve types from here to Motion have their definitions in motion_records.cpp. Step is not
// among them, because its codecs are full specializations with ordinary functions, for which an
// extern template declaration would have no effect.
extern template struct Codec<WaitStep>;
extern template struct Codec<Until>;
extern template struct Codec<MoveStep>;
extern template struct Codec<BackStep>;
extern template struct Codec<JumpStep>;
extern template struct Codec<PoseStep>;
extern template struct Codec<LookStep>;
extern template struct Codec<ThrowAim>;
extern template struct Codec<ThrowRelease>;
extern template struct Codec<Throw>;
extern template struct Codec<RepeatStep>;
extern template struct Codec<Motion>;
extern template struct Codec<Frame>;
extern template struct Codec<Inputs>;
// The fifteen types from here to Solution are defined in place_records.cpp, in the same order.
extern template struct Codec<Zone>;
extern template struct Codec<Wall>;
extern template struct Codec<Point>;
extern template struct Codec<GuidePath>;
extern template struct Codec<Flight>;
extern template struct Codec<Zeduva>;
extern template struct Codec<Route>;
extern template struct Codec<WorldPart>;
extern template struct Codec<PropForce>;
extern template struct Codec<Prop>;
// The inner namespace is written out, since lookup from arena::raw reaches names in arena but not
// those in arena::targets.
extern template struct Codec<targets::TargetGrid>;
extern template struct Codec<targets::TargetMove>;
extern template struct Codec<targets::TargetSet>;
extern template struct Codec<SolutionKill>;
extern template struct Codec<Solution>;
extern template struct Codec<EventWhen>;
extern template struct Codec<Condition>;
extern template struct Codec<ActionJson>;
extern template struct Codec<EventRow>;
extern template struct Codec<Arena>;

} // namespace arena::raw

namespace arena::value {

// This Codec is a different template from the one above, though the names are equal; the enclosing
// namespace decides which is meant. An entry in one list does nothing for the other, so a type
// left out here would have its value codec instantiated in each file that uses it.
extern template struct Codec<Source>;
extern template struct Codec<RankingJson>;
extern template struct Codec<Skill>;
extern template struct Codec<Pacing>;
extern template struct Codec<Win>;
extern template struct Codec<Rules>;
extern template struct Codec<Loadout>;
extern template struct Codec<Spawn>;
extern template struct Codec<Player>;
extern template struct Codec<Bomb>;
extern template struct Codec<Release>;
extern template struct Codec<Recipe>;
extern template struct Codec<Randomness>;
extern template struct Codec<Engage>;
extern template struct Codec<Variant>;
extern template struct Codec<Bot>;
extern template struct Codec<PosKey>;
extern template struct Codec<YawKey>;
extern template struct Codec<NumKey>;
extern template struct Codec<BoolKey>;
extern template struct Codec<OnSightKey>;
extern template struct Codec<StrKey>;
extern template struct Codec<EvKey>;
extern template struct Codec<ThrowKey>;
extern template struct Codec<Timeline>;
// As in the raw list, the definitions of this group stand in motion_records.cpp, each directly
// below its raw counterpart.
extern template struct Codec<WaitStep>;
extern template struct Codec<Until>;
extern template struct Codec<MoveStep>;
extern template struct Codec<BackStep>;
extern template struct Codec<JumpStep>;
extern template struct Codec<PoseStep>;
extern template struct Codec<LookStep>;
extern template struct Codec<ThrowAim>;
extern template struct Codec<ThrowRelease>;
extern template struct Codec<Throw>;
extern template struct Codec<RepeatStep>;
extern template struct Codec<Motion>;
extern template struct Codec<Frame>;
extern template struct Codec<Inputs>;
// The value codecs of this group are defined in place_records.cpp, up to and including Solution.
extern template struct Codec<Zone>;
extern template struct Codec<Wall>;
extern template struct Codec<Point>;
extern template struct Codec<GuidePath>;
extern template struct Codec<Flight>;
extern template struct Codec<Zeduva>;
extern template struct Codec<Route>;
extern template struct Codec<WorldPart>;
extern template struct Codec<PropForce>;
extern template struct Codec<Prop>;
extern template struct Codec<targets::TargetGrid>;
extern template struct Codec<targets::TargetMove>;
extern template struct Codec<targets::TargetSet>;
extern template struct Codec<SolutionKill>;
extern template struct Codec<Solution>;
extern template struct Codec<EventWhen>;
extern template struct Codec<Condition>;
extern template struct Codec<ActionJson>;
extern template struct Codec<EventRow>;
extern template struct Codec<Arena>;

} // namespace arena::value
