#pragma once
// A take recorded in game written into the open arena: a new or re-recorded zeduva, bot variant or route.
#include "base/json/value.h"
#include "base/result.h"

#include <string>
#include <string_view>
#include <vector>

namespace editor::play {

// Writes the take; the summary ("new zeduva l2", "variant v1 of b1 re-recorded", ...) or why it can't (the arena is
// then unchanged). `kind` is the capture's "zeduva", "variant" or "route"; `target` what the capture was asked for.
base::Result<std::string, std::string> apply_take(base::json::Value& arena, std::string_view kind,
                                                  const base::json::Value& target, const base::json::Value& take);

// A copy of a recording take ("Rate" and at least two "Frames" of x, y, z, p and w), or why it isn't one.
base::Result<base::json::Value, std::string> check_recording(const base::json::Value& take);

// prefix + the first n from 1 that is not taken.
std::string fresh_id(std::string_view prefix, const std::vector<std::string>& taken);

} // namespace editor::play
