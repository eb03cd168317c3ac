#pragma once
// Private to this library: the scripts that give a page its call object and drag regions, and the names they share
// with the native side.
#include <string_view>

namespace platform::shell::bridge {

// The isolated script world that alone can reach the native message handler: page scripts, and frames from other
// origins, cannot post to it directly; they go through a DOM event that only the top-level document's copy of the
// forwarding script listens for.
inline constexpr const char* world = "marrowfin-shell";
inline constexpr const char* handler = "marrowfinShell";

// Runs in the page's own world: defines window.marrowfinShell and the drag regions.
std::string_view page_script();
// Runs in the isolated world: forwards calls to the native handler and answers them.
std::string_view forwarding_script();

} // namespace platform::shell::bridge
