// quarro_setup_pack: makes the shipped setup program. It puts the launcher behind the launcher's installer
// program, writes the payload manifest with the installer's digest, and packs both behind the setup's own program
// bytes.
//   quarro_setup_pack <setup program> <installer program> <launcher program> <launcher version> <output>
#include "launcher-installer/bundle.h"
#include "setup/carried.h"

#include "base/hex.h"
#include "base/sha256.h"

#include <archive.h>
#include <archive_entry.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string read_file(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (!in.good() && !in.eof())
        throw std::runtime_error(std::string("cannot read ") + path);
    return bytes.str();
}

// One executable member at the archive's root.
std::string tar_gz(const std::string& name, const std::string& content)
{
    std::string out;
    archive* writer = archive_write_new();
    archive_write_add_filter_gzip(writer);
    archive_write_set_format_pax_restricted(writer);
    archive_write_set_bytes_in_last_block(writer, 1);
    auto append = [](archive*, void* data, const void* buffer, std::size_t length) -> la_ssize_t {
        static_cast<std::string*>(data)->append(static_cast<const char*>(buffer), length);
        return static_cast<la_ssize_t>(length);
    };
    if (archive_write_open(writer, &out, nullptr, append, nullptr) != ARCHIVE_OK)
        throw std::runtime_error("the archive could not be opened");
    archive_entry* entry = archive_entry_new();
    archive_entry_set_pathname(entry, name.c_str());
    archive_entry_set_filetype(entry, AE_IFREG);
    archive_entry_set_perm(entry, 0755);
    archive_entry_set_size(entry, static_cast<la_int64_t>(content.size()));
    bool ok = archive_write_header(writer, entry) == ARCHIVE_OK &&
              archive_write_data(writer, content.data(), content.size()) == static_cast<la_ssize_t>(content.size());
    archive_entry_free(entry);
    archive_write_close(writer);
    archive_write_free(writer);
    if (!ok)
        throw std::runtime_error("the launcher could not be archived");
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 6) {
        std::fputs("usage: quarro_setup_pack <setup> <installer> <launcher> <version> <output>\n", stderr);
        return 2;
    }
    try {
        std::string version = argv[4];
        auto installer = launcher_installer::make_bundle(read_file(argv[2]), tar_gz("tolvo", read_file(argv[3])),
                                                         {version, "tolvo"});
        auto archive_size = std::filesystem::file_size(argv[3]);
        std::string manifest = "{\"products\": [{\"product\": \"launcher\", \"version\": \"" + version +
                               "\", \"sha256\": \"" + base::hex_encode(base::sha256(installer)) +
                               "\", \"installed_bytes\": " + std::to_string(archive_size) + "}]}\n";
        auto packed = setup::carried::pack(read_file(argv[1]), {manifest, installer, {}});
        std::string temp = std::string(argv[5]) + ".part";
        {
            std::ofstream out(temp, std::ios::binary | std::ios::trunc);
            out.write(packed.data(), static_cast<std::streamsize>(packed.size()));
            if (!out)
                throw std::runtime_error("cannot write " + temp);
        }
        std::filesystem::permissions(temp, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                               std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                                               std::filesystem::perms::others_exec);
        std::filesystem::rename(temp, argv[5]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "quarro_setup_pack: %s\n", error.what());
        return 1;
    }
    return 0;
}
