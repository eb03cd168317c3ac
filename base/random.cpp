#include "base/random.h"

#include <cerrno>
#include <cstring>
#include <sys/random.h>

base::Result<void, base::IoError> base::random_bytes(std::span<std::byte> out)
{
    // getrandom may return fewer bytes than asked (a signal during a large request, or more than one read's
    // limit), so keep asking until the whole span is filled.
    while (!out.empty()) {
        ssize_t n = ::getrandom(out.data(), out.size(), 0);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return unexpected(io_error_from_errno("read random bytes", {}));
        }
        out = out.subspan(static_cast<std::size_t>(n));
    }
    return {};
}

base::Result<std::vector<std::byte>, base::IoError> base::random_bytes(std::size_t count)
{
    std::vector<std::byte> bytes(count);
    TRY(random_bytes(std::span<std::byte>(bytes)));
    return bytes;
}
