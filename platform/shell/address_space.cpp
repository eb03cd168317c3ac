/*
 * Lifts the process's soft address space limit to its hard one and weighs the result against what
 * the web engine needs, with an empty optional standing for unlimited from the reading to the
 * check.
 */
#include "platform/shell/address_space.h"

#include <sys/resource.h>

namespace {

std::optional<std::uint64_t> finite(rlim_t value)
{
    if (value == RLIM_INFINITY)
        return std::nullopt;
    return static_cast<std::uint64_t>(value);
}

std::string mebibytes(std::uint64_t bytes)
{
    // The shift rounds down: a limit one byte under 6 GiB reads 6143 MiB beside a need of 6144
    // MiB.
    return std::to_string(bytes >> 20) + " MiB";
}

} // namespace

std::string platform::shell::AddressSpaceTooSmall::to_string() const
{
    return "the address space limit (ulimit -v) is " + mebibytes(limit) + ", below the " + mebibytes(needed) +
           " the window's web engine needs; start the program with a higher limit, or none";
}

std::string platform::shell::to_string(const AddressSpaceError& error)
{
    return std::visit([](const auto& kind) { return kind.to_string(); }, error);
}

base::Result<platform::shell::AddressSpace, platform::shell::AddressSpaceError>
platform::shell::make_room_for_the_web_engine(std::uint64_t needed)
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_AS, &limit) != 0)
        return base::unexpected(base::io_error_from_errno("read the address space limit", {}));
    AddressSpace space{finite(limit.rlim_cur), finite(limit.rlim_cur)};
    if (limit.rlim_cur != limit.rlim_max) {
        // A refusal leaves the soft limit as it was; whether that is enough decides below.
        rlimit raised{limit.rlim_max, limit.rlim_max};
        // The hard limit goes back unchanged, since an unprivileged process that lowers it cannot
        // raise it again.
        if (::setrlimit(RLIMIT_AS, &raised) == 0)
            space.now = finite(limit.rlim_max);
    }
    // Unlimited passes, and so does a limit of exactly `needed` bytes.
    if (space.now && *space.now < needed)
        return base::unexpected(AddressSpaceTooSmall{*space.now, needed});
    return space;
}
