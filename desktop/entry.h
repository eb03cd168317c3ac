#pragma once
// The program entry of quarro_launcher: the start switches (render helper, automation), the configuration, the
// single instance, the shell with its services, the setup hook and the event loop.
namespace desktop {

// Returns the process's exit status: 0 when the main window was closed or the arguments were handed to the
// running launcher, 101 when the launcher could not be built (the reason is on standard error).
int main(int argc, char** argv);

} // namespace desktop
