#pragma once
// What unpacking the editor's archive may take of the disk, the same on both roads that put the editor in place:
// the launcher's own install from the editor feed and the setup's from its payload. A signed archive of some MB can
// unpack to many GiB of zeros; both roads measure what it unpacks to before they write a byte, refuse it past the
// limit, and refuse it when the disk has less room free than it needs.
#include "base/archive_reader.h"
#include "base/byte_view.h"
#include "base/result.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace platform::editor_archive {

// The most file bytes one unpack of the editor archive writes, summed over its files; reaching it exactly is
// allowed. The editor weighs some tens of MB.
inline constexpr std::uint64_t unpack_limit = 536'870'912;

// What the archive's members announce, read through once without writing anything.
struct Measure {
    std::uint64_t file_bytes = 0; // summed over its files, up to the first that takes the sum past the limit
    std::uint64_t members = 0;    // counted up to there
    // The stored name of the file that took the sum past the limit; nothing when the archive stays within it.
    std::optional<std::string> past_limit;
};

// Reads the gzip-compressed tar archive's headers (the content is decompressed and skipped) and stops at the first
// file whose size takes the sum past `limit`. Fails when the archive cannot be read.
base::Result<Measure, base::archive::ArchiveError> measure(base::ByteView archive, std::uint64_t limit = unpack_limit);

// The bytes a process without privileges may still write on the file system that holds `folder` (statvfs: the
// blocks free to unprivileged users times the fragment size).
base::Result<std::uint64_t, std::error_code> free_bytes(const std::filesystem::path& folder);

// The texts both roads give: "the archive unpacks to more than 536870912 bytes" and "the archive unpacks to
// 400000000 bytes and the disk holds only 1048576 bytes free".
std::string past_limit_text(std::uint64_t limit);
std::string no_room_text(std::uint64_t needed, std::uint64_t free);

} // namespace platform::editor_archive
