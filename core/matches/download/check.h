#pragma once
// The check of a downloaded demo before it gets its final name: the bzip2 stream must unpack without error to a
// CS2 demo ("PBDEMS2" and a zero byte) of at most `limit` bytes. One pass with fixed memory; nothing is written.
#include "core/matches/download/download_error.h"

#include "base/result.h"

#include <cstdint>
#include <filesystem>

namespace matches::download::check {

// The unpacked size, or Damaged (logged by which rule refused it) or Io when the file cannot be opened. Blocks.
base::Result<std::uint64_t, DownloadError> check_demo(const std::filesystem::path& path, std::uint64_t limit);

} // namespace matches::download::check
