#pragma once
// What the play form of a set, arena or zeduva asks to play.
#include "core/state/app_state.h"

#include <optional>
#include <string_view>

namespace routes::training {

// The item of the play form's fields, each trimmed of white space and used only when not empty: a set alone that
// is a UUID, an arena, or an arena with a zeduva. Nothing for any other combination (a set with an arena or
// zeduva, a set that is not a UUID, a zeduva without an arena, nothing at all).
std::optional<state::LaunchAsk> play_target(std::string_view set, std::string_view arena, std::string_view zeduva);

} // namespace routes::training
