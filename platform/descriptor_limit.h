#pragma once
// The number of descriptors the process may hold open. The usual soft limit (1,024) is far below what the system
// allows a process (its hard limit); a program serving connections, reading files and running servers meets the
// soft one long before it runs short of anything real.
#include "base/io_error.h"
#include "base/result.h"

#include <cstdint>

namespace platform {

struct DescriptorLimit {
    std::uint64_t before = 0; // the soft limit found
    std::uint64_t now = 0;    // the soft limit after raising it
};

// The highest soft limit asked for when the hard limit is unlimited: the kernel's default ceiling per process.
inline constexpr std::uint64_t descriptor_limit_ceiling = 1 << 20;

// Raises the soft limit on open descriptors to the hard limit (to descriptor_limit_ceiling when that is unlimited).
// Call at the start of main, before any thread. Fails with the system's reason; the limit stays as it was then.
base::Result<DescriptorLimit, base::IoError> raise_descriptor_limit();

} // namespace platform
