#pragma once
// The page language a player chose, kept across runs. A signed-in player's language lives in the account; one chosen
// while signed out would otherwise be lost with the launcher's memory, and the next start would speak the system's
// language again.
#include "core/state/app_state.h"

#include <filesystem>
#include <string_view>

namespace state {

// Keeps the chosen language in `file` from now on, and takes the language kept there, when it is one the pages
// speak, as the page language. A missing or unreadable file changes nothing.
void keep_language_in(const AppState& state, std::filesystem::path file);

// Writes `code` to the file of keep_language_in, when there is one (without one there is nothing to keep, and that
// is no failure). False when the file could not be written; the failure is logged and changes nothing else.
bool remember_language(const AppState& state, std::string_view code);

} // namespace state
