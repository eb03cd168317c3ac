#pragma once
// The check every recording passes when it is read: its Throws, Weapon and Fire members, held as free JSON, must be
// lists of throw, weapon and fire keys. Nothing else (times, order, frames) is checked here.
#include "arena-format/recording.h"
#include "base/result.h"

#include <string>

namespace arena::recording {

// Nothing, or the refusal of the first faulty list in the order Throws, Weapon, Fire: "Frames.Throws: ",
// "Frames.Weapon: " or "Frames.Fire: " followed by the reading error.
base::Result<void, std::string> check_frames(const FramesJson& recording);

} // namespace arena::recording
