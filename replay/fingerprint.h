#pragma once
// A short text that stands for a demo file's content without reading all of it, so that the match library knows a
// demo it already holds under another name or in another folder.
#include "base/result.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace replay::fingerprint {

// 32 lower-case hexadecimal digits: the first 16 bytes of the SHA-256 digest over the file's size (8 bytes, little
// endian), its first 4 MiB and, when it is longer, its last 64 KiB. At most 4 MiB + 64 KiB are read whatever the
// file's size. Fails with the system's error of the open, size query, read or seek that failed.
base::Result<std::string, std::error_code> fingerprint_demo(const std::filesystem::path& path);

} // namespace replay::fingerprint
