#pragma once
// Reads a CS2 demo (".dem", optionally zstd-compressed) in one pass into a Demo: players sampled every tick, rounds,
// grenades, kills, damage, blindings, the bomb, team names, pauses, overtimes and bot takeovers.
#include "replay/demo/demo.h"

#include "base/result.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace cs2_demo {

// Reads the whole file and continues as read_bytes; a file that cannot be read gives Io with the system's message.
base::Result<Demo, DemoError> read_file(const std::filesystem::path& path);

// Reads a demo handed over in memory. Fails with the DemoError that says why (never a partial Demo). What has been
// read goes back to the system while the rest is read, so that the file and the Demo that grows from it are not
// held whole at once.
base::Result<Demo, DemoError> read_bytes(std::vector<std::uint8_t>&& bytes);

} // namespace cs2_demo
