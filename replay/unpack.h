#pragma once
// Demo unpacking: a demo file, plain or packed with zstd, gzip (one or more members) or bzip2, recognised by its first
// bytes and unpacked into memory within a size limit, and accepted only when what comes out is a CS2 demo.
#include "replay/demo_error.h"

#include "base/result.h"

#include <cstdint>
#include <filesystem>
#include <stop_token>
#include <vector>

namespace replay::unpack {

// No demo unpacks to more than this (1 GiB); exactly this much is accepted.
inline constexpr std::uint64_t unpacked_limit = 1073741824;

struct UnpackOptions {
    std::uint64_t limit = unpacked_limit; // bytes of unpacked content
    // Asked when the unpacking is no longer wanted (its request was abandoned): it ends at the next chunk.
    std::stop_token stop;
};

// The whole plain demo, "PBDEMS2\0" first. Fails with NotADemo or Csgo (from the first bytes, or from the unpacked
// content), CutOff for a packed stream that ends early, FileUnreadable when the file cannot be opened or read, and
// Unreadable for damaged packed data, a failed checksum or content beyond the limit, which is enforced while the
// content streams in. Nothing is written anywhere; on failure the partial content is dropped.
base::Result<std::vector<std::uint8_t>, DemoError> unpack_demo(const std::filesystem::path& path,
    UnpackOptions options = {});

// Whether the file is a plain demo within the limit (true), which its reader may read from the file itself instead
// of from memory, or packed (false), for unpack_demo. Fails as unpack_demo does on what the first bytes and the
// file's size decide alone: FileUnreadable, NotADemo, Csgo, and Unreadable for a plain file over the limit or a zstd
// frame that announces more.
base::Result<bool, DemoError> is_plain_demo(const std::filesystem::path& path, UnpackOptions options = {});

} // namespace replay::unpack
