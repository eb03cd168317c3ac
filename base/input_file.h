#pragma once
// A file opened to be read in pieces (archives, demos, match files, logs read from their end): the streaming sibling
// of `base::read_file`, for files too large to read whole or read at offsets. Like it, it takes only regular files:
// a pipe, a device or a folder is refused at once, without blocking on its open, so a path that another user or a
// damaged install turned into a FIFO or a link to /dev/zero can neither hang a reader nor feed it without end.
#include "base/file.h"
#include "base/io_error.h"
#include "base/result.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <span>
#include <sys/stat.h>

namespace base {

// Whether an open follows a link to what it names: one that must be the very file a listing saw does not.
enum class Links { followed, not_followed };

class InputFile {
public:
    InputFile() = default;
    InputFile(InputFile&& other) noexcept;
    InputFile& operator=(InputFile&& other) noexcept;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    ~InputFile();

    bool is_open() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    const std::filesystem::path& path() const { return path_; }
    // The file's size and identity as it was opened; a reader meets what a file says of its own lengths by this.
    std::uint64_t size() const { return size_; }
    const FileStamp& stamp() const { return stamp_; }

    // Reads up to `into.size()` bytes at `offset`, resuming after interruptions; fewer only at the end of the file.
    Result<std::size_t, IoError> read_at(std::uint64_t offset, std::span<char> into) const;
    // Reads exactly `into.size()` bytes at `offset`; a file that ends first fails with "unexpected end of file".
    Result<void, IoError> read_exact_at(std::uint64_t offset, std::span<char> into) const;

    // Gives up the descriptor without closing it.
    int release();

private:
    friend Result<InputFile, IoError> open_input_file(const std::filesystem::path& file, Links links);

    int fd_ = -1;
    std::uint64_t size_ = 0;
    FileStamp stamp_{};
    std::filesystem::path path_;
};

// The stamp of what `status` describes.
FileStamp stamp_of(const struct stat& status);

// The error code of a read at an offset that met the end of its file before the bytes it needed.
std::error_code unexpected_end_of_file();

// Opens `file` for reading when it is a regular file (a link is followed to one, unless `links` says not, when the
// link itself fails with ELOOP); anything else fails with `not_a_regular_file()` without waiting for a writer or a
// device.
Result<InputFile, IoError> open_input_file(const std::filesystem::path& file, Links links = Links::followed);

// The whole of a file opened so, as `base::read_file` reads it: for a caller that looks at the file it opened (which
// file it is) before its bytes. `file` names it in errors.
Result<std::string, IoError> read_whole(InputFile& opened, const std::filesystem::path& file, std::uintmax_t limit);

} // namespace base
