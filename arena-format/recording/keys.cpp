/*
 * Reads the keyed lists of a recording through the codecs of parsed values. The functions that
 * take a recording pass its optional member and the matching reader to one helper, which calls the
 * reader only when the member is present. A failure carries the codec's message and nothing else
 * of its error.
 */
#include "arena-format/recording/keys.h"

#include "arena-format/raw/record_codecs.h"
#include "arena-format/value/codec.h"

#include <optional>

namespace {

using base::json::Value;
template <typename T> using KeyResult = base::Result<T, std::string>;

// The keys read by the key records' own tables, as the readers of parsed values read them.
template <typename Key> KeyResult<std::vector<Key>> read_keys(const Value& value)
{
    auto keys = arena::value::Codec<std::vector<Key>>::read(arena::value::Input(value));
    if (!keys)
        return base::unexpected(std::move(keys.error().message));
    return keys.release_value();
}

// Key appears in no parameter, so callers must name it; Read is deduced.
template <typename Key, typename Read>
KeyResult<std::vector<Key>> entries(const std::optional<Value>& member, Read&& read)
{
    if (!member)
        return std::vector<Key>();
    return read(*member);
}

} // namespace

KeyResult<std::vector<arena::EvKey>> arena::recording::ev_keys_from_value(const Value& value)
{
    return read_keys<EvKey>(value);
}

KeyResult<std::vector<arena::StrKey>> arena::recording::str_keys_from_value(const Value& value)
{
    return read_keys<StrKey>(value);
}

KeyResult<std::vector<arena::ThrowKey>> arena::recording::throw_keys_from_value(const Value& value)
{
    return read_keys<ThrowKey>(value);
}

KeyResult<std::vector<arena::EvKey>> arena::recording::fire_entries(const FramesJson& recording)
{
    return entries<EvKey>(recording.fire, ev_keys_from_value);
}

KeyResult<std::vector<arena::StrKey>> arena::recording::weapon_entries(const FramesJson& recording)
{
    return entries<StrKey>(recording.weapon, str_keys_from_value);
}

KeyResult<std::vector<arena::ThrowKey>> arena::recording::throw_entries(const FramesJson& recording)
{
    return entries<ThrowKey>(recording.throws, throw_keys_from_value);
}

double arena::recording::recording_length(const FramesJson& recording)
{
    // Written as a negation so that a NaN rate also gives 0, as zero and negative rates do.
    if (!(recording.rate > 0))
        return 0;
    // Frames mark the ends of intervals: 129 frames at rate 64 last 128 / 64 = 2 seconds.
    return (static_cast<double>(recording.frames.size()) - 1) / recording.rate;
}
