#pragma once
// Room in the process's address space (RLIMIT_AS, `ulimit -v`) for the window's web engine. As the first view is
// made, the engine's JavaScript heaps reserve large ranges up front, taking less where the limit leaves less, and
// under a limit too low for the least of them the engine ends the process at once, without a word or a log line.
// A start checks first, before the engine is loaded, so that the player is told why the launcher cannot run.
#include "base/io_error.h"
#include "base/result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace platform::shell {

// The address space a program with a window asks for. Measured with WebKitGTK 2.50: under a limit of
// 6,000,000 KiB (5.72 GiB) the engine ends the process as it starts, at 6,031,250 KiB it starts and the first page
// loads, reserving up to the limit and keeping about 2.3 GiB. The check refuses only where the engine cannot start
// at all (with a little margin): a limit that would let the window open is the player's to set.
inline constexpr std::uint64_t web_engine_address_space = std::uint64_t(6) << 30;

// The soft limit on the address space before and after raising it; none: unlimited.
struct AddressSpace {
    std::optional<std::uint64_t> before;
    std::optional<std::uint64_t> now;
};

// The limit stays below what the engine needs, even raised as far as the hard limit lets it.
struct AddressSpaceTooSmall {
    std::uint64_t limit = 0;
    std::uint64_t needed = 0;

    // "the address space limit (ulimit -v) is <n> MiB, below the <m> MiB the window's web engine needs; start the
    // program with a higher limit, or none"
    std::string to_string() const;
};

using AddressSpaceError = std::variant<base::IoError, AddressSpaceTooSmall>;

std::string to_string(const AddressSpaceError& error);

// Raises the soft limit on the address space to the hard one, as the descriptor limit is raised, then checks that
// it leaves `needed` bytes. Fails with the system's reason when the limit cannot be read or raised, with
// AddressSpaceTooSmall when it is still too low. Call at the start of main, before any thread and before the engine
// is loaded.
base::Result<AddressSpace, AddressSpaceError> make_room_for_the_web_engine(
    std::uint64_t needed = web_engine_address_space);

} // namespace platform::shell
