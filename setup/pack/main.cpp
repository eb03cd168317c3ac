// quarro_setup_pack: makes the shipped setup program. It puts the launcher behind the launcher's installer
// program, archives the editor program, writes the payload manifest with both blobs' digests and the bytes each
// takes once installed, and packs them behind the setup's own program bytes.
//   quarro_setup_pack <setup program> <installer program> <launcher program> <launcher version>
//                     [<editor program> <editor version> [<icon>]] <output>
// The icon (an SVG picture) goes beside the launcher, where the desktop entries find it.
#include "launcher-installer/bundle.h"
#include "launcher-installer/installer.h"
#include "setup/carried.h"
#include "setup-core/names.h"

#include "base/file.h"
#include "base/hex.h"
#include "base/sha256.h"

#include <archive.h>
#include <archive_entry.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The most read of one program packed: as large as the launcher's updater downloads, debug builds included.
constexpr std::uintmax_t packed_program_limit = std::uintmax_t{1} << 30;

std::string read_file(const char* path)
{
    auto bytes = base::read_file(path, packed_program_limit);
    if (!bytes)
        throw std::runtime_error(bytes.error().to_string());
    return std::move(*bytes);
}

struct Member {
    std::string name;
    std::string content;
    bool executable = true;
};

// Members at the archive's root.
std::string tar_gz(const std::vector<Member>& members)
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
    bool ok = true;
    for (const auto& member : members) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, member.name.c_str());
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_perm(entry, member.executable ? 0755 : 0644);
        archive_entry_set_size(entry, static_cast<la_int64_t>(member.content.size()));
        ok = ok && archive_write_header(writer, entry) == ARCHIVE_OK &&
             archive_write_data(writer, member.content.data(), member.content.size()) ==
                 static_cast<la_ssize_t>(member.content.size());
        archive_entry_free(entry);
    }
    archive_write_close(writer);
    archive_write_free(writer);
    if (!ok)
        throw std::runtime_error(members.front().name + " could not be archived");
    return out;
}

std::string entry(std::string_view product, std::string_view version, std::string_view blob, std::uintmax_t installed)
{
    return "    {\"product\": \"" + std::string(product) + "\", \"version\": \"" + std::string(version) +
           "\", \"sha256\": \"" + base::hex_encode(base::sha256(blob)) +
           "\", \"installed_bytes\": " + std::to_string(installed) + "}";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 6 && argc != 8 && argc != 9) {
        std::fputs("usage: quarro_setup_pack <setup> <installer> <launcher> <version> [<editor> <editor version> "
                   "[<icon>]] <output>\n",
                   stderr);
        return 2;
    }
    try {
        std::string version = argv[4];
        std::string installer_program = read_file(argv[2]);
        std::vector<Member> launcher_files = {{setup::names::launcher(), read_file(argv[3])}};
        if (argc == 9)
            launcher_files.push_back({std::string(launcher_installer::icon_name), read_file(argv[7]), false});
        // The launcher's installer leaves the launcher's files and its own program part, the folder's uninstaller.
        std::uintmax_t launcher_bytes = installer_program.size();
        for (const auto& file : launcher_files)
            launcher_bytes += file.content.size();
        auto installer = launcher_installer::make_bundle(installer_program, tar_gz(launcher_files),
                                                         {version, setup::names::launcher()});
        std::string manifest = "{\"products\": [\n" + entry("launcher", version, installer, launcher_bytes);
        std::string editor;
        if (argc >= 8) {
            editor = tar_gz({{setup::names::editor(), read_file(argv[5])}});
            manifest += ",\n" + entry("editor", argv[6], editor, std::filesystem::file_size(argv[5]));
        }
        manifest += "\n]}\n";
        auto packed = setup::carried::pack(read_file(argv[1]), {manifest, installer, editor});
        std::string output = argv[argc - 1];
        std::string temp = output + ".part";
        {
            std::ofstream out(temp, std::ios::binary | std::ios::trunc);
            out.write(packed.data(), static_cast<std::streamsize>(packed.size()));
            if (!out)
                throw std::runtime_error("cannot write " + temp);
        }
        std::filesystem::permissions(temp, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                               std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                                               std::filesystem::perms::others_exec);
        std::filesystem::rename(temp, output);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "quarro_setup_pack: %s\n", error.what());
        return 1;
    }
    return 0;
}
