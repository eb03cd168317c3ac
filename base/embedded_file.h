#pragma once
// A file compiled into the program (see cmake/embed_files.cmake): the name a table gives it and its bytes, which
// stay in read-only data for the life of the process.
#include <optional>
#include <span>
#include <string_view>

namespace base {

struct EmbeddedFile {
    std::string_view path; // relative, "/" separators, no leading "/"
    std::string_view bytes;
};

// The bytes of the file at `path` (byte for byte, case-sensitive) in a table sorted by path in byte order, as the
// build makes them; nothing when the table has no such file.
std::optional<std::string_view> find_embedded_file(std::span<const EmbeddedFile> table, std::string_view path);

} // namespace base
