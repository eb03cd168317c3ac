/*
 * Turns raw JSON values into typed arena values and reports failure through the returned
 * ReadResult. The named readers forward to the read template, which calls the Codec of the
 * requested type, so what a reader accepts is changed in that codec and not here.
 * read_checked_recording differs in that it deals with null itself before it calls a codec.
 * Nothing here holds state between calls, so readers can be called in any order.
 */
#pragma once
// The readers of the arena's records and values by name. Each takes one raw value and gives the value or the first
// RawError, whose path holds the members and elements below the value (the caller adds its own). They are the
// Codec operations of codec.h under the names the other subsystems use.
#include "arena-format/arena.h"
#include "arena-format/raw/codec.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace arena::raw {

// T cannot be deduced from the argument, as it appears in the return type alone, so callers must
// write it: read<Zone>(value). The named functions below spare them that and, not being templates,
// can be passed as plain function pointers.
template <typename T> ReadResult<T> read(const RawValue& value)
{
    return Codec<T>::read(value);
}

// clang-format off
inline ReadResult<std::string> read_text(const RawValue& v) { return read<std::string>(v); }
inline ReadResult<bool> read_bool(const RawValue& v) { return read<bool>(v); }
inline ReadResult<double> read_number(const RawValue& v) { return read<double>(v); }
// The result holds -2147483648 to 2147483647. A member that may go higher needs read_u64 or
// another type, and read_u64 in turn has no room for a negative number.
inline ReadResult<std::int32_t> read_i32(const RawValue& v) { return read<std::int32_t>(v); }
inline ReadResult<std::uint64_t> read_u64(const RawValue& v) { return read<std::uint64_t>(v); }
inline ReadResult<std::vector<std::string>> read_text_list(const RawValue& v) { return read<std::vector<std::string>>(v); }
inline ReadResult<V3> read_v3(const RawValue& v) { return read<V3>(v); }
// Despite the word list, the result is a NumRange and not a vector as in read_text_list.
inline ReadResult<NumRange> read_number_list(const RawValue& v) { return read<NumRange>(v); }
inline ReadResult<PathSpan> read_path_span(const RawValue& v) { return read<PathSpan>(v); }
inline ReadResult<InputTick> read_input_tick(const RawValue& v) { return read<InputTick>(v); }
inline ReadResult<TrueOrText> read_true_or_text(const RawValue& v) { return read<TrueOrText>(v); }

inline ReadResult<Source> read_source(const RawValue& v) { return read<Source>(v); }
inline ReadResult<Player> read_player(const RawValue& v) { return read<Player>(v); }
inline ReadResult<Spawn> read_spawn(const RawValue& v) { return read<Spawn>(v); }
inline ReadResult<Bomb> read_bomb(const RawValue& v) { return read<Bomb>(v); }
inline ReadResult<Skill> read_skill(const RawValue& v) { return read<Skill>(v); }
inline ReadResult<Pacing> read_pacing(const RawValue& v) { return read<Pacing>(v); }
inline ReadResult<Rules> read_rules(const RawValue& v) { return read<Rules>(v); }
inline ReadResult<RankingJson> read_ranking(const RawValue& v) { return read<RankingJson>(v); }
inline ReadResult<Recipe> read_recipe(const RawValue& v) { return read<Recipe>(v); }
inline ReadResult<Bot> read_bot(const RawValue& v) { return read<Bot>(v); }
// Variant is a record of the arena and has nothing to do with std::variant, which holds a step's
// body.
inline ReadResult<Variant> read_variant(const RawValue& v) { return read<Variant>(v); }
inline ReadResult<Zone> read_zone(const RawValue& v) { return read<Zone>(v); }
inline ReadResult<Wall> read_wall(const RawValue& v) { return read<Wall>(v); }
inline ReadResult<Point> read_point(const RawValue& v) { return read<Point>(v); }
inline ReadResult<GuidePath> read_guide_path(const RawValue& v) { return read<GuidePath>(v); }
inline ReadResult<Zeduva> read_zeduva(const RawValue& v) { return read<Zeduva>(v); }
inline ReadResult<Route> read_route(const RawValue& v) { return read<Route>(v); }
inline ReadResult<WorldPart> read_world_part(const RawValue& v) { return read<WorldPart>(v); }
inline ReadResult<Prop> read_prop(const RawValue& v) { return read<Prop>(v); }
inline ReadResult<Solution> read_solution(const RawValue& v) { return read<Solution>(v); }
inline ReadResult<SolutionKill> read_solution_kill(const RawValue& v) { return read<SolutionKill>(v); }
// The type is qualified because target sets live in the nested namespace arena::targets.
inline ReadResult<targets::TargetSet> read_target_set(const RawValue& v) { return read<targets::TargetSet>(v); }
inline ReadResult<EventRow> read_event_row(const RawValue& v) { return read<EventRow>(v); }
// Reads an EventAction; the record codecs list a type ActionJson, which is a different name and
// not what callers get here.
inline ReadResult<EventAction> read_action(const RawValue& v) { return read<EventAction>(v); }
inline ReadResult<Condition> read_condition(const RawValue& v) { return read<Condition>(v); }
inline ReadResult<Step> read_step(const RawValue& v) { return read<Step>(v); }
inline ReadResult<Frame> read_recorded_frame(const RawValue& v) { return read<Frame>(v); }
inline ReadResult<PosKey> read_pos_key(const RawValue& v) { return read<PosKey>(v); }
inline ReadResult<YawKey> read_yaw_key(const RawValue& v) { return read<YawKey>(v); }
inline ReadResult<NumKey> read_num_key(const RawValue& v) { return read<NumKey>(v); }
inline ReadResult<BoolKey> read_bool_key(const RawValue& v) { return read<BoolKey>(v); }
inline ReadResult<OnSightKey> read_on_sight_key(const RawValue& v) { return read<OnSightKey>(v); }
inline ReadResult<StrKey> read_str_key(const RawValue& v) { return read<StrKey>(v); }
inline ReadResult<EvKey> read_ev_key(const RawValue& v) { return read<EvKey>(v); }
inline ReadResult<ThrowKey> read_throw_key(const RawValue& v) { return read<ThrowKey>(v); }
inline ReadResult<PracticeLock> read_practice_lock(const RawValue& v) { return read<PracticeLock>(v); }
inline ReadResult<FailRule> read_fail_rule(const RawValue& v) { return read<FailRule>(v); }
// clang-format on

// A recording: null reads as absent; any other value is read and checked (a refused check's text becomes the
// error's message, with an empty path).
inline ReadResult<std::optional<FramesJson>> read_checked_recording(const RawValue& v)
{
    // Null must be caught before the codec runs. It gives a successful result around an empty
    // optional, so a caller has two things to test: first whether reading failed, then whether
    // there is a recording.
    if (v.is_null())
        return std::optional<FramesJson>();
    auto recording = read<FramesJson>(v);
    // The two results differ in value type, so the failed one cannot be returned as it is. Its
    // error is passed on with nothing added to the path.
    if (!recording)
        return base::unexpected(recording.release_error());
    return std::optional<FramesJson>(recording.release_value());
}

} // namespace arena::raw
