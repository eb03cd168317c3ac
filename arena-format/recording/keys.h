#pragma once
// The keyed lists of a recording (Throws, Weapon, Fire), which the recording holds as free JSON, read as typed keys.
// Failures are the reading error's text alone, without a path: "missing field `T`", "invalid type: map, expected a
// sequence".
#include "arena-format/recording.h"
#include "arena-format/timeline.h"
#include "base/json/value.h"
#include "base/result.h"

#include <string>
#include <vector>

namespace arena::recording {

// A JSON array of objects, each with the number `T` and its other members kept.
base::Result<std::vector<EvKey>, std::string> ev_keys_from_value(const base::json::Value& value);
// The same with the text `V` as well.
base::Result<std::vector<StrKey>, std::string> str_keys_from_value(const base::json::Value& value);
// The same with the text `Item`, and `Path` (null or a list of four-number arrays), `Det` and `End` (null or
// numbers), each optional.
base::Result<std::vector<ThrowKey>, std::string> throw_keys_from_value(const base::json::Value& value);

// A recording's lists; an absent member gives an empty list.
base::Result<std::vector<EvKey>, std::string> fire_entries(const FramesJson& recording);
base::Result<std::vector<StrKey>, std::string> weapon_entries(const FramesJson& recording);
base::Result<std::vector<ThrowKey>, std::string> throw_entries(const FramesJson& recording);

// The recording's length in seconds: (frames - 1) / rate when the rate is above 0, else 0.
double recording_length(const FramesJson& recording);

} // namespace arena::recording
