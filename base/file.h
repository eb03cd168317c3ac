#pragma once
// Reading whole files, and replacing a file whole so that readers see either the old or the new contents.
#include "base/io_error.h"
#include "base/result.h"
#include "base/time.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace base {

// What a caller that writes one target again and again says of its contents: each has a number of its own, and the
// leading bytes they share with the caller's contents numbered `since` (those it made before them).
struct ContentsLineage {
    std::uint64_t number = 0; // 0: nothing is said
    std::uint64_t since = 0;
    std::size_t unchanged = 0;
};

// A file's identity and the marks every change of it leaves: one that matches was not written since it was taken.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    std::int64_t modified_ns = 0;
    std::int64_t changed_ns = 0;
    bool operator==(const FileStamp&) const = default;
};

// Carried from one write that keeps the replaced file to the next write of the same target: which of the caller's
// contents lie at the kept name, in a file no one has written since. The bytes that the new contents share
// with those, as the caller's lineage says, are then neither read back nor compared. Only the writes change it;
// one per target, owned by the caller, used by one write at a time.
struct KeptFile {
    std::optional<FileStamp> written; // at the target's name since the last write, which made it
    ContentsLineage written_lineage;
    std::optional<FileStamp> held; // at the kept name, holding the contents numbered held_number
    std::uint64_t held_number = 0;
};

struct AtomicWriteOptions {
    // Permission bits of the new file (the process umask still applies); secrets pass 0600.
    mode_t mode = 0644;
    // Not empty: the replaced file is kept under this plain file name in the target's folder (the two swap in one
    // step, then the replaced one moves there), and the next write moves it back to the temporary's name and fills it
    // in place, writing only the blocks whose bytes differ from what it holds: a large file rewritten often with few
    // changes then costs no new blocks or cache pages, and its sync flushes only the blocks that changed. Only a
    // write in progress has a temporary; between writes the kept name holds the previous contents. A target that is
    // no regular file yet is replaced as without this. Whoever reads the target opens it afresh for each read.
    std::string_view keep_replaced_as{};
    // With keep_replaced_as: what the writes of this target pass on to each other, and what the caller says of these
    // contents. Without a lineage, or when the kept file is not the one the last write left there untouched, the
    // whole of the kept file is compared.
    KeptFile* kept = nullptr;
    ContentsLineage lineage{};
};

// Writes `bytes` to `temp_name` in the target's folder (a link at that name is refused, never followed), flushes
// and fsyncs it, renames it over `target` and fsyncs the folder. On failure the target is untouched, the temporary
// is removed (also when it couldn't be opened: a link there goes itself, a folder only when empty) and the error says
// which step failed; a write that accepts no byte fails with "failed to write whole
// buffer". A folder sync that fails after the rename is logged, not a failure: the target is replaced by then.
// `temp_name` is a plain file name (no folder part).
Result<void, IoError> write_file_atomic(const std::filesystem::path& target, std::string_view bytes,
                                        const std::string& temp_name, AtomicWriteOptions options = {});
// The same with the contents given as pieces, written one after another without being joined first.
Result<void, IoError> write_file_atomic(const std::filesystem::path& target, std::span<const std::string_view> pieces,
                                        const std::string& temp_name, AtomicWriteOptions options = {});

// Creates `file`, which must not exist yet (a link at its name fails as any existing name does, with the kind
// file_exists), with exactly the permission bits `mode`, writes `bytes` and syncs it. On a failure after the file
// was made, the file is removed again.
Result<void, IoError> write_new_file(const std::filesystem::path& file, std::string_view bytes, mode_t mode);

// The temporary's name for a write that processes may each make of one target at once: `prefix`, this process's
// id in decimal, `suffix`. A process that ends between making its temporary and renaming it (a crash, a kill)
// leaves it behind, and since no later process has that id, nothing ever writes it again.
std::string process_temporary_name(std::string_view prefix, std::string_view suffix);

// Whether `name` is `prefix`, the decimal id of a process that no longer exists, `suffix`: what a process that
// ended left under a name of its own making. Never true for this process's own id, nor for one that may still run
// (a process of another user has its id: it exists).
bool names_a_gone_process(std::string_view name, std::string_view prefix, std::string_view suffix = {});

// Removes from `folder` the regular files that `names_a_gone_process` with `prefix` and `suffix`: the temporaries
// of writes that ended with their process. A writer calls it before it writes, so that at most one temporary a
// running process stays beside the target, however often a process ended in the middle of a write.
void remove_gone_temporaries(const std::filesystem::path& folder, std::string_view prefix, std::string_view suffix);

// The whole file when it is a regular file of at most `limit` bytes. A longer file fails with file_too_large: one
// whose size says so is not read at all, and one that grows while it is read is read no further than one byte past
// the limit. A pipe, a device or a folder fails with `not_a_regular_file()` at once, without blocking on its open.
// There is no form without a limit: any file a program reads may have been replaced by one of gigabytes or by one
// that never ends, so each caller names the most it takes of what it reads, beside the read.
Result<std::string, IoError> read_file(const std::filesystem::path& file, std::uintmax_t limit);

// When `file` (a link followed) was last written, as the file system keeps it: its seconds and nanoseconds, so that a
// time past 2262, where the standard library's file clock of 64-bit nanoseconds ends (its read of such a file fails),
// reads as it is. Fails with the system's error.
Result<Timestamp, std::error_code> write_time_of(const std::filesystem::path& file);

// The error code of a read refused because its path is not a regular file.
std::error_code not_a_regular_file();

} // namespace base
