#pragma once
// Writes VPK packages (versions 1 and 2): a directory file with embedded data, or a directory file with numbered
// archives beside it.
#include "tools/cs2_files/bytes.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace cs2_files {

struct VpkFile {
    std::string name; // full name: "materials/foo.vmat_c", "readme" (no folder, no extension)
    Bytes contents;
    std::uint16_t preload = 0; // how many leading bytes go into the directory
    // 0x7fff: after the directory in the same file; any other: that numbered archive.
    std::uint16_t archive = 0x7fff;
    // When set, the length the directory states for the data outside it, whatever `contents` holds: a claim that
    // readers must meet before they read (the data written stays `contents`).
    std::optional<std::uint32_t> claimed_length = std::nullopt;
};

struct VpkImage {
    Bytes directory; // the package file itself
    std::map<std::uint16_t, Bytes> archives;
};

// The package holding the files in the given order (grouped by extension and folder as the format wants).
VpkImage build_vpk(const std::vector<VpkFile>& files, int version = 2);

// Writes the image as <folder>/<stem>_dir.vpk with <stem>_NNN.vpk archives (or as <folder>/<stem>.vpk when
// `dir_name` is false); returns the directory file's path.
std::filesystem::path write_vpk(const VpkImage& image, const std::filesystem::path& folder, const std::string& stem,
                                bool dir_name = true);

} // namespace cs2_files
