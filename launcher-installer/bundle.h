#pragma once
// The launcher's installer program carries the launcher's files behind its own program bytes: the program, then a
// gzip-compressed tar archive of the files, then a small JSON text naming the version and the launcher's program,
// then the two lengths (8 bytes each, little-endian) and a 16-byte mark. The program part alone is a working
// program again, which is what the install folder's uninstaller is.
#include "base/result.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace launcher_installer {

inline constexpr std::string_view bundle_mark = "MARROWFIN-BUNDLE";

struct BundleInfo {
    std::string version;     // the launcher's version, recorded in the uninstall entry
    std::string main_binary; // the launcher's program file name in the archive's root
};

// The program bytes with `archive` and `info` behind them.
std::string make_bundle(std::string_view program, std::string_view archive, const BundleInfo& info);

struct Bundle {
    std::string program; // the bytes before the archive
    std::string archive;
    BundleInfo info;
};

// Reads a bundle from the whole bytes of a program file; an error text when the bytes carry none or it is damaged.
base::Result<Bundle, std::string> read_bundle(std::string_view bytes);

} // namespace launcher_installer
