#pragma once
// Names the calling thread, so that the game server's threads can be told apart in a debugger, `top -H` and
// /proc/<pid>/task/<tid>/comm.
#include <string_view>

namespace desktop {

// Linux keeps 15 bytes of a thread's name: "tolvo-server-token" shows as "tolvo-server-to". Never fails; a name the
// system refuses leaves the old one.
void name_thread(std::string_view name);

} // namespace desktop
