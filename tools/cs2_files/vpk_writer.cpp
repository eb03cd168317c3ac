/*
 * Builds a VPK package in memory and writes it to disk as a separate step. build_vpk groups the
 * files by extension and folder, then makes one pass that fills two things together: the tree of
 * names and entries, and the data area an entry points into. The header states the tree's size and
 * the embedded data follows the tree, so both are gathered in buffers of their own and joined
 * last. write_vpk then puts the directory and the numbered archives into files named from one
 * stem.
 */
#include "tools/cs2_files/vpk_writer.h"

#include <fmt/format.h>

#include <algorithm>

#include <fstream>
#include <stdexcept>

namespace cs2_files {

namespace {

// A single space marks an absent extension or folder, because an empty string would be a lone zero
// byte, which is what ends a list in the tree.
struct Split {
    std::string extension = " ";
    std::string folder = " ";
    std::string name;
};

Split split(const std::string& full)
{
    Split parts;
    std::string file = full;
    if (auto slash = full.rfind('/'); slash != std::string::npos) {
        parts.folder = full.substr(0, slash);
        file = full.substr(slash + 1);
    }
    // The dot is looked for after the folder is cut off, so a dot in a folder's name is not taken
    // for an extension: "a.b/readme" keeps the blank extension.
    if (auto dot = file.rfind('.'); dot != std::string::npos) {
        parts.extension = file.substr(dot + 1);
        file = file.substr(0, dot);
    }
    parts.name = file;
    return parts;
}

void put_string(Bytes& out, const std::string& text)
{
    put_text(out, text);
    put_u8(out, 0);
}

void write_file(const std::filesystem::path& path, const Bytes& bytes)
{
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A stream that failed to open stays in a failed state, so this one test reports that as well
    // as a failed write.
    if (!file)
        throw std::runtime_error("cannot write " + path.string());
}

} // namespace

VpkImage build_vpk(const std::vector<VpkFile>& files, int version)
{
    // extension -> folder -> files, keeping first-seen order inside each list.
    std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::vector<std::size_t>>>>> groups;
    for (std::size_t i = 0; i < files.size(); ++i) {
        Split parts = split(files[i].name);
        auto ext = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == parts.extension; });
        if (ext == groups.end())
            ext = groups.insert(groups.end(), {parts.extension, {}});
        auto folder = std::find_if(ext->second.begin(), ext->second.end(),
                                   [&](const auto& f) { return f.first == parts.folder; });
        if (folder == ext->second.end())
            folder = ext->second.insert(ext->second.end(), {parts.folder, {}});
        folder->second.push_back(i);
    }

    VpkImage image;
    Bytes tree;
    Bytes embedded;
    for (const auto& [extension, folders] : groups) {
        put_string(tree, extension);
        for (const auto& [folder, indexes] : folders) {
            put_string(tree, folder);
            for (std::size_t index : indexes) {
                const VpkFile& file = files[index];
                put_string(tree, split(file.name).name);
                // A preload longer than the contents is cut to them: 10 asked of a 4-byte file
                // gives a preload of 4 and a rest of 0.
                const std::size_t preload = std::min<std::size_t>(file.preload, file.contents.size());
                const std::size_t rest = file.contents.size() - preload;
                // The archive comes into being at its first mention, even for a file with no bytes
                // left outside the directory.
                Bytes& target = file.archive == 0x7fff ? embedded : image.archives[file.archive];
                put_u32(tree, 0); // CRC, which readers do not check
                put_u16(tree, static_cast<std::uint16_t>(preload));
                put_u16(tree, file.archive);
                // The offset is the data area's size before this file is appended, so the entry
                // must be written ahead of the insert below. Files of 5 and 3 bytes in one area
                // get offsets 0 and 5.
                put_u32(tree, static_cast<std::uint32_t>(rest ? target.size() : 0));
                put_u32(tree, file.claimed_length.value_or(static_cast<std::uint32_t>(rest)));
                put_u16(tree, 0xffff);
                tree.insert(tree.end(), file.contents.begin(), file.contents.begin() + static_cast<std::ptrdiff_t>(preload));
                target.insert(target.end(), file.contents.begin() + static_cast<std::ptrdiff_t>(preload), file.contents.end());
            }
            // One zero byte ends the names of a folder, the next one the folders of an extension,
            // and the last one the tree.
            put_u8(tree, 0);
        }
        put_u8(tree, 0);
    }
    put_u8(tree, 0);

    put_u32(image.directory, 0x55aa1234);
    put_u32(image.directory, static_cast<std::uint32_t>(version));
    put_u32(image.directory, static_cast<std::uint32_t>(tree.size()));
    // Version 2 has a header of 28 bytes instead of 12; the four extra numbers are written as
    // zero.
    if (version == 2)
        for (int i = 0; i < 4; ++i)
            put_u32(image.directory, 0);
    put_bytes(image.directory, tree);
    put_bytes(image.directory, embedded);
    return image;
}

std::filesystem::path write_vpk(const VpkImage& image, const std::filesystem::path& folder, const std::string& stem,
                                bool dir_name)
{
    std::filesystem::create_directories(folder);
    std::filesystem::path directory = folder / (dir_name ? stem + "_dir.vpk" : stem + ".vpk");
    write_file(directory, image.directory);
    // The index is padded to three digits: archive 7 of the stem "maps" becomes maps_007.vpk.
    for (const auto& [index, bytes] : image.archives)
        write_file(folder / fmt::format("{}_{:03}.vpk", stem, index), bytes);
    return directory;
}

} // namespace cs2_files
