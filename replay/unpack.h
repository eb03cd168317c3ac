#pragma once
// Demo unpacking: a demo file, plain or packed with zstd, gzip (one or more members) or bzip2, recognised by its first
// bytes and unpacked into memory within a size limit, and accepted only when what comes out is a CS2 demo.
#include "replay/demo_error.h"

#include "base/result.h"

#include <cstdint>
#include <filesystem>
#include <stop_token>
#include <string_view>
#include <vector>

namespace replay::unpack {

// No demo unpacks to more than this (1 GiB); exactly this much is accepted.
inline constexpr std::uint64_t unpacked_limit = 1073741824;
// The most a zstd frame may ask its decoder to keep of what it unpacked (its window, 8 MiB), refused with "it needs a
// zstd window of more than 8388608 bytes" before the window is made: the header alone says it, whatever follows. The
// command line writes 2 MiB at its default level 3 and 8 MiB at its highest standard one, 19; the library's copies
// (level 3) and its match files (level 7) take 2 MiB at most. Only `--ultra` (32 MiB at 20, 128 MiB at 22) and
// `--long` (128 MiB, zstd's own default cap, which six bytes of header can ask for) go further, for a file longer than
// the limit: a frame of one segment declares its whole content as its window.
inline constexpr unsigned zstd_window_log = 23;
inline constexpr std::uint64_t zstd_window_limit = std::uint64_t{1} << zstd_window_log;
inline constexpr std::string_view zstd_window_refusal = "it needs a zstd window of more than 8388608 bytes";
// What the decoder of a packed demo holds beside what it unpacked, at most: a zstd window at the limit, its two
// largest blocks (128 KiB each) and its context. bzip2's largest blocks (900 kB, at 4 bytes a byte) and gzip's 32 KiB
// window are smaller.
inline constexpr std::uint64_t most_decoder_bytes = zstd_window_limit + (std::uint64_t{1} << 20);

struct UnpackOptions {
    std::uint64_t limit = unpacked_limit; // bytes of unpacked content
    // Asked when the unpacking is no longer wanted (its request was abandoned): it ends at the next chunk.
    std::stop_token stop;
};

// The whole plain demo, "PBDEMS2\0" first. Fails with NotADemo or Csgo (from the first bytes, or from the unpacked
// content), CutOff for a packed stream that ends early, FileUnreadable when the file cannot be opened or read, and
// Unreadable for damaged packed data, a failed checksum, content beyond the limit, which is enforced while the
// content streams in, or a zstd frame whose window passes `zstd_window_limit`, refused at its header. Nothing is written anywhere; on failure the partial content is dropped.
base::Result<std::vector<std::uint8_t>, DemoError> unpack_demo(const std::filesystem::path& path,
    UnpackOptions options = {});

// Whether the file is a plain demo within the limit (true), which its reader may read from the file itself instead
// of from memory, or packed (false), for unpack_demo. Fails as unpack_demo does on what the first bytes and the
// file's size decide alone: FileUnreadable, NotADemo, Csgo, and Unreadable for a plain file over the limit, a zstd
// frame that announces more, or a first zstd frame whose window passes `zstd_window_limit`.
base::Result<bool, DemoError> is_plain_demo(const std::filesystem::path& path, UnpackOptions options = {});

} // namespace replay::unpack
