/*
 * Weighs an archive against the disk without writing: measure adds up the file sizes the members
 * announce, free_bytes asks the file system, and the text functions word the two refusals.
 */
#include "platform/editor_archive.h"

#include <sys/statvfs.h>

#include <cerrno>

base::Result<platform::editor_archive::Measure, base::archive::ArchiveError> platform::editor_archive::measure(
    base::ByteView archive, std::uint64_t limit)
{
    auto reader = base::archive::Reader::open_memory(archive, base::archive::Format::tar_gz);
    if (!reader)
        return base::unexpected(std::move(reader.error()));
    Measure measured;
    while (true) {
        auto member = reader->next();
        if (!member)
            return base::unexpected(std::move(member.error()));
        if (!*member)
            return measured;
        measured.members += 1;
        if ((*member)->kind != base::archive::MemberKind::file)
            continue;
        // Compared before it is added, so that no sum can wrap.
        if ((*member)->size > limit - measured.file_bytes) {
            // Being set marks the archive as too large, so an unreadable name still gets a
            // placeholder. This file counts in members, not in file_bytes.
            measured.past_limit = (*member)->name.value_or("<unreadable name>");
            return measured;
        }
        // The sum never exceeds limit, so the subtraction above cannot wrap: with a limit of 100
        // and 60 counted, 40 more is added, 41 stops the walk.
        measured.file_bytes += (*member)->size;
    }
}

base::Result<std::uint64_t, std::error_code> platform::editor_archive::free_bytes(const std::filesystem::path& folder)
{
    struct statvfs status{};
    if (::statvfs(folder.c_str(), &status) != 0)
        return base::unexpected(std::error_code(errno, std::generic_category()));
    // Both factors are widened first, so the product is computed in 64 bits.
    return static_cast<std::uint64_t>(status.f_bavail) * static_cast<std::uint64_t>(status.f_frsize);
}

std::string platform::editor_archive::past_limit_text(std::uint64_t limit)
{
    return "the archive unpacks to more than " + std::to_string(limit) + " bytes";
}

std::string platform::editor_archive::no_room_text(std::uint64_t needed, std::uint64_t free)
{
    return "the archive unpacks to " + std::to_string(needed) + " bytes and the disk holds only " + std::to_string(free)
           + " bytes free";
}
