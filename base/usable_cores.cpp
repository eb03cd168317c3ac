/*
 * Works out how many threads can run at once as the smallest of three counts: the machine's cores,
 * the cores in the affinity mask and the cores the cgroup's CPU quota pays for. The quota comes
 * from cgroup v2 files, with the v1 files as a fallback. A limit that cannot be read is left out
 * instead of failing the call.
 */
#include "base/usable_cores.h"

#include "base/file.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <sched.h>
#include <string>
#include <string_view>
#include <thread>

namespace fs = std::filesystem;

namespace {

constexpr std::uintmax_t cgroup_file_limit = 4096;

// Reads the leading digits and ignores what follows them. "max" and "-1" give none, since
// from_chars takes no minus sign for an unsigned type.
std::optional<std::uint64_t> whole_number(std::string_view text)
{
    std::uint64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end == text.data())
        return std::nullopt;
    return value;
}

std::string_view first_line(std::string_view text)
{
    return text.substr(0, text.find('\n'));
}

} // namespace

std::optional<std::size_t> base::quota_cores(const fs::path& cgroups, const fs::path& own_groups)
{
    auto cores = [](std::uint64_t quota, std::uint64_t period) -> std::optional<std::size_t> {
        if (quota == 0 || period == 0)
            return std::nullopt;
        // Rounds up: a quota of 150000 in a period of 100000 gives 2.
        return static_cast<std::size_t>(std::max<std::uint64_t>(1, (quota + period - 1) / period));
    };
    auto own = base::read_file(own_groups, cgroup_file_limit);
    std::string v2_path;
    if (own) {
        std::string_view lines = *own;
        while (!lines.empty()) {
            std::string_view line = first_line(lines);
            // The last line may lack its newline, so the step is held to what is left.
            lines.remove_prefix(std::min(lines.size(), line.size() + 1));
            if (line.rfind("0::", 0) == 0)
                v2_path = std::string(line.substr(3));
        }
    }
    // The process's own group and each above it: the least quota among them holds.
    std::optional<std::size_t> least;
    bool v2 = false;
    // A path with ".." could lead out of `cgroups`; it is dropped, and only the cpu.max directly
    // in there is read.
    std::string group = v2_path.find("..") == std::string::npos ? v2_path : std::string();
    while (true) {
        if (auto text = base::read_file(cgroups.string() + group + "/cpu.max", cgroup_file_limit)) {
            v2 = true;
            std::string_view line = first_line(*text);
            auto space = line.find(' ');
            auto quota = whole_number(line.substr(0, space)); // none for "max"
            auto period = space == std::string_view::npos ? std::nullopt : whole_number(line.substr(space + 1));
            if (quota && period)
                if (auto paid = cores(*quota, *period))
                    least = least ? std::min(*least, *paid) : *paid;
        }
        // "/a/b" is followed by "/a" and then by "", which ends the loop after its read.
        auto slash = group.rfind('/');
        if (group.empty() || slash == std::string::npos)
            break;
        group.resize(slash);
    }
    // One readable cpu.max settles the answer, even if it says "max".
    if (v2 || least)
        return least;
    auto quota = base::read_file(cgroups / "cpu" / "cpu.cfs_quota_us", cgroup_file_limit);
    auto period = base::read_file(cgroups / "cpu" / "cpu.cfs_period_us", cgroup_file_limit);
    if (quota && period) {
        auto q = whole_number(first_line(*quota));
        auto p = whole_number(first_line(*period));
        if (q && p)
            return cores(*q, *p);
    }
    return std::nullopt;
}

std::size_t base::usable_cores()
{
    // hardware_concurrency may return 0 when the count is unknown.
    std::size_t cores = std::max<std::size_t>(1, std::thread::hardware_concurrency());
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof(allowed), &allowed) == 0)
        cores = std::min<std::size_t>(cores, std::max(1, CPU_COUNT(&allowed)));
    if (auto paid = quota_cores("/sys/fs/cgroup", "/proc/self/cgroup"))
        cores = std::min(cores, *paid);
    return cores;
}
