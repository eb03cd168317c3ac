/*
 * Raises the process's soft limit on open descriptors as far as the hard limit, or a fixed ceiling
 * when that is unlimited.
 */
#include "platform/descriptor_limit.h"

#include <sys/resource.h>


base::Result<platform::DescriptorLimit, base::IoError> platform::raise_descriptor_limit()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return base::unexpected(base::io_error_from_errno("read the descriptor limit", {}));
    DescriptorLimit result{limit.rlim_cur, limit.rlim_cur};
    rlim_t target = limit.rlim_max == RLIM_INFINITY ? static_cast<rlim_t>(descriptor_limit_ceiling) : limit.rlim_max;
    // The limit is never lowered: a soft limit of 1024 under a hard 4096 becomes 4096, but one
    // already there stays.
    if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= target)
        return result;
    limit.rlim_cur = target;
    if (::setrlimit(RLIMIT_NOFILE, &limit) != 0)
        return base::unexpected(base::io_error_from_errno("raise the descriptor limit", {}));
    result.now = target;
    return result;
}
