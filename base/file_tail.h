#pragma once
// The end of a file that grows for as long as a program runs (a log): only its last bytes are read, through the
// door of `base::open_input_file`, so that a pipe or a device at its name is refused at once and a log of
// gigabytes costs no more than the window asked for.
#include "base/io_error.h"
#include "base/result.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace base {

struct FileTail {
    std::string bytes; // the file's last bytes, at most the limit asked for
    std::uint64_t size = 0; // the file's size as it was opened: more than bytes.size() when the window cut it
};

// The last `limit` bytes of `file` when it is a regular file (all of it when it holds no more), read at the size it
// had when opened: what is written while it is read is left for the next read. A pipe, a device or a folder fails
// with `not_a_regular_file()` without blocking on its open.
Result<FileTail, IoError> read_file_tail(const std::filesystem::path& file, std::uint64_t limit);

} // namespace base
