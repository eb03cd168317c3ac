#pragma once
// VPK packages (versions 1 and 2): a directory of file names, each file's first bytes stored in the directory
// itself and the rest in the same file after the directory or in numbered archives beside it. A package is opened
// once, from disk or from bytes, and then read by name from any number of threads.
#include "cs2-assets/asset_error.h"

#include "base/input_file.h"
#include "base/result.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace assets::vpk {

// The archive index of data kept in the package's own file, after the directory.
inline constexpr std::uint16_t embedded_archive = 0x7fff;
// The largest directory a package may declare.
inline constexpr std::uint32_t max_tree_size = 16 * 1024 * 1024;
// The whole names of a directory's files together (each keeps its folder's name, which the directory stores once).
inline constexpr std::uint64_t max_tree_name_bytes = std::uint64_t{128} << 20;
// The heap of opening a package from a copy of its bytes and reading its files one at a time: the copy, an entry of
// about a hundred bytes for each file of the directory (some 20 bytes of tree), and one file's contents, which its
// length in the package bounds (a directory of 100,000 files took 5 bytes a byte). Each file keeps its whole name,
// its folder's too, which the tree stores once: those follow the folder names' lengths, not the tree's size, and
// their own limit bounds them.
inline constexpr std::uint64_t read_heap_ratio = 32;
inline constexpr std::uint64_t read_heap_floor = max_tree_name_bytes + (std::uint64_t{1} << 20);

struct Entry {
    std::uint32_t preload_offset = 0; // in the package's preload buffer
    std::uint16_t preload_length = 0;
    std::uint32_t data_offset = 0;
    std::uint32_t data_length = 0;
    std::uint16_t archive_index = 0;
};

using EntryMap = std::unordered_map<std::string, Entry>;

// The result of parsing a directory.
struct Directory {
    std::vector<std::uint8_t> preload;
    EntryMap entries; // by lower-cased full name
    std::uint64_t data_start = 0; // header size + tree size
    std::int32_t highest_archive = -1;
};

struct Header {
    std::uint32_t header_size = 0; // 12 or 28
    std::uint32_t tree_size = 0;
};

// The header's sizes; fails on a foreign signature, an unknown version or an oversized directory.
base::Result<Header, AssetError> read_header(std::string_view display_name, std::span<const std::uint8_t> bytes);
// The directory held by `bytes` (at least the header and the tree), with embedded data checked against
// `file_length`.
base::Result<Directory, AssetError> parse_tree(std::string_view display_name, std::span<const std::uint8_t> bytes,
                                               std::uint64_t file_length);

class Package {
public:
    Package(const Package&) = delete;
    Package& operator=(const Package&) = delete;

    // The path it was opened from, or the name given to bytes.
    const std::string& name() const { return name_; }
    // Every file of the package by lower-cased full name, in no particular order.
    const EntryMap& entries() const { return entries_; }

private:
    friend base::Result<std::shared_ptr<const Package>, AssetError> open_package(const std::filesystem::path& path);
    friend base::Result<std::shared_ptr<const Package>, AssetError> package_from_bytes(std::string name,
                                                                                       std::vector<std::uint8_t> bytes);
    friend base::Result<std::optional<std::vector<std::uint8_t>>, AssetError> read_entry(const Package& package,
                                                                                        std::string_view name,
                                                                                        std::uint64_t limit);

    struct ArchiveSlot {
        // Guards `file`, held only to look at it and to install it: the archive is opened before, and read after,
        // so a read that waits on the disk holds up no read of another file of the archive.
        std::mutex lock;
        std::shared_ptr<const base::InputFile> file; // once opened, kept for the package's life
    };

    Package() = default;

    std::string name_;
    std::vector<std::uint8_t> preload_;
    EntryMap entries_;
    std::uint64_t data_start_ = 0;
    std::uint64_t file_length_ = 0;
    std::optional<std::string> archive_prefix_;
    std::unique_ptr<ArchiveSlot[]> archives_;
    std::size_t archive_count_ = 0;
    // The directory file of a package opened from disk; reads name their offset, so they share no file position.
    base::InputFile file_;
    // The bytes of a package opened from memory.
    std::vector<std::uint8_t> bytes_;
};

// Opens the package at `path` and reads its directory; its archives are opened when first read. Fails with the
// reason and, for the OS's errors, the context line "opening <path>".
base::Result<std::shared_ptr<const Package>, AssetError> open_package(const std::filesystem::path& path);
// A package held in memory; fails when its directory names numbered archives. `name` is used in messages.
base::Result<std::shared_ptr<const Package>, AssetError> package_from_bytes(std::string name,
                                                                           std::vector<std::uint8_t> bytes);

// The file's whole contents; nothing when the package has no such name (ASCII letters compare in any case; nothing
// else is rewritten). Fails when the data cannot be read, and when the directory states more than `limit` bytes for
// it ("the VPK entry <name> is <n> bytes, over the limit of <limit>"), before any room is made: a directory may state
// up to 4 GiB for one file, and a sparse archive can be that long on no disk. Each caller names the most it takes of
// the kind of file it reads. An archive is opened on its first read, and only when it is a regular file: a pipe or
// a device in its place fails that read at once ("opening <path>: not a regular file").
base::Result<std::optional<std::vector<std::uint8_t>>, AssetError> read_entry(const Package& package,
                                                                             std::string_view name,
                                                                             std::uint64_t limit);
// The file's size without reading it; nothing when the package has no such name.
std::optional<std::uint64_t> file_size(const Package& package, std::string_view name);

} // namespace assets::vpk
