#include "base/file.h"

#include "base/input_file.h"

#include "base/sync_folder.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

// The process's umask, read without changing it (umask(2) can only set it, and another thread may make a file
// meanwhile); 022 when the kernel does not say.
mode_t process_umask()
{
    int fd = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 022;
    char text[4096];
    ssize_t got = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (got <= 0)
        return 022;
    std::string_view status(text, static_cast<std::size_t>(got));
    constexpr std::string_view label = "Umask:\t";
    auto at = status.find(label);
    if (at == std::string_view::npos)
        return 022;
    unsigned value = 0;
    auto digits = status.substr(at + label.size());
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 8);
    return error == std::errc() ? static_cast<mode_t>(value & 0777) : 022;
}


// Closes the descriptor it owns when it goes out of scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Owns `fd` in place of the one held, which is closed.
    void reset(int fd)
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = fd;
    }
    // Closes now so that a failing close (delayed write errors on some file systems) can be reported.
    int close()
    {
        int rc = ::close(fd_);
        fd_ = -1;
        return rc;
    }

private:
    int fd_;
};

// An error errno has no word for: its category names it and says it.
class OwnCategory : public std::error_category {
public:
    OwnCategory(const char* name, const char* message) : name_(name), message_(message) {}
    const char* name() const noexcept override { return name_; }
    std::string message(int) const override { return message_; }

private:
    const char* name_;
    const char* message_;
};

// The error of a write that accepted no byte: retrying it would wait for progress that may never come.
const std::error_category& write_zero_category()
{
    static const OwnCategory category("write zero", "failed to write whole buffer");
    return category;
}

// The error of a read refused because the path names a pipe, a device or a folder: opening one may block for ever
// and reading one may never end.
const std::error_category& not_regular_category()
{
    static const OwnCategory category("not a regular file", "not a regular file");
    return category;
}

// The error of a read at an offset that met the end of its file before the bytes it needed.
const std::error_category& end_of_file_category()
{
    static const OwnCategory category("end of file", "unexpected end of file");
    return category;
}

std::error_code errno_code()
{
    return std::error_code(errno, std::generic_category());
}

