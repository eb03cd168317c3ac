/*
 * Puts the running setup program into the install folder as the uninstaller and points the
 * uninstall entry at that copy. install_uninstaller drives the work: it clears what ended runs
 * left, writes the program bytes under a temporary name in the same folder, sets the mode,
 * renames, and then writes the entry. The order matters, because the entry must name a file
 * already in place, and the earlier copy may go only after that. A failed menu offer or a failed
 * removal of the earlier copy is only a warning.
 */
#include "setup-core/uninstaller.h"

#include "setup-core/carried.h"

#include "base/file.h"
#include "base/input_file.h"

#include <spdlog/spdlog.h>

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <span>

namespace {

namespace fs = std::filesystem;

constexpr std::string_view half_copy_suffix = ".new";

// For a copy named `x` the temporary names start with `.x.` and end with the suffix above. Writing
// and cleaning up both build on this, so the two must keep the same form.
std::string half_copy_prefix(const std::string& copy_name)
{
    return "." + copy_name + ".";
}

// Copies the program's own bytes, without the payloads a packed setup carries behind them: the uninstaller installs
// nothing, and the payloads would triple its size. The copy goes through a fixed buffer, whatever the file's size.
std::error_code copy_program(const fs::path& from, const fs::path& to)
{
    auto in = base::open_input_file(from);
    if (!in)
        return in.error().code;
    const std::uint64_t size = in->size();
    // A file shorter than the trailer is read whole, which keeps the offset `size - tail.size()`
    // from wrapping below zero.
    std::string tail(std::min<std::uint64_t>(size, setup::carried::trailer_size), '\0');
    if (auto read = in->read_exact_at(size - tail.size(), tail); !read)
        return read.error().code;
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    if (!out)
        return std::make_error_code(std::errc::io_error);
    const std::uint64_t program = setup::carried::program_size(tail, size);
    std::array<char, 1 << 16> buffer;
    // Each round takes what is left, at most 65536 bytes: a program of 150000 bytes goes in parts
    // of 65536, 65536 and 18928.
    for (std::uint64_t at = 0; at < program;) {
        auto part = static_cast<std::size_t>(std::min<std::uint64_t>(program - at, buffer.size()));
        if (auto read = in->read_exact_at(at, std::span(buffer.data(), part)); !read)
            return read.error().code;
        if (!out.write(buffer.data(), static_cast<std::streamsize>(part)))
            return std::make_error_code(std::errc::io_error);
        at += part;
    }
    // Closing flushes what the stream still buffers, so a full disk may show only here. The check
    // after it keeps a short copy from being renamed into place.
    out.close();
    if (!out)
        return std::make_error_code(std::errc::io_error);
    return {};
}

} // namespace

bool setup::uninstaller::remove_half_copies(const std::filesystem::path& folder)
{
    bool found = false;
    std::error_code ec;
    // A folder that cannot be opened gives no rounds, and an error while stepping ends the loop;
    // neither is logged.
    for (fs::directory_iterator it(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        bool half = false;
        for (const std::string& copy : {names::setup_uninstaller(), names::earlier_uninstaller()})
            half = half || name == "." + copy + std::string(half_copy_suffix) ||
                   base::names_a_gone_process(name, half_copy_prefix(copy), half_copy_suffix);
        // symlink_status looks at the entry itself, so a link or a folder under such a name stays.
        std::error_code entry_error;
        if (!half || !fs::is_regular_file(it->symlink_status(entry_error)))
            continue;
        // Set before the removal, so the answer is true even when the file could not be deleted.
        found = true;
        fs::remove(it->path(), entry_error);
        if (entry_error)
            spdlog::warn("setup.uninstaller: could not remove a half-written uninstaller copy error={} name={}",
                         entry_error.message(), name);
    }
    return found;
}

std::string setup::uninstaller::entry_key_path(std::string_view name)
{
    return "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + std::string(name);
}

std::pair<std::string, std::string> setup::uninstaller::uninstall_commands(const std::filesystem::path& copy)
{
    // The quotes keep a path with spaces in one argument.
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
    // Kept apart because the next call overwrites `ec`.
    bool resolved = !ec;
    auto copy_canonical = fs::canonical(copy, ec);
    // The copy is skipped only when both paths resolve to the same file, that is when the
    // installed uninstaller is itself running. On a first install the copy does not exist yet, its
    // canonical path fails, and the copy is made.
    if (!(resolved && !ec && running_canonical == copy_canonical)) {
        // Written beside and renamed over, so a running copy of an older setup is replaced, not truncated.
        (void)remove_half_copies(folder);
        fs::path temp = folder / base::process_temporary_name(half_copy_prefix(copy.filename().string()), half_copy_suffix);
        ec = copy_program(*running, temp);
        // The mode (0755) is set before the rename, so the file is already executable when it
        // appears under its final name.
        if (!ec)
            fs::permissions(temp, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                      fs::perms::others_read | fs::perms::others_exec,
                            fs::perm_options::replace, ec);
        if (!ec)
            fs::rename(temp, copy, ec);
        if (ec) {
            // A separate code for the clean-up, so the log still names the first failure.
            std::error_code ignored;
            fs::remove(temp, ignored);
            spdlog::warn("setup.uninstaller: could not copy the window as the uninstaller error={}", ec.message());
            return std::nullopt;
        }
    }
    auto [uninstall, quiet] = uninstall_commands(copy);
    // On failure the new copy stays, but so does the earlier uninstaller, which the entry may
    // still name.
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
