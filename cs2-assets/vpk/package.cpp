/*
 * Opens a VPK pack, either from a path or from bytes already in memory, and reads single entries
 * out of it by name. Both ways of opening run parse_tree over the front of the pack and move its
 * entries and preload bytes into a Package that callers get as const. read_entry then joins an
 * entry's preload bytes with its data, which lies in the pack itself or in a numbered archive
 * beside it. Archives are opened on first use and kept in slots with a lock each, the one state
 * that changes after opening.
 */
#include "cs2-assets/vpk/package.h"

#include "base/ascii.h"
#include "base/utf8.h"

#include <fmt/format.h>

namespace fs = std::filesystem;

namespace {

using assets::asset_error;
using assets::AssetError;

// Opens through the one door for files read in pieces: a pipe or a device at the path is refused without waiting.
base::Result<base::InputFile, AssetError> open_read(const fs::path& path)
{
    auto file = base::open_input_file(path);
    if (!file)
        return base::unexpected(
            asset_error(file.error().code.message()).with_context(fmt::format("opening {}", path.string())));
    return std::move(*file);
}

// Fills `out` from the file at `offset`; each read names its offset, so no shared file position is used.
base::Result<void, AssetError> read_exact_at(const base::InputFile& file, std::span<std::uint8_t> out,
                                             std::uint64_t offset)
{
    auto read = file.read_exact_at(offset, std::span(reinterpret_cast<char*>(out.data()), out.size()));
    // Callers check each range against the file's size first, so this is left for a file that got
    // shorter afterwards.
    if (!read && read.error().code == base::unexpected_end_of_file())
        return base::unexpected(asset_error("unexpected end of VPK archive"));
    if (!read)
        return base::unexpected(asset_error(read.error().code.message()));
    return {};
}

} // namespace

base::Result<std::shared_ptr<const assets::vpk::Package>, assets::AssetError>
assets::vpk::open_package(const fs::path& path)
{
    const std::string display = path.string();
    auto file = TRY(open_read(path));
    const std::uint64_t length = file.size();

    // A file shorter than 28 bytes gives a shorter head, so this read stays inside the file and
    // read_header judges what there is.
    std::vector<std::uint8_t> head(static_cast<std::size_t>(std::min<std::uint64_t>(length, 28)));
    TRY(read_exact_at(file, head, 0));
    auto header = TRY(read_header(display, head));
    const std::uint64_t tree_end = std::uint64_t(header.header_size) + header.tree_size;
    // Checked before the tree's buffer is made, so a header stating a huge tree can't ask for more
    // memory than the file is long.
    if (tree_end > length)
        return base::unexpected(asset_error(fmt::format("{}: VPK tree past end of file", display)));
    std::vector<std::uint8_t> tree(static_cast<std::size_t>(tree_end));
    // Read again from offset 0, header included, because parse_tree takes the pack from its first
    // byte, as package_from_bytes also passes it.
    TRY(read_exact_at(file, tree, 0));
    auto directory = TRY(parse_tree(display, tree, length));

    // The slots run from 0 to the highest archive number, so read_entry can index them by
    // archive_index: a highest of 2 makes three.
    std::shared_ptr<Package> package(new Package());
    package->name_ = display;
    package->preload_ = std::move(directory.preload);
    package->entries_ = std::move(directory.entries);
    package->data_start_ = directory.data_start;
    package->file_length_ = length;
    package->archive_count_ = static_cast<std::size_t>(directory.highest_archive + 1);
    package->archives_ = std::make_unique<Package::ArchiveSlot[]>(package->archive_count_);
    const std::string& native = path.native();
    // "_dir.vpk" is 8 characters: "pak01_dir.vpk" leaves "pak01", from which read_entry makes
    // "pak01_003.vpk" for archive 3. Under another name the prefix stays unset, and only entries
    // held in the pack itself or wholly in preload can be read.
    if (native.ends_with("_dir.vpk") && base::is_valid_utf8(native))
        package->archive_prefix_ = native.substr(0, native.size() - 8);
    package->file_ = std::move(file);
    return std::shared_ptr<const Package>(std::move(package));
}