// Swaps the two names in one step when `target` is a regular file (not a link, nor a folder): `temp` then names
// what `target` held. False when they were not swapped (no such target, or a file system that cannot).
bool swap_regular_files(const std::filesystem::path& temp, const std::filesystem::path& target)
{
    struct stat status {};
    if (::lstat(target.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    return ::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0;
}

// Writes every byte of the pieces from `offset` on, as many pieces as one call takes at a time, repeating
// interrupted and partial writes from where they stopped; the error of the first write that failed or accepted
// nothing.
std::error_code write_all(int fd, std::span<const std::string_view> pieces, off_t offset = 0)
{
    std::vector<iovec> batch;
    std::size_t next = 0;        // the first piece not yet wholly written
    std::size_t written_of = 0;  // how much of that piece is
    while (next < pieces.size()) {
        batch.clear();
        for (std::size_t i = next; i < pieces.size() && batch.size() < IOV_MAX; ++i) {
            std::string_view piece = i == next ? pieces[i].substr(written_of) : pieces[i];
            if (!piece.empty())
                batch.push_back({const_cast<char*>(piece.data()), piece.size()});
        }
        if (batch.empty())
            return {};
        ssize_t n = ::pwritev(fd, batch.data(), static_cast<int>(batch.size()), offset);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno_code();
        }
        if (n == 0)
            return std::error_code(1, write_zero_category());
        offset += n;
        auto left = static_cast<std::size_t>(n);
        while (next < pieces.size() && left >= pieces[next].size() - written_of) {
            left -= pieces[next].size() - written_of;
            written_of = 0;
            ++next;
        }
        written_of += left;
    }
    return {};
}

// Walks the pieces as one text, handing out the next bytes as views into them.
class PieceCursor {
public:
    explicit PieceCursor(std::span<const std::string_view> pieces) : pieces_(pieces) {}
    // Passes over the next `count` bytes.
    void skip(std::size_t count) { advance(count, nullptr); }
    // Appends views of the next `count` bytes (fewer at the end) to `out`.
    void take(std::size_t count, std::vector<std::string_view>& out) { advance(count, &out); }

private:
    // Moves on by `count` bytes (fewer at the end), adding views of them to `out` when there is one.
    void advance(std::size_t count, std::vector<std::string_view>* out)
    {
        while (count > 0 && next_ < pieces_.size()) {
            std::string_view piece = pieces_[next_].substr(used_);
            std::size_t part = std::min(count, piece.size());
            if (out && part > 0)
                out->push_back(piece.substr(0, part));
            count -= part;
            used_ += part;
            if (used_ == pieces_[next_].size()) {
                ++next_;
                used_ = 0;
            }
        }
    }

    std::span<const std::string_view> pieces_;
    std::size_t next_ = 0;
    std::size_t used_ = 0;
};

bool same_bytes(const std::vector<std::string_view>& views, std::size_t from, const char* bytes)
{
    for (std::size_t i = from; i < views.size(); ++i) {
        if (std::memcmp(views[i].data(), bytes, views[i].size()) != 0)
            return false;
        bytes += views[i].size();
    }
    return true;
}

// Makes the file, which holds `held` bytes, hold the pieces: only the blocks that differ from what it holds are
// written. A large file changed in a few places then dirties only those pages, and its sync flushes only them;
// reading it back from the cache costs far less than writing and flushing it whole. The first `same` bytes are
// known to be what the file holds: they are not read.
std::error_code write_differences(int fd, std::span<const std::string_view> pieces, std::size_t size, std::size_t held,
                                  std::size_t same)
{
    constexpr std::size_t block = 4096;
    constexpr std::size_t chunk = 64 * block;
    std::vector<char> old(chunk);
    PieceCursor cursor(pieces);
    std::vector<std::string_view> run; // differing blocks next to each other, written in one go
    std::size_t run_at = 0;
    std::size_t at = std::min({same, size, held});
    cursor.skip(at);
    const std::size_t common = std::min(size, held);
    while (at < common) {
        std::size_t want = std::min(chunk, common - at);
        std::size_t got = 0;
        while (got < want) {
            ssize_t n = ::pread(fd, old.data() + got, want - got, static_cast<off_t>(at + got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return errno_code();
            if (n == 0)
                break; // shorter than it was: the rest is written as new
            got += static_cast<std::size_t>(n);
        }
        for (std::size_t b = 0; b < got; b += block) {
            std::size_t from = run.size();
            cursor.take(std::min(block, got - b), run);
            if (!same_bytes(run, from, old.data() + b)) {
                if (from == 0)
                    run_at = at + b;
                continue;
            }
            run.resize(from);
            if (auto failed = write_all(fd, run, static_cast<off_t>(run_at)))
                return failed;
            run.clear();
        }
        at += got;
        if (got < want)
            break;
    }
    if (run.empty())
        run_at = at;
    cursor.take(size - at, run);
    return write_all(fd, run, static_cast<off_t>(run_at));
}

// A mark of the time, compared for equality only: counted modulo 2^64, since a file may be dated past 2262, where a
// signed count of nanoseconds ends (and its product overflowed).
std::int64_t nanoseconds(const timespec& time)
{
    const std::uint64_t count =
        static_cast<std::uint64_t>(time.tv_sec) * 1000000000u + static_cast<std::uint64_t>(time.tv_nsec);
    return static_cast<std::int64_t>(count);
}


std::optional<base::FileStamp> stamp_at(const std::filesystem::path& path)
{
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return base::stamp_of(status);
}

// How many leading bytes of the new contents the kept file, stamped `now`, holds already as the caller's lineage
// says: none unless the file is the one the last write left at the kept name, unwritten since.
std::size_t known_same(const base::KeptFile& kept, const base::FileStamp& now, const base::ContentsLineage& lineage)
{
    if (!kept.held || *kept.held != now || lineage.number == 0 || lineage.since == 0)
        return 0;
    if (lineage.since == kept.held_number)
        return lineage.unchanged;
    // Made since the contents the last write wrote, which were made since those the kept file holds.
    if (kept.written && lineage.since == kept.written_lineage.number && kept.written_lineage.since == kept.held_number)
        return std::min(lineage.unchanged, kept.written_lineage.unchanged);
    return 0;
}

// Takes away what stands at a failed write's temporary name, so that the next write of the target can make it: a
// link goes itself (unlink never follows one) and a folder only while it is empty. A folder that holds something
// stays, contents and all: it is no leftover of ours.
void discard_temporary(const std::filesystem::path& temp)
{
    if (::unlink(temp.c_str()) != 0 && (errno == EISDIR || errno == EPERM))
        ::rmdir(temp.c_str());
}

} // namespace

base::Result<void, base::IoError> base::write_file_atomic(const std::filesystem::path& target, std::string_view bytes,
                                                          const std::string& temp_name, AtomicWriteOptions options)
{
    return write_file_atomic(target, std::span<const std::string_view>(&bytes, 1), temp_name, options);
}

base::Result<void, base::IoError> base::write_file_atomic(const std::filesystem::path& target,
                                                          std::span<const std::string_view> pieces,
                                                          const std::string& temp_name, AtomicWriteOptions options)
{
    std::size_t size = 0;
    for (std::string_view piece : pieces)
        size += piece.size();
    std::filesystem::path folder = target.parent_path();
    if (folder.empty())
        folder = ".";
    std::filesystem::path temp = folder / temp_name;
    const bool keep = !options.keep_replaced_as.empty();
    const std::filesystem::path kept_at = keep ? folder / options.keep_replaced_as : std::filesystem::path{};

    // What the last write passed on is good for this write only: whatever fails below leaves nothing to trust.
    KeptFile last;
    if (options.kept)
        last = std::exchange(*options.kept, KeptFile{});
    if (keep) {
        // The previous contents wait under their own name between writes; the write takes them to its temporary.
        // The move marks the file as changed, so the stamp the last write passed on is taken again when it matched.
        std::optional<FileStamp> waiting = stamp_at(kept_at);
        if (waiting && ::rename(kept_at.c_str(), temp.c_str()) == 0 && last.held && *last.held == *waiting)
            last.held = stamp_at(temp);
    }

    // A link planted at the temporary's name would have the bytes written wherever it points.
    // The kept file is read as well as written: only what differs from what it holds is written.
    const int flags = (keep ? O_RDWR : O_WRONLY) | O_CREAT | O_CLOEXEC | O_NOFOLLOW;
    FileDescriptor fd(::open(temp.c_str(), keep ? flags : flags | O_TRUNC, options.mode));
    if (!fd.valid()) {
        auto error = io_error_from_errno("create", temp);
        discard_temporary(temp);
        return unexpected(error);
    }
    std::size_t held = 0; // what the kept file holds, to be written over
    std::size_t same = 0; // of which the new contents begin with, as the caller's lineage says
    if (keep) {
        // Filled in place only when the file is the kept one alone: a second name on it is someone else's file.
        struct stat status {};
        if (::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_nlink != 1) {
            fd.reset(-1);
            ::unlink(temp.c_str());
            fd.reset(::open(temp.c_str(), flags | O_EXCL, options.mode));
            if (!fd.valid()) {
                auto error = io_error_from_errno("create", temp);
                discard_temporary(temp);
                return unexpected(error);
            }
        } else {
            held = static_cast<std::size_t>(status.st_size);
            same = known_same(last, base::stamp_of(status), options.lineage);
        }
    }
    // O_CREAT leaves the mode of an existing leftover temporary as it was; make it what the caller asked, less what
    // the umask takes, as for a file made fresh: a program that keeps its files to its user keeps these too.
    std::error_code failed = ::fchmod(fd.get(), options.mode & ~process_umask()) != 0 ? errno_code()
                             : held > 0 ? write_differences(fd.get(), pieces, size, held, same)
                                        : write_all(fd.get(), pieces);
    if (!failed && keep && ::ftruncate(fd.get(), static_cast<off_t>(size)) != 0)
        failed = errno_code(); // what the kept file held beyond the new contents
    if (!failed && (::fsync(fd.get()) != 0 || fd.close() != 0))
        failed = errno_code();
    if (failed) {
        discard_temporary(temp);
        return unexpected(IoError{"write", temp, failed});
    }
    // The file the last write made, untouched since, is what the swap leaves at the temporary's name.
    std::optional<FileStamp> replaced = options.kept ? stamp_at(target) : std::nullopt;
    const bool untouched = replaced && last.written && *replaced == *last.written;
    if (keep && swap_regular_files(temp, target)) {
        sync_folder(folder);
        // No temporary outlives its write: the replaced file moves to the kept name, or goes. A crash before this
        // leaves the temporary to the next start's sweep.
        const bool moved = ::rename(temp.c_str(), kept_at.c_str()) == 0;
        if (!moved)
            ::unlink(temp.c_str());
        if (options.kept) {
            std::optional<FileStamp> spare = moved ? stamp_at(kept_at) : std::nullopt;
            if (untouched && spare && spare->device == replaced->device && spare->inode == replaced->inode) {
                options.kept->held = spare;
                options.kept->held_number = last.written_lineage.number;
            }
            options.kept->written = stamp_at(target);
            options.kept->written_lineage = options.lineage;
        }
        return {};
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        auto error = io_error_from_errno("rename", temp);
        ::unlink(temp.c_str());
        return unexpected(error);
    }
    sync_folder(folder);
    if (options.kept) {
        options.kept->written = stamp_at(target);
        options.kept->written_lineage = options.lineage;
    }
    return {};
}

base::Result<void, base::IoError> base::write_new_file(const std::filesystem::path& file, std::string_view bytes,
                                                       mode_t mode)
{
    // O_EXCL fails at any existing name, a link included, so nothing that was there before is written or followed.
    FileDescriptor fd(::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
    if (!fd.valid())
        return unexpected(io_error_from_errno("create", file));
    const std::span<const std::string_view> whole(&bytes, 1);
    std::error_code failed = ::fchmod(fd.get(), mode) != 0 ? errno_code() : write_all(fd.get(), whole);
    if (!failed && (::fsync(fd.get()) != 0 || fd.close() != 0))
        failed = errno_code();
    if (failed) {
        ::unlink(file.c_str());
        return unexpected(IoError{"write", file, failed});
    }
    return {};
}

std::string base::process_temporary_name(std::string_view prefix, std::string_view suffix)
{
    return std::string(prefix) + std::to_string(static_cast<long>(::getpid())) + std::string(suffix);
}

bool base::names_a_gone_process(std::string_view name, std::string_view prefix, std::string_view suffix)
{
    if (name.size() < prefix.size() + suffix.size() || !name.starts_with(prefix) || !name.ends_with(suffix))
        return false;
    std::string_view digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    // Ids fit nine digits (pid_max is at most 2^22); more is no id of a process.
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string_view::npos)
        return false;
    const auto pid = static_cast<pid_t>(std::stol(std::string(digits)));
    // EPERM means a process of another user has the id: it exists.
    return pid != ::getpid() && pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH;
}

void base::remove_gone_temporaries(const std::filesystem::path& folder, std::string_view prefix,
                                   std::string_view suffix)
{
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec)) {
        std::error_code entry_error;
        if (names_a_gone_process(it->path().filename().string(), prefix, suffix) &&
            std::filesystem::is_regular_file(it->symlink_status(entry_error)))
            std::filesystem::remove(it->path(), entry_error);
    }
}

