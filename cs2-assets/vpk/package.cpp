#include "cs2-assets/vpk/package.h"

#include "base/ascii.h"
#include "base/utf8.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using assets::asset_error;
using assets::AssetError;

AssetError os_error(int code, std::string context)
{
    return asset_error(std::strerror(code)).with_context(std::move(context));
}

base::Result<platform::UniqueFd, AssetError> open_read(const fs::path& path)
{
    platform::UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.valid())
        return base::unexpected(os_error(errno, fmt::format("opening {}", path.string())));
    return file;
}

base::Result<std::uint64_t, AssetError> length_of(const platform::UniqueFd& file, const fs::path& path)
{
    struct stat info {};
    if (::fstat(file.get(), &info) != 0)
        return base::unexpected(os_error(errno, fmt::format("reading {}", path.string())));
    return static_cast<std::uint64_t>(info.st_size);
}

// Fills `out` from the file at `offset`; each read names its offset, so no shared file position is used.
base::Result<void, AssetError> read_exact_at(const platform::UniqueFd& file, std::span<std::uint8_t> out,
                                             std::uint64_t offset)
{
    std::size_t done = 0;
    while (done < out.size()) {
        ssize_t got = ::pread(file.get(), out.data() + done, out.size() - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return base::unexpected(asset_error(std::strerror(errno)));
        if (got == 0)
            return base::unexpected(asset_error("unexpected end of VPK archive"));
        done += static_cast<std::size_t>(got);
    }
    return {};
}

} // namespace

base::Result<std::shared_ptr<const assets::vpk::Package>, assets::AssetError>
assets::vpk::open_package(const fs::path& path)
{
    const std::string display = path.string();
    auto file = TRY(open_read(path));
    const std::uint64_t length = TRY(length_of(file, path));

    std::vector<std::uint8_t> head(static_cast<std::size_t>(std::min<std::uint64_t>(length, 28)));
    TRY(read_exact_at(file, head, 0));
    auto header = TRY(read_header(display, head));
    const std::uint64_t tree_end = std::uint64_t(header.header_size) + header.tree_size;
    if (tree_end > length)
        return base::unexpected(asset_error(fmt::format("{}: VPK tree past end of file", display)));
    std::vector<std::uint8_t> tree(static_cast<std::size_t>(tree_end));
    TRY(read_exact_at(file, tree, 0));
    auto directory = TRY(parse_tree(display, tree, length));

    std::shared_ptr<Package> package(new Package());
    package->name_ = display;
    package->preload_ = std::move(directory.preload);
    package->entries_ = std::move(directory.entries);
    package->data_start_ = directory.data_start;
    package->file_length_ = length;
    package->archive_count_ = static_cast<std::size_t>(directory.highest_archive + 1);
    package->archives_ = std::make_unique<Package::ArchiveSlot[]>(package->archive_count_);
    const std::string& native = path.native();
    if (native.ends_with("_dir.vpk") && base::is_valid_utf8(native))
        package->archive_prefix_ = native.substr(0, native.size() - 8);
    package->file_ = std::move(file);
    return std::shared_ptr<const Package>(std::move(package));
}

base::Result<std::shared_ptr<const assets::vpk::Package>, assets::AssetError>
assets::vpk::package_from_bytes(std::string name, std::vector<std::uint8_t> bytes)
{
    auto directory = TRY(parse_tree(name, bytes, bytes.size()));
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
assets::vpk::read_entry(const Package& package, std::string_view name)
{
    auto found = package.entries_.find(base::ascii_lower(name));
    if (found == package.entries_.end())
        return std::optional<std::vector<std::uint8_t>>();
    const Entry& entry = found->second;
    auto preload = package.preload_.begin() + entry.preload_offset;
    std::vector<std::uint8_t> contents(preload, preload + entry.preload_length);
    if (entry.data_length == 0)
        return std::optional(std::move(contents));
    // A directory may claim up to 4 GiB for one file: the room is made only once the file it names is that long.
    auto make_room = [&] {
        contents.resize(std::size_t(entry.preload_length) + entry.data_length);
        return std::span<std::uint8_t>(contents.data() + entry.preload_length, entry.data_length);
    };

    if (entry.archive_index == embedded_archive) {
        const std::uint64_t start = package.data_start_ + entry.data_offset;
        if (start + entry.data_length > package.file_length_)
            return base::unexpected(asset_error(fmt::format("the VPK entry {} reaches past the end of the data", name)));
        const std::span<std::uint8_t> data = make_room();
        if (package.file_.valid()) {
            std::lock_guard guard(package.file_lock_);
            TRY(read_exact_at(package.file_, data, start));
        } else {
            std::copy_n(package.bytes_.begin() + static_cast<std::ptrdiff_t>(start), entry.data_length, data.begin());
        }
        return std::optional(std::move(contents));
    }

    Package::ArchiveSlot& slot = package.archives_[entry.archive_index];
    std::lock_guard guard(slot.lock);
    if (!slot.file.valid()) {
        if (!package.archive_prefix_)
            return base::unexpected(asset_error("VPK entry points at an archive, but the pack isn't a _dir.vpk"));
        fs::path archive = fmt::format("{}_{:03}.vpk", *package.archive_prefix_, entry.archive_index);
        auto file = TRY(open_read(archive));
        slot.length = TRY(length_of(file, archive));
        slot.file = std::move(file);
    }
    if (std::uint64_t(entry.data_offset) + entry.data_length > slot.length)
        return base::unexpected(asset_error(fmt::format("the VPK entry {} reaches past the end of archive {}", name,
                                                        entry.archive_index)));
    TRY(read_exact_at(slot.file, make_room(), entry.data_offset));
    return std::optional(std::move(contents));
}

std::optional<std::uint64_t> assets::vpk::file_size(const Package& package, std::string_view name)
{
    auto found = package.entries().find(base::ascii_lower(name));
    if (found == package.entries().end())
        return std::nullopt;
    return std::uint64_t(found->second.preload_length) + found->second.data_length;
}
