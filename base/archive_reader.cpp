/*
 * Wraps one libarchive read handle as a move-only reader. A caller opens it, then alternates
 * between asking for the next member and reading that member's content until 0 comes back. All
 * calls share the handle and its position, so content can be read only for the member last
 * returned. The name check stands apart and uses no handle; the reader does not apply it, so the
 * caller must.
 */
#include "base/archive_reader.h"

#include "base/utf8.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <cctype>

struct base::archive::Reader::State {
    struct Closer {
        // archive_read_free also closes the archive if it is still open.
        void operator()(::archive* reader) const { archive_read_free(reader); }
    };
    std::unique_ptr<::archive, Closer> reader;
};

namespace {

base::archive::ArchiveError error_of(::archive* reader)
{
    // libarchive's text belongs to the handle, and a failed open destroys the handle on return, so
    // the message is copied into a string. Both a missing handle and a missing text give the fixed
    // message.
    const char* text = reader ? archive_error_string(reader) : nullptr;
    return {text ? std::string(text) : std::string("the archive could not be read")};
}

std::unique_ptr<base::archive::Reader::State> new_state(base::archive::Format format)
{
    auto state = std::make_unique<base::archive::Reader::State>();
    state->reader.reset(archive_read_new());
    if (!state->reader)
        return state;
    // Only the requested format is enabled, so libarchive does not go on to detect others: a tar
    // passed as zip fails instead of being read.
    if (format == base::archive::Format::tar_gz) {
        archive_read_support_filter_gzip(state->reader.get());
        archive_read_support_format_tar(state->reader.get());
    } else {
        archive_read_support_format_zip(state->reader.get());
    }
    return state;
}

std::string upper(std::string_view text)
{
    std::string out(text);
    // std::toupper is undefined for negative values, which bytes of UTF-8 can be where char is
    // signed.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return out;
}

bool is_device_name(std::string_view component)
{
    // Only the part before the first dot counts: "com1.tar.gz" gives "COM1" and is a device name,
    // while "COM10" has five characters and is not.
    auto stem = upper(component.substr(0, component.find('.')));
    if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL")
        return true;
    return stem.size() == 4 && (stem.starts_with("COM") || stem.starts_with("LPT")) && stem[3] >= '1' && stem[3] <= '9';
}

} // namespace

base::archive::Reader::Reader(std::unique_ptr<State> state) : state_(std::move(state)) {}
base::archive::Reader::Reader(Reader&&) noexcept = default;
base::archive::Reader& base::archive::Reader::operator=(Reader&&) noexcept = default;
// Defaulted here and not in the class because destroying the unique_ptr needs the complete State.
base::archive::Reader::~Reader() = default;

base::Result<base::archive::Reader, base::archive::ArchiveError> base::archive::Reader::open_fd(int fd, Format format)
{
    auto state = new_state(format);
    if (!state->reader)
        return base::unexpected(ArchiveError{"the archive reader could not be made"});
    if (archive_read_open_fd(state->reader.get(), fd, 65536) != ARCHIVE_OK)
        return base::unexpected(error_of(state->reader.get()));
    return Reader(std::move(state));
}

base::Result<base::archive::Reader, base::archive::ArchiveError> base::archive::Reader::open_memory(ByteView bytes,
                                                                                                  Format format)
{
    auto state = new_state(format);
    if (!state->reader)
        return base::unexpected(ArchiveError{"the archive reader could not be made"});
    if (archive_read_open_memory(state->reader.get(), bytes.data(), bytes.size()) != ARCHIVE_OK)
        return base::unexpected(error_of(state->reader.get()));
    return Reader(std::move(state));
}

base::Result<std::optional<base::archive::Member>, base::archive::ArchiveError> base::archive::Reader::next()
{
    archive_entry* entry = nullptr;
    // Moving on skips whatever content of the current member was not read. The entry belongs to
    // the handle and is reused, so everything needed is copied into `member`.
    auto status = archive_read_next_header(state_->reader.get(), &entry);
    if (status == ARCHIVE_EOF)
        return std::optional<Member>();
    // Any status but success counts as failure, libarchive's warnings included.
    if (status != ARCHIVE_OK)
        return base::unexpected(error_of(state_->reader.get()));
    Member member;
    if (const char* raw = archive_entry_pathname(entry); raw && base::is_valid_utf8(raw))
        member.name = std::string(raw);
    auto type = archive_entry_filetype(entry);
    member.executable = (archive_entry_perm(entry) & 0111) != 0;
    if (archive_entry_size_is_set(entry) && archive_entry_size(entry) > 0)
        member.size = static_cast<std::uint64_t>(archive_entry_size(entry));
    // The order matters: a hard link or a sparse file can carry the regular file type, and would
    // be reported as a plain file if that were tested first. Types that match nothing keep the
    // default, `other`.
    if (archive_entry_hardlink(entry) || archive_entry_symlink(entry) || type == AE_IFLNK)
        member.kind = MemberKind::link;
    else if (archive_entry_sparse_count(entry) > 0)
        member.kind = MemberKind::other;
    else if (type == AE_IFDIR)
        member.kind = MemberKind::folder;
    else if (type == AE_IFREG)
        member.kind = MemberKind::file;
    return std::optional<Member>(std::move(member));
}

base::Result<std::size_t, base::archive::ArchiveError> base::archive::Reader::read(std::span<char> buffer)
{
    auto got = archive_read_data(state_->reader.get(), buffer.data(), buffer.size());
    if (got < 0)
        return base::unexpected(error_of(state_->reader.get()));
    return static_cast<std::size_t>(got);
}

bool base::archive::portable_member_name(std::string_view name, bool folder)
{
    // Only one slash is removed: "maps/" passes as a folder, but "maps//" leaves an empty last
    // component and fails.
    if (folder && name.ends_with('/'))
        name.remove_suffix(1);
    // The length 3 is needed because the set contains a NUL, at which a plain literal would end.
    if (name.empty() || name.find_first_of(std::string_view(":\\\0", 3)) != std::string_view::npos)
        return false;
    while (true) {
        auto end = name.find('/');
        auto part = name.substr(0, end);
        // An absolute path such as "/etc" fails here, as its first component is empty.
        if (part.empty() || part == "." || part == ".." || part.ends_with(' ') || part.ends_with('.')
            || is_device_name(part))
            return false;
        if (end == std::string_view::npos)
            return true;
        name.remove_prefix(end + 1);
    }
}
