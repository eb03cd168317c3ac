/*
 * Moves a crash dump by copying it, flushing the copy and only then deleting the source, so its
 * bytes exist in at least one place at every step. collect_crash_dumps gathers the dumps of each
 * folder under bin, hands them one by one to move_dump and lastly lets keep_newest trim the
 * crashes folder. The modification time travels with the copy because keep_newest ranks by it.
 * Failures stay local: a dump that cannot be moved is passed over and the next one is tried.
 */
#include "cs2-local-server/play/crash_dumps.h"

#include "platform/unique_fd.h"
#include "base/ascii.h"
#include "base/input_file.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <span>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
namespace play = local_server::play;

namespace {

constexpr std::size_t kept_dumps = 20;
constexpr int numbered_names = 99;

// A link to a folder does not count, so dumps are neither collected through a linked folder nor
// put into one.
bool is_real_folder(const fs::path& path)
{
    std::error_code error;
    return fs::symlink_status(path, error).type() == fs::file_type::directory;
}

bool is_dump(const fs::directory_entry& entry)
{
    std::error_code error;
    // is_regular_file follows links, so a link to a dump would pass it; the second test turns that
    // link away.
    if (!entry.is_regular_file(error) || entry.is_symlink(error))
        return false;
    auto extension = base::ascii_lower(entry.path().extension().string());
    return extension == ".mdmp";
}

// The name tried in the crashes folder for the attempt `n`: the dump's own name, then "<stem>.<n>.<ext>".
fs::path candidate_name(const fs::path& dump, int n)
{
    if (n == 0)
        return dump.filename();
    // For "server.mdmp" the attempt 2 gives "server.2.mdmp".
    auto extension = dump.extension().string();
    auto name = dump.stem().string() + "." + std::to_string(n) + (extension.empty() ? std::string(".mdmp") : extension);
    return name;
}

bool same_bytes(const base::InputFile& a, const base::InputFile& b)
{
    std::array<char, 8192> left{}, right{};
    for (std::uint64_t at = 0;;) {
        auto read_a = a.read_at(at, left);
        auto read_b = b.read_at(at, right);
        if (!read_a || !read_b || *read_a != *read_b)
            return false;
        // The counts are equal at this point, so zero means that both files ended together.
        if (*read_a == 0)
            return true;
        if (!std::equal(left.begin(), left.begin() + static_cast<std::ptrdiff_t>(*read_a), right.begin()))
            return false;
        at += *read_a;
    }
}

// The dump's bytes as far as the size it had when opened.
bool copy_bytes(const base::InputFile& from, int to)
{
    std::array<char, 65536> buffer{};
    for (std::uint64_t at = 0; at < from.size();) {
        // The last read is cut to what remains: 70000 bytes are read as 65536 and then 4464. A
        // file that grows meanwhile does not lengthen the copy.
        auto want = static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), from.size() - at));
        auto count = from.read_at(at, std::span(buffer.data(), want));
        // Reading nothing before the opening size is reached means the file shrank; without this
        // exit the loop would never advance.
        if (!count || *count == 0)
            return false;
        // One write may take fewer bytes than offered, so the rest is offered again.
        for (std::size_t done = 0; done < *count;) {
            auto written = ::write(to, buffer.data() + done, *count - done);
            if (written <= 0)
                return false;
            done += static_cast<std::size_t>(written);
        }
        at += *count;
    }
    return true;
}

// Whether the file already at `target` holds exactly the dump's bytes: then the dump was collected before.
bool collected_before(const fs::path& target, const base::InputFile& dump)
{
    // Kind and size are compared first, so the contents are read only when they could be equal.
    struct stat target_info {};
    if (::lstat(target.c_str(), &target_info) != 0 || !S_ISREG(target_info.st_mode)
        || static_cast<std::uint64_t>(target_info.st_size) != dump.size())
        return false;
    auto existing = base::open_input_file(target);
    return existing && same_bytes(*existing, dump);
}

fs::file_time_type modified(const fs::path& path)
{
    std::error_code error;
    auto time = fs::last_write_time(path, error);
    // A time that cannot be read counts as 1970, which puts the file among the first to go.
    return error ? fs::file_time_type::clock::from_sys(std::chrono::sys_seconds{}) : time;
}

