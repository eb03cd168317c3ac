/*
 * Replaces files whole: the bytes go to a temporary name in the target's own folder, which is then
 * renamed over the target, so a reader finds either the old content or the new. Both public
 * writers go through write_through_temp, and its sync flag picks between the steps written here
 * and base::write_file_atomic.
 */
#include "cs2-server-link/fs.h"

#include "base/file.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr mode_t private_file = 0600;
constexpr mode_t private_folder = 0700;

base::Result<void, base::IoError> write_through_temp(
    const std::filesystem::path& path, std::string_view bytes, bool sync)
{
    // Must come first, as the temporary file is created in the same folder as the target. Sharing
    // the folder also spares the rename from crossing file systems, where it would fail.
    TRY(server_link::fs::create_parent_folders(path));
    auto temp = server_link::fs::temp_path(path);
    if (sync)
        return base::write_file_atomic(path, bytes, temp.filename().string(), {.mode = private_file});
    if (auto written = server_link::fs::write_file(temp, bytes); !written) {
        server_link::fs::remove_quietly(temp);
        return written;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        // Built before the clean-up, because unlink may overwrite errno.
        auto error = base::io_error_from_errno("rename", temp);
        server_link::fs::remove_quietly(temp);
        return base::unexpected(std::move(error));
    }
    return {};
}

} // namespace

std::filesystem::path server_link::fs::temp_path(const std::filesystem::path& path)
{
    // What a process that ended mid-write left at its own name goes before the next write makes another.
    base::remove_gone_temporaries(path.parent_path(), path.filename().string() + ".", ".tmp");
    return path.parent_path() / base::process_temporary_name(path.filename().string() + ".", ".tmp");
}

base::Result<void, base::IoError> server_link::fs::create_parent_folders(const std::filesystem::path& path)
{
    auto parent = path.parent_path();
    // A bare file name has no parent part and lies in the current folder, so there is nothing to
    // make.
    if (parent.empty())
        return {};
    std::filesystem::path walked;
    for (const auto& part : parent) {
        walked /= part;
        // For a/b/c.txt this makes a, then a/b. Trying mkdir and accepting EEXIST, rather than
        // testing first, also holds when another program makes the folder at the same moment. A
        // folder that exists keeps its mode.
        if (::mkdir(walked.c_str(), private_folder) == 0 || errno == EEXIST)
            continue;
        return base::unexpected(base::io_error_from_errno("create folder", walked));
    }
    return {};
}

base::Result<void, base::IoError> server_link::fs::write_atomically(
    const std::filesystem::path& path, std::string_view bytes)
{
    return write_through_temp(path, bytes, false);
}

base::Result<void, base::IoError> server_link::fs::write_durably(
    const std::filesystem::path& path, std::string_view bytes)
{
    return write_through_temp(path, bytes, true);
}

base::Result<void, base::IoError> server_link::fs::write_file(const std::filesystem::path& path, std::string_view bytes)
{
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, private_file);
    if (fd < 0)
        return base::unexpected(base::io_error_from_errno("open", path));
    // A file that already existed keeps its mode through O_CREAT; a secret must not stay readable by others.
    ::fchmod(fd, private_file);
    while (!bytes.empty()) {
        // write may take only part of the bytes: if it takes 4 of 10, the next round offers the
        // other 6. A signal that interrupts it before any byte is taken just repeats the call.
        auto count = ::write(fd, bytes.data(), bytes.size());
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0) {
            auto error = base::io_error_from_errno("write", path);
            ::close(fd);
            return base::unexpected(std::move(error));
        }
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
    // Some file systems report a failed write only at close, so its result counts as part of the
    // write.
    if (::close(fd) != 0)
        return base::unexpected(base::io_error_from_errno("close", path));
    return {};
}

void server_link::fs::remove_quietly(const std::filesystem::path& path)
{
    ::unlink(path.c_str());
}

bool server_link::fs::is_not_found(const base::IoError& error)
{
    return error.code == std::errc::no_such_file_or_directory;
}

bool server_link::fs::is_storage_full(const base::IoError& error)
{
    // A used-up disk quota counts as full storage too, though the device may still have room.
    return error.code == std::errc::no_space_on_device || error.code.value() == EDQUOT;
}
