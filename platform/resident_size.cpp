#include "platform/resident_size.h"

#include "base/file.h"

#include <charconv>
#include <sstream>
#include <string>
#include <string_view>
#include <unistd.h>

std::optional<std::uint64_t> platform::resident_bytes(pid_t pid)
{
    // statm: total, resident, shared, text, lib, data, dirty; in pages. Seven numbers: some hundred bytes.
    constexpr std::uintmax_t statm_limit = 4096;
    auto text = base::read_file("/proc/" + std::to_string(pid) + "/statm", statm_limit);
    if (!text)
        return std::nullopt;
    std::istringstream fields(*text);
    std::uint64_t total = 0;
    std::uint64_t resident = 0;
    if (!(fields >> total >> resident))
        return std::nullopt;
    return resident * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
}

std::optional<std::uint64_t> platform::own_resident_bytes(pid_t pid)
{
    // status: some fifty lines of "Name:\tvalue"; the memory figures in kB.
    constexpr std::uintmax_t status_limit = 16384;
    auto text = base::read_file("/proc/" + std::to_string(pid) + "/status", status_limit);
    if (!text)
        return std::nullopt;
    return own_resident_in_status(*text);
}

std::optional<std::uint64_t> platform::own_resident_in_status(std::string_view status)
{
    auto kib_of = [&](std::string_view key) -> std::optional<std::uint64_t> {
        const std::string line = "\n" + std::string(key) + ":";
        const auto at = status.find(line);
        if (at == std::string_view::npos)
            return std::nullopt;
        std::string_view rest = status.substr(at + line.size());
        while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t'))
            rest.remove_prefix(1);
        std::uint64_t kib = 0;
        auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), kib);
        if (error != std::errc() || end == rest.data())
            return std::nullopt;
        return kib;
    };
    auto anonymous = kib_of("RssAnon");
    auto shared = kib_of("RssShmem");
    if (anonymous && shared)
        return (*anonymous + *shared) * 1024;
    // Without both, the files mapped cannot be told from the process's own pages: all are counted.
    auto whole = kib_of("VmRSS");
    if (!whole)
        return std::nullopt;
    return *whole * 1024;
}