base::Result<std::shared_ptr<const assets::vpk::Package>, assets::AssetError>
assets::vpk::package_from_bytes(std::string name, std::vector<std::uint8_t> bytes)
{
    auto directory = TRY(parse_tree(name, bytes, bytes.size()));
    // No slots are made for a pack in memory, so an entry in a numbered archive has to be refused
    // here, before read_entry could index them.
    if (directory.highest_archive >= 0)
        return base::unexpected(asset_error(
            fmt::format("{}: the pack's files are in numbered archives, which a pack in memory can't have", name)));
    std::shared_ptr<Package> package(new Package());
    package->name_ = std::move(name);
    package->preload_ = std::move(directory.preload);
    package->entries_ = std::move(directory.entries);
    package->data_start_ = directory.data_start;
    package->file_length_ = bytes.size();
    package->bytes_ = std::move(bytes);
    return std::shared_ptr<const Package>(std::move(package));
}

base::Result<std::optional<std::vector<std::uint8_t>>, assets::AssetError>
assets::vpk::read_entry(const Package& package, std::string_view name, std::uint64_t limit)
{
    auto found = package.entries_.find(base::ascii_lower(name));
    // An unknown name is a success holding nothing, which callers can tell from a failed read.
    if (found == package.entries_.end())
        return std::optional<std::vector<std::uint8_t>>();
    const Entry& entry = found->second;
    const std::uint64_t stated = std::uint64_t(entry.preload_length) + entry.data_length;
    if (stated > limit)
        return base::unexpected(
            asset_error(fmt::format("the VPK entry {} is {} bytes, over the limit of {}", name, stated, limit)));
    auto preload = package.preload_.begin() + entry.preload_offset;
    std::vector<std::uint8_t> contents(preload, preload + entry.preload_length);
    // An entry held wholly in preload is done here, without touching the pack's file or any
    // archive.
    if (entry.data_length == 0)
        return std::optional(std::move(contents));
    // Within the limit, the room is made only once the file the directory names is that long.
    auto make_room = [&] {
        // With 10 preload bytes and 100 of data, contents grows to 110 and the span covers bytes
        // 10 to 109, leaving the preload in front.
        contents.resize(std::size_t(entry.preload_length) + entry.data_length);
        return std::span<std::uint8_t>(contents.data() + entry.preload_length, entry.data_length);
    };

    if (entry.archive_index == embedded_archive) {
        // Embedded offsets count from the end of the tree's part, at data_start_: with 1000 there,
        // offset 50 and length 100, the pack must hold at least 1150 bytes.
        const std::uint64_t start = package.data_start_ + entry.data_offset;
        if (start + entry.data_length > package.file_length_)
            return base::unexpected(asset_error(fmt::format("the VPK entry {} reaches past the end of the data", name)));
        const std::span<std::uint8_t> data = make_room();
        // Only open_package sets file_; a pack made from bytes leaves it closed and is copied from
        // memory.
        if (package.file_.is_open()) {
            TRY(read_exact_at(package.file_, data, start));
        } else {
            std::copy_n(package.bytes_.begin() + static_cast<std::ptrdiff_t>(start), entry.data_length, data.begin());
        }
        return std::optional(std::move(contents));
    }

    Package::ArchiveSlot& slot = package.archives_[entry.archive_index];
    std::shared_ptr<const base::InputFile> file;
    {
        // The lock covers just the copy of the pointer; that shared copy keeps the archive open
        // for the read below.
        std::lock_guard guard(slot.lock);
        file = slot.file;
    }
    if (!file) {
        if (!package.archive_prefix_)
            return base::unexpected(asset_error("VPK entry points at an archive, but the pack isn't a _dir.vpk"));
        // Opened outside the lock: reads that find the archive open need not wait for this one. Of two first reads
        // that open it together, the first to install keeps its handle.
        fs::path archive = fmt::format("{}_{:03}.vpk", *package.archive_prefix_, entry.archive_index);
        // A failed open returns before the slot is touched, so the next read of this archive tries
        // again.
        auto opened = std::make_shared<const base::InputFile>(TRY(open_read(archive)));
        std::lock_guard guard(slot.lock);
        if (!slot.file)
            slot.file = std::move(opened);
        file = slot.file;
    }
    // Offsets into a numbered archive count from its own first byte, so data_start_ plays no part.
    if (std::uint64_t(entry.data_offset) + entry.data_length > file->size())
        return base::unexpected(asset_error(fmt::format("the VPK entry {} reaches past the end of archive {}", name,
                                                        entry.archive_index)));
    TRY(read_exact_at(*file, make_room(), entry.data_offset));
    return std::optional(std::move(contents));
}

std::optional<std::uint64_t> assets::vpk::file_size(const Package& package, std::string_view name)
{
    // Gives the same sum that read_entry holds against its limit, from the directory alone.
    auto found = package.entries().find(base::ascii_lower(name));
    if (found == package.entries().end())
        return std::nullopt;
    return std::uint64_t(found->second.preload_length) + found->second.data_length;
}
