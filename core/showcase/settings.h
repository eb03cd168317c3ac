#pragma once
// The player's showcase settings on the game page: the render switch kept in "settings.json" and clearing the
// pictures.
#include "core/showcase/showcase.h"

#include "base/io_error.h"
#include "base/result.h"

#include <cstdint>

namespace showcase {

// Sets the render switch; with a folder, writes {"render":true|false} as its "settings.json" (replaced whole).
// Fails with the file error; the switch is set anyway.
base::Result<void, base::IoError> write_setting(Showcase& showcase, bool on);

// Removes everything in the showcase folder except "settings.json" and writes an empty index. Nothing without a
// folder; what cannot be removed is left (and logged).
void clear_pictures(Showcase& showcase);

} // namespace showcase