void keep_newest(const fs::path& crashes)
{
    auto dumps = play::list_dumps(crashes);
    if (dumps.size() <= kept_dumps)
        return;
    std::vector<std::pair<fs::file_time_type, fs::path>> aged;
    for (auto& dump : dumps)
        aged.emplace_back(modified(dump), std::move(dump));
    std::sort(aged.begin(), aged.end());
    // The sum avoids subtracting from an unsigned size. With 23 dumps the indexes 0 to 2 are
    // removed, the three oldest; equal times fall back to path order.
    for (std::size_t i = 0; i + kept_dumps < aged.size(); ++i) {
        std::error_code ignored;
        fs::remove(aged[i].second, ignored);
    }
}

} // namespace

std::vector<fs::path> play::list_dumps(const fs::path& folder)
{
    std::vector<fs::path> dumps;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error))
        if (is_dump(entry))
            dumps.push_back(entry.path());
    std::sort(dumps.begin(), dumps.end());
    return dumps;
}

std::optional<fs::path> play::move_dump(const fs::path& crashes, const fs::path& dump)
{
    // A path ending in a slash has no file name, and its target would be the crashes folder
    // itself.
    if (dump.filename().empty())
        return std::nullopt;
    // A pipe or a device named like a dump is refused without waiting on it, and a file larger than any dump is
    // left where it is: either would fill the crashes folder or never end.
    auto source = base::open_input_file(dump);
    if (!source) {
        // A dump that is already gone passes without a log line.
        if (source.error().code != std::errc::no_such_file_or_directory)
            spdlog::warn("server.crashes: a crash dump is left where it is error={}", source.error().to_string());
        return std::nullopt;
    }
    if (source->size() > largest_crash_dump) {
        spdlog::warn("server.crashes: a crash dump is larger than any dump and is left where it is path={} bytes={}",
                     dump.string(), source->size());
        return std::nullopt;
    }
    for (int n = 0; n <= numbered_names; ++n) {
        auto target = crashes / candidate_name(dump, n);
        // O_EXCL tests and claims the name in one step, so an existing file or link is never
        // written over; the loop moves on to the next name instead.
        platform::UniqueFd copy(::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        if (!copy.valid()) {
            if (errno != EEXIST)
                return std::nullopt;
            // An earlier run may have finished the copy but not deleted the source. The source
            // then goes now, without a second copy.
            if (collected_before(target, *source)) {
                ::unlink(dump.c_str());
                return std::nullopt;
            }
            continue;
        }
        // The flush must succeed before the source is deleted below, or a power cut could lose
        // both.
        if (!copy_bytes(*source, copy.get()) || ::fsync(copy.get()) != 0) {
            copy.reset();
            ::unlink(target.c_str());
            return std::nullopt;
        }
        struct stat info {};
        if (::fstat(source->fd(), &info) == 0) {
            std::array<timespec, 2> times{info.st_atim, info.st_mtim};
            ::futimens(copy.get(), times.data());
        }
        copy.reset();
        ::unlink(dump.c_str());
        return target;
    }
    // The names 0 to 99 are all taken by other contents, so the dump stays where it is.
    return std::nullopt;
}

std::vector<fs::path> play::collect_crash_dumps(const fs::path& game, const fs::path& crashes)
{
    auto bin = game / "bin";
    if (!is_real_folder(game) || !is_real_folder(bin))
        return {};
    std::vector<fs::path> folders;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(bin, error))
        folders.push_back(entry.path());
    // Sorting fixes which of two dumps with the same name gets the plain name and which a numbered
    // one.
    std::sort(folders.begin(), folders.end());
    std::vector<fs::path> dumps;
    for (const auto& folder : folders)
        if (is_real_folder(folder))
            for (auto& dump : list_dumps(folder))
                dumps.push_back(std::move(dump));
    if (dumps.empty())
        return {};
    fs::create_directories(crashes, error);
    // The outcome of the creation is judged here by what now stands at the path, so its error code
    // is not read.
    if (!is_real_folder(crashes))
        return {};
    std::vector<fs::path> moved;
    for (const auto& dump : dumps)
        if (auto target = move_dump(crashes, dump))
            moved.push_back(std::move(*target));
    // Trimming comes after all the moves, so new dumps and kept ones compete by age in one pass.
    keep_newest(crashes);
    return moved;
}