void base::sync_folder(const std::filesystem::path& folder)
{
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.valid() || ::fsync(dir.get()) != 0)
        spdlog::warn("file.write: the file was replaced but its folder could not be synced error={}",
                     io_error_from_errno("sync folder", folder).to_string());
}

std::error_code base::not_a_regular_file()
{
    return std::error_code(1, not_regular_category());
}

std::error_code base::unexpected_end_of_file()
{
    return std::error_code(1, end_of_file_category());
}

base::Result<base::Timestamp, std::error_code> base::write_time_of(const std::filesystem::path& file)
{
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0)
        return base::unexpected(std::error_code(errno, std::generic_category()));
    const std::chrono::sys_seconds seconds{std::chrono::seconds(status.st_mtim.tv_sec)};
    return Timestamp::from_sys_time(seconds) + std::chrono::nanoseconds(status.st_mtim.tv_nsec);
}

base::FileStamp base::stamp_of(const struct stat& status)
{
    return {status.st_dev, status.st_ino, status.st_size, nanoseconds(status.st_mtim), nanoseconds(status.st_ctim)};
}

base::Result<std::string, base::IoError> base::read_file(const std::filesystem::path& file, std::uintmax_t limit)
{
    InputFile opened = TRY(open_input_file(file));
    return read_whole(opened, file, limit);
}

base::Result<std::string, base::IoError> base::read_whole(InputFile& opened, const std::filesystem::path& file,
                                                          std::uintmax_t limit)
{
    const IoError too_large{"read", file, std::make_error_code(std::errc::file_too_large)};
    if (opened.size() > limit)
        return unexpected(too_large);
    std::string bytes;
    // The size is only what the file said as it was opened: the room grows past it only as bytes arrive.
    bytes.reserve(static_cast<std::size_t>(opened.size()));
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(opened.fd(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return unexpected(io_error_from_errno("read", file));
        }
        if (n == 0)
            return bytes;
        bytes.append(buffer, static_cast<size_t>(n));
        if (bytes.size() > limit)
            return unexpected(too_large);
    }
}
