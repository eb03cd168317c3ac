#pragma once
// Everything a pipe gives until its writer closes it, for tests that read a program's output whole.
#include <cerrno>
#include <optional>
#include <string>
#include <unistd.h>

// None on a read error; what was read before is dropped.
inline std::optional<std::string> read_to_end(int fd)
{
    std::string bytes;
    char buffer[16384];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0)
            return bytes;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return std::nullopt;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
}
