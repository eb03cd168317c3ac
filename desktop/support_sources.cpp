#include "desktop/support_sources.h"

#include <algorithm>
#include <system_error>

namespace {

bool is_log_file_name(const std::string& name)
{
    return name.size() >= 9 && name.starts_with("launcher.") && name.ends_with(".log");
}

} // namespace

std::vector<std::filesystem::path> desktop::SupportSources::log_files()
{
    std::vector<std::filesystem::path> files;
    if (!logs_folder_)
        return files;
    std::error_code error;
    std::filesystem::directory_iterator entries(*logs_folder_, error);
    if (error)
        return files;
    for (auto entry = entries; entry != std::filesystem::directory_iterator(); entry.increment(error)) {
        if (error)
            break;
        std::error_code kind_error;
        auto status = entry->symlink_status(kind_error);
        if (kind_error || std::filesystem::is_directory(status) || std::filesystem::is_symlink(status))
            continue;
        if (is_log_file_name(entry->path().filename().string()))
            files.push_back(entry->path());
    }
    std::sort(files.begin(), files.end());
    return files;
}
