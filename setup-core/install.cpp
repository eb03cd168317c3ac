#include "setup-core/install.h"

#include "base/ascii.h"
#include "base/saturating.h"
#include "base/version.h"
#include "base/white_space.h"

#include <spdlog/spdlog.h>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

bool regular_file(const fs::path& path)
{
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// Creates the folder and a file in it, and removes what the test made, so that the disk stays as it was.
bool write_test(const fs::path& folder)
{
    std::vector<fs::path> missing;
    for (fs::path at = folder;; at = at.parent_path()) {
        std::error_code ec;
        (void)fs::symlink_status(at, ec);
        if (!ec)
            break;
        missing.push_back(at);
        if (!at.has_parent_path() || at.parent_path() == at)
            break;
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    bool writable = !ec;
    if (writable) {
        fs::path probe = folder / (".quarro-write-test-" + std::to_string(::getpid()));
        int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        writable = fd >= 0;
        if (fd >= 0) {
            ::close(fd);
            fs::remove(probe, ec);
        }
    }
    for (const auto& made : missing)
        fs::remove(made, ec);
    return writable;
}

} // namespace

std::string setup::to_string(const FolderProblem& problem)
{
    return std::visit([](const auto& kind) { return kind.to_string(); }, problem);
}

std::string setup::install::trim_location(std::string_view text)
{
    text = base::trim_white_space(text);
    while (!text.empty() && text.front() == '"')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == '"')
        text.remove_suffix(1);
    return std::string(base::trim_white_space(text));
}

std::optional<setup::Installation> setup::install::read_uninstall_entry(SystemOps& system)
{
    auto entry = system.read_uninstall_entry();
    if (!entry) {
        spdlog::warn("setup.install: could not read the uninstall entry error={}", entry.error().to_string());
        return std::nullopt;
    }
    if (!*entry)
        return std::nullopt;
    Installation installation{std::string(base::trim_white_space((*entry)->display_version)),
                              trim_location((*entry)->install_location),
                              std::string(base::trim_white_space((*entry)->main_binary_name))};
    if (installation.folder.empty() || installation.main_binary.empty())
        return std::nullopt;
    if (!regular_file(installation.program()))
        return std::nullopt;
    return installation;
}

std::filesystem::path setup::install::read_install_folder(SystemOps& system)
{
    auto entry = system.read_uninstall_entry();
    if (entry && *entry) {
        fs::path folder = trim_location((*entry)->install_location);
        std::error_code ec;
        if (folder.is_absolute() && fs::is_directory(folder, ec))
            return folder;
    }
    return system.default_install_folder();
}

std::pair<std::filesystem::path, bool> setup::install::resolve_folder(const std::filesystem::path& folder)
{
    std::error_code ec;
    fs::directory_iterator entries(folder, ec);
    if (ec)
        return {folder, false};
    // The editor choice is the first thing an install of ours places, so it marks one cut off before the rest.
    for (const auto& marker : {names::launcher(), names::setup_uninstaller(), names::earlier_uninstaller(),
                               std::string(names::editor_chosen)}) {
        if (regular_file(folder / marker))
            return {folder, false};
    }
    if (entries != fs::directory_iterator())
        return {folder / names::product_folder, true};
    return {folder, false};
}

setup::Relation setup::install::compare_versions(std::string_view carried, std::string_view installed)
{
    auto a = base::parse_version(carried);
    auto b = base::parse_version(installed);
    if (!a || !b)
        return carried == installed ? Relation::Same : Relation::Newer;
    auto order = base::precedence(*a, *b);
    if (order > 0)
        return Relation::Newer;
    if (order < 0)
        return Relation::Older;
    return Relation::Same;
}

std::uint64_t setup::install::needed_bytes(SystemOps& system, const Payloads& payloads)
{
    std::uint64_t total = payloads::needed_bytes(payloads);
    std::uint64_t copy = 0;
    if (auto program = system.current_program()) {
        std::error_code ec;
        auto size = std::filesystem::file_size(*program, ec);
        if (!ec)
            copy = size;
    }
    return base::saturating_add(total, copy);
}

std::uint64_t setup::install::counted_need(std::uint64_t needed_bytes)
{
    constexpr std::uint64_t mib = std::uint64_t{1} << 20;
    const std::uint64_t whole = needed_bytes / mib + (needed_bytes % mib != 0 ? 1 : 0);
    return base::saturating_mul(whole, mib);
}

setup::FolderCheck setup::install::check_folder(SystemOps& system, std::string_view text, std::uint64_t needed_bytes)
{
    fs::path given(text);
    if (!given.is_absolute())
        return {given, false, std::nullopt, NotAbsolute{}};
    auto [path, appended] = resolve_folder(given);

    // The launcher's data folder is never an install folder: an install there would be wiped with the player's
    // data. The folder comes from the resolver the launcher itself uses.
    if (auto data = system.launcher_data_folder();
        data && base::ascii_iequals(path.lexically_normal().string(), data->lexically_normal().string())) {
        std::tie(path, appended) = resolve_folder(system.default_install_folder());
    }

    fs::path existing = path;
    std::error_code ec;
    while (!fs::is_directory(existing, ec)) {
        if (!existing.has_parent_path() || existing.parent_path() == existing)
            return {path, appended, std::nullopt, FolderNotWritable{}};
        existing = existing.parent_path();
    }
    std::optional<std::uint64_t> free_bytes;
    if (auto free = system.free_space(existing))
        free_bytes = *free;
    if (!write_test(path))
        return {path, appended, free_bytes, FolderNotWritable{}};
    std::uint64_t wanted = base::saturating_add(counted_need(needed_bytes), space_margin);
    if (free_bytes && *free_bytes < wanted)
        return {path, appended, free_bytes, FolderNoSpace{wanted - *free_bytes}};
    return {path, appended, free_bytes, std::nullopt};
}
