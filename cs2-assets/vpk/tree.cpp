// The VPK header and directory tree, read from bytes with every read bounded by the tree's end.
#include "cs2-assets/vpk/package.h"

#include "base/ascii.h"
#include "base/utf8.h"

#include <fmt/format.h>

namespace {

using assets::asset_error;
using assets::AssetError;

constexpr std::uint32_t signature = 0x55aa1234;
constexpr std::size_t entry_record_size = 18;

std::uint32_t u32_at(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (std::uint32_t(bytes[at + 3]) << 24);
}

std::uint16_t u16_at(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

// The string at the cursor up to its NUL, which must come before the tree's end. Tree strings are byte strings: bytes
// that are not UTF-8 become U+FFFD, as in every other name the readers see, and the string keeps its place in the
// walk (reading it as empty would end its list and take the entry record after it for names).
base::Result<std::string, AssetError> read_tree_string(std::span<const std::uint8_t> bytes, std::size_t& cursor,
                                                       std::size_t tree_end)
{
    std::size_t start = cursor;
    while (cursor < tree_end && bytes[cursor] != 0)
        ++cursor;
    if (cursor >= tree_end)
        return base::unexpected(asset_error("VPK string not terminated"));
    std::string text(reinterpret_cast<const char*>(bytes.data() + start), cursor - start);
    ++cursor;
    if (!base::is_valid_utf8(text))
        return base::utf8_replace_invalid(text);
    return text;
}

std::string full_name(const std::string& path, const std::string& name, const std::string& extension)
{
    std::string full;
    full.reserve(path.size() + name.size() + extension.size() + 2);
    if (path != " ")
        full.append(path).append("/");
    full += name;
    if (extension != " ")
        full.append(".").append(extension);
    return full;
}

} // namespace

base::Result<assets::vpk::Header, assets::AssetError> assets::vpk::read_header(std::string_view display_name,
                                                                               std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < 4 || u32_at(bytes, 0) != signature)
        return base::unexpected(asset_error(fmt::format("{} is not a VPK", display_name)));
    if (bytes.size() < 12)
        return base::unexpected(asset_error("VPK tree truncated"));
    std::uint32_t version = u32_at(bytes, 4);
    if (version != 1 && version != 2)
        return base::unexpected(asset_error(fmt::format("unsupported VPK version {}", version)));
    std::uint32_t tree_size = u32_at(bytes, 8);
    if (tree_size > max_tree_size)
        return base::unexpected(asset_error(fmt::format("{}: the VPK directory is {} bytes, over the limit of {}",
                                                        display_name, tree_size, max_tree_size)));
    return Header{version == 1 ? 12u : 28u, tree_size};
}

base::Result<assets::vpk::Directory, assets::AssetError> assets::vpk::parse_tree(std::string_view display_name,
                                                                                 std::span<const std::uint8_t> bytes,
                                                                                 std::uint64_t file_length)
{
    auto header = TRY(read_header(display_name, bytes));
    const std::uint64_t tree_end = std::uint64_t(header.header_size) + header.tree_size;
    if (tree_end > bytes.size())
        return base::unexpected(asset_error(fmt::format("{}: VPK tree past end of file", display_name)));

    Directory directory;
    directory.data_start = tree_end;
    std::uint64_t name_bytes = 0; // of the whole names kept so far
    std::size_t cursor = header.header_size;
    const auto end = static_cast<std::size_t>(tree_end);
    while (true) {
        auto extension = TRY(read_tree_string(bytes, cursor, end));
        if (extension.empty())
            break;
        while (true) {
            auto path = TRY(read_tree_string(bytes, cursor, end));
            if (path.empty())
                break;
            while (true) {
                auto name = TRY(read_tree_string(bytes, cursor, end));
                if (name.empty())
                    break;
                if (end - cursor < entry_record_size)
                    return base::unexpected(asset_error("VPK tree truncated"));
                Entry entry;
                entry.preload_length = u16_at(bytes, cursor + 4);
                entry.archive_index = u16_at(bytes, cursor + 6);
                entry.data_offset = u32_at(bytes, cursor + 8);
                entry.data_length = u32_at(bytes, cursor + 12);
                if (u16_at(bytes, cursor + 16) != 0xffff)
                    return base::unexpected(asset_error(fmt::format("{}: bad VPK entry terminator", display_name)));
                cursor += entry_record_size;
                // Each file keeps its folder's name, which the tree stores once: many files in a long-named folder
                // are met by the names' limit before a copy of it is made for each.
                const std::uint64_t length = path.size() + name.size() + extension.size() + 2;
                if (length > max_tree_name_bytes - name_bytes)
                    return base::unexpected(asset_error(fmt::format(
                        "{}: the VPK directory's file names come to more than {} bytes", display_name, max_tree_name_bytes)));
                name_bytes += length;
                std::string full = full_name(path, name, extension);
                if (entry.archive_index == embedded_archive) {
                    if (entry.data_length != 0 &&
                        directory.data_start + entry.data_offset + entry.data_length > file_length)
                        return base::unexpected(asset_error(fmt::format(
                            "{}: the VPK entry {} reaches past the end of the data", display_name, full)));
                } else if (entry.archive_index > directory.highest_archive) {
                    directory.highest_archive = entry.archive_index;
                }
                if (directory.preload.size() >= (std::uint64_t(1) << 32))
                    return base::unexpected(asset_error("VPK preload too large"));
                if (end - cursor < entry.preload_length)
                    return base::unexpected(asset_error("VPK tree truncated"));
                entry.preload_offset = static_cast<std::uint32_t>(directory.preload.size());
                directory.preload.insert(directory.preload.end(), bytes.begin() + cursor,
                                         bytes.begin() + cursor + entry.preload_length);
                cursor += entry.preload_length;
                // A later entry of the same name wins, as the game itself reads such packages.
                for (char& c : full)
                    c = base::ascii_lower(c);
                directory.entries.insert_or_assign(std::move(full), entry);
            }
        }
    }
    return directory;
}
