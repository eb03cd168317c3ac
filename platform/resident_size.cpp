#include "platform/resident_size.h"

#include "base/file.h"

#include <sstream>
#include <string>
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
