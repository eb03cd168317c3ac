#pragma once
// The home folder in which the launcher looks for Steam: its folders there (~/.steam/steam, ~/.local/share/Steam and
// the others of the install search), the CS2 installs in their libraries and the client library that the local
// server needs (~/.steam/sdk64/steamclient.so).
#include "core/config/from_env.h"

#include <filesystem>
#include <optional>

namespace desktop::cs2 {

// The variable through which a development build is given a home of its own to find Steam in: a stand-in Steam is
// then found without a link into the player's own ~/.steam.
inline constexpr std::string_view steam_home_variable = "QUARRO_STEAM_HOME";

// The folder `steam_home_variable` names when the build allows the environment and it is an absolute path; else
// HOME (USERPROFILE without it), else none. A value that is set but unusable is logged once and ignored.
std::optional<std::filesystem::path> steam_home(bool allow_env, const config::EnvLookup& env);

// The same for this build over the process environment.
std::optional<std::filesystem::path> steam_home();

} // namespace desktop::cs2
