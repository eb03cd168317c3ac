#pragma once
// Reads a CS2 demo (".dem", optionally zstd-compressed) in one pass into a Demo: players sampled every tick, rounds,
// grenades, kills, damage, blindings, the bomb, team names, pauses, overtimes and bot takeovers.
#include "replay/demo/demo.h"

#include "base/result.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <stop_token>
#include <vector>

namespace cs2_demo {

// Reads a demo file into what read_bytes makes of its bytes. A plain demo is read in step with the walk over its
// frames and the run, never held whole; a packed one (or one that changes while it is read) is read whole and
// continues as read_bytes. A file that cannot be read gives Io with the system's message; a stop ends it as it ends
// read_bytes.
base::Result<Demo, DemoError> read_file(const std::filesystem::path& path, std::stop_token stop = {});

// Reads a demo handed over in memory. Fails with the DemoError that says why (never a partial Demo). What has been
// read goes back to the system while the rest is read, so that the file and the Demo that grows from it are not
// held whole at once.
// A stop asked for through `stop` (a read nobody waits for any more) ends the read after the frame it is in, with Io
// "the read was stopped"; what the read had made by then is dropped.
base::Result<Demo, DemoError> read_bytes(std::vector<std::uint8_t>&& bytes, std::stop_token stop = {});

} // namespace cs2_demo
