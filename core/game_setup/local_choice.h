#pragma once
// What choosing the local server does to the remembered set-up: the server becomes the local one (a remote host
// and port are dropped) started with the launcher, and the set-up is no longer done, so play waits until the local
// server's set-up is finished again. Whether the player put the set-up off stays as it was.
#include "core/ports/setup.h"

namespace routes::setup::server {

void local_choice(ports::ServerSetup& setup);

} // namespace routes::setup::server
