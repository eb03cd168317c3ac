/*
 * Sums file sizes in one walk that reports failures through error codes: a failing entry is passed
 * over, a failing step ends the walk with the sum so far.
 */
#include "core/matches/folder_size.h"

#include <limits>

std::uint64_t matches::folder_size(const std::filesystem::path& folder)
{
    namespace fs = std::filesystem;
    constexpr auto most = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t total = 0;
    std::error_code ec;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::error_code entry_error;
        auto status = it->symlink_status(entry_error);
        if (entry_error || !fs::is_regular_file(status))
            continue;
        auto size = it->file_size(entry_error);
        if (entry_error)
            continue;
        // Compares with the room left, since total + size could itself wrap.
        total = size > most - total ? most : total + size;
    }
    return total;
}
