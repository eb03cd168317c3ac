#pragma once
// Bytes from the operating system's random generator, for tokens, keys and identifiers. There is no fallback
// generator: when the OS cannot supply the bytes the caller gets an error instead of weaker randomness.
#include "base/io_error.h"
#include "base/result.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace base {

// Fills `out` completely. On failure the error names the OS's reason and `out` must not be used.
Result<void, IoError> random_bytes(std::span<std::byte> out);

// `count` fresh random bytes, or the error of reading them.
Result<std::vector<std::byte>, IoError> random_bytes(std::size_t count);

} // namespace base
