#include "setup-core/uninstaller.h"

#include "setup-core/carried.h"

#include "base/input_file.h"

#include <spdlog/spdlog.h>

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <span>

namespace {

namespace fs = std::filesystem;

// Copies the program's own bytes, without the payloads a packed setup carries behind them: the uninstaller installs
// nothing, and the payloads would triple its size. The copy goes through a fixed buffer, whatever the file's size.
std::error_code copy_program(const fs::path& from, const fs::path& to)
{
    auto in = base::open_input_file(from);
    if (!in)
        return in.error().code;
    const std::uint64_t size = in->size();
    std::string tail(std::min<std::uint64_t>(size, setup::carried::trailer_size), '\0');
    if (auto read = in->read_exact_at(size - tail.size(), tail); !read)
        return read.error().code;
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    if (!out)
        return std::make_error_code(std::errc::io_error);
    const std::uint64_t program = setup::carried::program_size(tail, size);
    std::array<char, 1 << 16> buffer;
    for (std::uint64_t at = 0; at < program;) {
        auto part = static_cast<std::size_t>(std::min<std::uint64_t>(program - at, buffer.size()));
        if (auto read = in->read_exact_at(at, std::span(buffer.data(), part)); !read)
            return read.error().code;
        if (!out.write(buffer.data(), static_cast<std::streamsize>(part)))
            return std::make_error_code(std::errc::io_error);
        at += part;
    }
    out.close();
    if (!out)
        return std::make_error_code(std::errc::io_error);
    return {};
}

} // namespace

std::string setup::uninstaller::entry_key_path(std::string_view name)
{
    return "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + std::string(name);
}

std::pair<std::string, std::string> setup::uninstaller::uninstall_commands(const std::filesystem::path& copy)
{
    std::string quoted = "\"" + copy.string() + "\"";
    return {quoted + " --uninstall", quoted + " --silent --uninstall"};
}

std::optional<std::filesystem::path> setup::uninstaller::install_uninstaller(SystemOps& system,
                                                                             const std::filesystem::path& folder)
{
    fs::path copy = folder / names::setup_uninstaller();
    auto running = system.current_program();
    if (!running) {
        spdlog::warn("setup.uninstaller: could not copy the window as the uninstaller error={}",
                     running.error().to_string());
        return std::nullopt;
    }
    std::error_code ec;
    auto running_canonical = fs::canonical(*running, ec);
    bool resolved = !ec;
    auto copy_canonical = fs::canonical(copy, ec);
    if (!(resolved && !ec && running_canonical == copy_canonical)) {
        // Written beside and renamed over, so a running copy of an older setup is replaced, not truncated.
        fs::path temp = folder / ("." + copy.filename().string() + ".new");
        ec = copy_program(*running, temp);
        if (!ec)
            fs::permissions(temp, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                      fs::perms::others_read | fs::perms::others_exec,
                            fs::perm_options::replace, ec);
        if (!ec)
            fs::rename(temp, copy, ec);
        if (ec) {
            std::error_code ignored;
            fs::remove(temp, ignored);
            spdlog::warn("setup.uninstaller: could not copy the window as the uninstaller error={}", ec.message());
            return std::nullopt;
        }
    }
    auto [uninstall, quiet] = uninstall_commands(copy);
    if (auto written = system.write_uninstall_commands(uninstall, quiet); !written) {
        spdlog::warn("setup.uninstaller: could not point the uninstall entry at the window's copy error={}",
                     written.error().to_string());
        return std::nullopt;
    }
    if (auto offered = system.offer_uninstaller(copy); !offered)
        spdlog::warn("setup.uninstaller: could not offer the uninstaller in the desktop's menu error={}",
                     offered.error().to_string());
    fs::remove(folder / names::earlier_uninstaller(), ec);
    if (ec && ec != std::errc::no_such_file_or_directory)
        spdlog::warn("setup.uninstaller: could not delete the launcher's old uninstaller copy error={}", ec.message());
    return copy;
}
