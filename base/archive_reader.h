#pragma once
// Reading ZIP and gzip-compressed tar archives member by member through libarchive, from an open file or from bytes
// in memory, and the member-name rule every unpacker here shares. Whoever unpacks decides what a member may be and
// where it goes; this layer only reports each member as the archive describes it.
#include "base/byte_view.h"
#include "base/result.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace base::archive {

enum class Format { zip, tar_gz };

enum class MemberKind {
    file,
    folder,
    link,  // a symbolic or hard link
    other, // a device, a pipe, a sparse file, ...
};

struct Member {
    // The member's name as stored; nothing when the archive gives none or it is not UTF-8.
    std::optional<std::string> name;
    MemberKind kind = MemberKind::other;
    // Any of the execute permission bits is set.
    bool executable = false;
    // The bytes of content the member's header announces; 0 when it gives none. What reading the member yields is
    // no more than this.
    std::uint64_t size = 0;
};

// libarchive's own description of what failed.
struct ArchiveError {
    std::string message;
    std::string to_string() const { return message; }
};

class Reader {
public:
    // Reads the archive from the current position of `fd`, which must stay open while the reader lives.
    static Result<Reader, ArchiveError> open_fd(int fd, Format format);
    // Reads the archive from `bytes`, which must outlive the reader.
    static Result<Reader, ArchiveError> open_memory(ByteView bytes, Format format);

    Reader(Reader&&) noexcept;
    Reader& operator=(Reader&&) noexcept;
    ~Reader();

    // The next member, or nothing at the end of the archive.
    Result<std::optional<Member>, ArchiveError> next();
    // Up to `buffer.size()` bytes of the current member's content; 0 at its end.
    Result<std::size_t, ArchiveError> read(std::span<char> buffer);

    // libarchive's reader, private to the implementation.
    struct State;

private:
    explicit Reader(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

// Whether a member's name is a plain relative path that can be written below a folder on any desktop system:
// "/"-separated, with no empty, "." or ".." component, no backslash, colon or NUL, and no component that Windows
// cannot name (a trailing space or dot, a device name such as "CON" or "COM1"). A folder's name may end with "/".
bool portable_member_name(std::string_view name, bool folder);

} // namespace base::archive
