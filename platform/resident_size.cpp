#include "platform/resident_size.h"

#include "base/file.h"

#include <sstream>
#include <string>
#include <unistd.h>

std::optional<std::uint64_t> platform::resident_bytes(pid_t pid)
{
    // statm: total, resident, shared, text, lib, data, dirty; in pages.
    auto text = base::read_file("/proc/" + std::to_string(pid) + "/statm");
    if (!text)
        return std::nullopt;
    std::istringstream fields(*text);
    std::uint64_t total = 0;
    std::uint64_t resident = 0;
    if (!(fields >> total >> resident))
        return std::nullopt;
    return resident * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
}
