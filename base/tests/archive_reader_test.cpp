// The archive reader's report of what each member is, and the member-name rule every unpacker shares: a member
// that is not a plain file or folder is never reported as one, and a name that would lead out of the folder it is
// unpacked into, or that another desktop system cannot name, is refused.
#include "base/archive_reader.h"

#include <archive.h>
#include <archive_entry.h>

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

namespace {

// One member to write. The type defaults to a regular file, and a hard link keeps that type: it is
// the non-empty hardlink that makes it a link.
struct Written {
    std::string name;
    unsigned type = AE_IFREG;
    std::string symlink;  // a symbolic link's target
    std::string hardlink; // a hard link's target
};

// The archive holding `members` in order, as libarchive writes it.
std::string archive_of(const std::vector<Written>& members, base::archive::Format format)
{
    // The writer fills this fixed 64 KiB buffer and counts into used; the string must keep its
    // size until the writer is closed.
    std::string bytes(1 << 16, '\0');
    std::size_t used = 0;
    archive* out = archive_write_new();
    if (format == base::archive::Format::tar_gz) {
        archive_write_add_filter_gzip(out);
        archive_write_set_format_pax_restricted(out);
    } else {
        archive_write_set_format_zip(out);
    }
    EXPECT_EQ(archive_write_open_memory(out, bytes.data(), bytes.size(), &used), ARCHIVE_OK);
    for (const auto& member : members) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, member.name.c_str());
        archive_entry_set_filetype(entry, member.type);
        archive_entry_set_perm(entry, 0644);
        if (!member.symlink.empty())
            archive_entry_set_symlink(entry, member.symlink.c_str());
        if (!member.hardlink.empty())
            archive_entry_set_hardlink(entry, member.hardlink.c_str());
        // A hard link has the type of a regular file but no contents of its own, so both
        // conditions are needed before a body is written. The size has to be set before the
        // header, which records it.
        if (member.type == AE_IFREG && member.hardlink.empty()) {
            archive_entry_set_size(entry, 2);
            EXPECT_EQ(archive_write_header(out, entry), ARCHIVE_OK) << member.name;
            archive_write_data(out, "ab", 2);
        } else {
            EXPECT_EQ(archive_write_header(out, entry), ARCHIVE_OK) << member.name;
        }
        archive_entry_free(entry);
    }
    // Closing writes out what is still held back, such as the archive's end and the gzip trailer.
    // Only then is used final, so the resize must come after it.
    archive_write_close(out);
    archive_write_free(out);
    bytes.resize(used);
    return bytes;
}

// Reads members until the reader reports the end. A failure to open or to read on fails the test
// here and returns what was read so far, which the callers' size checks then catch.
std::vector<base::archive::Member> members_of(const std::string& bytes, base::archive::Format format)
{
    std::vector<base::archive::Member> members;
    auto reader = base::archive::Reader::open_memory(bytes, format);
    EXPECT_TRUE(reader.has_value());
    if (!reader)
        return members;
    while (true) {
        auto member = reader->next();
        EXPECT_TRUE(member.has_value());
        // Two levels: an outer value missing is a read error, an inner one missing is the normal
        // end of the archive.
        if (!member || !*member)
            return members;
        members.push_back(**member);
    }
}

TEST(ArchiveReader, LinksDevicesAndPipesAreNeverReportedAsFilesOrFolders)
{
    using base::archive::MemberKind;
    auto member = [](std::string name, unsigned type, std::string symlink = {}, std::string hardlink = {}) {
        return Written{std::move(name), type, std::move(symlink), std::move(hardlink)};
    };
    // Paired by index with expected below. again.txt and away.txt are hard links, one to a member
    // and one to a path outside; both must come back as links although their type is that of a
    // regular file.
    const std::vector<Written> written = {
        member("plain.txt", AE_IFREG),
        member("folder/", AE_IFDIR),
        member("up", AE_IFLNK, "../../outside"),
        member("absolute", AE_IFLNK, "/etc/passwd"),
        member("again.txt", AE_IFREG, {}, "plain.txt"),
        member("away.txt", AE_IFREG, {}, "/etc/passwd"),
        member("tty", AE_IFCHR),
        member("disk", AE_IFBLK),
        member("pipe", AE_IFIFO),
    };
    const std::vector<MemberKind> expected = {MemberKind::file,  MemberKind::folder, MemberKind::link,
                                              MemberKind::link,  MemberKind::link,   MemberKind::link,
                                              MemberKind::other, MemberKind::other,  MemberKind::other};
    auto read = members_of(archive_of(written, base::archive::Format::tar_gz), base::archive::Format::tar_gz);
    // Fatal, because the loop indexes written and expected by the position in read.
    ASSERT_EQ(read.size(), expected.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].name, written[i].name) << i;
        EXPECT_EQ(read[i].kind, expected[i]) << written[i].name;
    }

    // A ZIP keeps files, folders and symbolic links.
    auto zip = members_of(archive_of({written[0], written[1], written[2]}, base::archive::Format::zip),
                          base::archive::Format::zip);
    ASSERT_EQ(zip.size(), 3u);
    EXPECT_EQ(zip[0].kind, MemberKind::file);
    EXPECT_EQ(zip[1].kind, MemberKind::folder);
    EXPECT_EQ(zip[2].kind, MemberKind::link);
}

TEST(ArchiveReader, OnlyPlainRelativeNamesThatEverySystemCanNameArePortable)
{
    // The folder flag goes in with the name and can decide the answer: "addons/" is accepted as a
    // folder and refused as a file.
    struct Case {
        std::string_view name;
        bool folder;
        bool portable;
    };
    using namespace std::string_view_literals;
    // The names with a NUL need the sv suffix: as plain literals "a\0b" would be cut to "a" and
    // the NUL never tested. "..a/b..c/d" shows that two dots are refused as a whole component, not
    // as part of one. COM0, COM10 and CONSOLE are near misses of the reserved device names, which
    // are refused in either case and with an extension, as in "a/nul.txt".
    const Case cases[] = {
        {"a.txt", false, true},
        {"addons/tolvo/bin/a.so", false, true},
        {"addons/", true, true},
        {"addons/", false, false},
        {"", false, false},
        {"/", true, false},
        {"/etc/passwd", false, false},
        {"..", false, false},
        {"../x", false, false},
        {"a/../../x", false, false},
        {"a/..", false, false},
        {".", false, false},
        {"./a", false, false},
        {"a/./b", false, false},
        {"a//b", false, false},
        {"..a/b..c/d", false, true},
        {"a\\b", false, false},
        {"..\\x", false, false},
        {"C:/x", false, false},
        {"a:b", false, false},
        {"a\0b"sv, false, false},
        {"a/b\0"sv, false, false},
        {"trailing /x", false, false},
        {"a/trailing.", false, false},
        {"CON", false, false},
        {"a/nul.txt", false, false},
        {"COM1", false, false},
        {"lpt9.log", false, false},
        {"COM0", false, true},
        {"COM10", false, true},
        {"CONSOLE", false, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(base::archive::portable_member_name(c.name, c.folder), c.portable)
            << "\"" << std::string(c.name) << "\" folder=" << c.folder;
}

} // namespace
