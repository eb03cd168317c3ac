#pragma once
// Publishing test releases: archives written with libarchive, and minisign signatures made at test time by the
// minisign tool with throw-away keys, so that tests check real signatures without a key kept in the tree.
#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace test_support {

struct ArchiveMember {
    std::string name;
    std::string content; // a file's bytes, or a link's target
    // A pipe stands for every member that is neither a file, a folder nor a link (a device as well).
    enum Kind { file, folder, link, pipe } kind = file;
    bool executable = false;
    // A file of this many zero bytes after its content, written in pieces: an archive of a few MB that unpacks to
    // GiBs is made without holding them.
    std::uint64_t zeros = 0;
};

// Writes a ZIP, or a gzip-compressed tar when `tar_gz`, holding `members` in order. Throws when libarchive fails.
inline void write_archive(const std::filesystem::path& path, const std::vector<ArchiveMember>& members, bool tar_gz)
{
    archive* out = archive_write_new();
    if (tar_gz) {
        archive_write_add_filter_gzip(out);
        archive_write_set_format_pax_restricted(out);
    } else {
        archive_write_set_format_zip(out);
    }
    if (archive_write_open_filename(out, path.c_str()) != ARCHIVE_OK) {
        archive_write_free(out);
        throw std::runtime_error("the test archive could not be opened");
    }
    for (const auto& member : members) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, member.name.c_str());
        if (member.kind == ArchiveMember::folder) {
            archive_entry_set_filetype(entry, AE_IFDIR);
            archive_entry_set_perm(entry, 0755);
        } else if (member.kind == ArchiveMember::link) {
            archive_entry_set_filetype(entry, AE_IFLNK);
            archive_entry_set_perm(entry, 0777);
            archive_entry_set_symlink(entry, member.content.c_str());
        } else if (member.kind == ArchiveMember::pipe) {
            archive_entry_set_filetype(entry, AE_IFIFO);
            archive_entry_set_perm(entry, 0644);
        } else {
            archive_entry_set_filetype(entry, AE_IFREG);
            archive_entry_set_perm(entry, member.executable ? 0755 : 0644);
            archive_entry_set_size(entry, static_cast<la_int64_t>(member.content.size() + member.zeros));
        }
        auto written = archive_write_header(out, entry);
        if (written == ARCHIVE_OK && member.kind == ArchiveMember::file && !member.content.empty())
            archive_write_data(out, member.content.data(), member.content.size());
        if (written == ARCHIVE_OK && member.kind == ArchiveMember::file) {
            const std::string piece(1 << 20, '\0');
            for (std::uint64_t left = member.zeros; left > 0;) {
                auto size = static_cast<std::size_t>(std::min<std::uint64_t>(left, piece.size()));
                archive_write_data(out, piece.data(), size);
                left -= size;
            }
        }
        archive_entry_free(entry);
        if (written != ARCHIVE_OK) {
            archive_write_free(out);
            throw std::runtime_error("a test archive member could not be written");
        }
    }
    archive_write_close(out);
    archive_write_free(out);
}

inline bool run_quietly(const std::string& command)
{
    return std::system((command + " </dev/null >/dev/null 2>&1").c_str()) == 0;
}

inline std::string read_whole(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A throw-away minisign key pair made by the minisign tool: its secret key file and its public key file's text.
struct KeyPair {
    std::filesystem::path secret;
    std::string public_text;
};

inline KeyPair make_key(const std::filesystem::path& folder, std::string_view name)
{
    auto secret = folder / (std::string(name) + ".key");
    auto pub = folder / (std::string(name) + ".pub");
    if (!run_quietly("minisign -G -W -f -p '" + pub.string() + "' -s '" + secret.string() + "'"))
        throw std::runtime_error("minisign could not make a key");
    return {secret, read_whole(pub)};
}

enum class SignatureForm { prehashed, legacy };

// The whole signature file minisign writes for `file` with the trusted comment `comment` (no single quotes).
inline std::string sign(const KeyPair& key, const std::filesystem::path& file, const std::string& comment,
                        SignatureForm form = SignatureForm::prehashed)
{
    auto signature = std::filesystem::path(file.string() + ".minisig");
    std::string legacy = form == SignatureForm::legacy ? " -l" : "";
    if (!run_quietly("minisign -S" + legacy + " -s '" + key.secret.string() + "' -m '" + file.string() + "' -x '"
                     + signature.string() + "' -t '" + comment + "'"))
        throw std::runtime_error("minisign could not sign");
    auto text = read_whole(signature);
    std::filesystem::remove(signature);
    return text;
}

} // namespace test_support
