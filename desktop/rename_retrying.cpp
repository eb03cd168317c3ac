/*
 * Repeats a rename only while permission is refused, with pauses that add up to one second at most
 * (5 times 200 ms).
 */
#include "desktop/rename_retrying.h"

#include <chrono>
#include <thread>

std::error_code desktop::rename_retrying(const std::filesystem::path& from, const std::filesystem::path& to,
                                         const RenameStep& rename)
{
    std::error_code error;
    for (int attempt = 0; attempt < 6; ++attempt) {
        if (attempt > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        if (rename) {
            error = rename(from, to);
        } else {
            error.clear();
            std::filesystem::rename(from, to, error);
        }
        // Success leaves the error empty, which matches neither code, so it returns here as well.
        if (error != std::errc::permission_denied && error != std::errc::operation_not_permitted)
            return error;
    }
    return error;
}
