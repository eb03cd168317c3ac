#pragma once
// The stand-in's two ways of running: the dedicated server (RCON on TCP and the players' UDP port, both on the
// given address and port) and the game client that joins a server.
#include "tools/fake_cs2/options.h"

namespace fake_cs2 {

// Runs until "quit" arrives over RCON (exit code 0), or a start-up failure (exit code 1), or the control file's
// exit code at start.
int run_dedicated(const Options& options);

// Joins the server named by "+connect" and says it is there every half second, until it is ended.
int run_client(const Options& options);

} // namespace fake_cs2
