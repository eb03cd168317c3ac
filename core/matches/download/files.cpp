#include "core/matches/download/files.h"

#include "base/utf8.h"

#include <algorithm>

namespace fs = std::filesystem;

namespace {

bool digits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

bool matches::download::files::is_valve_demo_name(std::string_view name)
{
    constexpr std::string_view head = "match730_";
    constexpr std::string_view tail = ".dem.bz2";
    if (!base::is_valid_utf8(name) || name.size() < head.size() + tail.size() || !name.starts_with(head) ||
        !name.ends_with(tail))
        return false;
    std::string_view middle = name.substr(head.size(), name.size() - head.size() - tail.size());
    auto split = middle.find('_');
    if (split == std::string_view::npos)
        return false;
    std::string_view first = middle.substr(0, split);
    std::string_view second = middle.substr(split + 1);
    return first.size() <= 20 && digits(first) && digits(second);
}

std::vector<fs::path> matches::download::files::list_named_files(const fs::path& folder,
                                                                 const std::function<bool(std::string_view)>& name_test)
{
    std::vector<fs::path> files;
    std::error_code error;
    fs::directory_iterator it(folder, error);
    if (error)
        return files;
    for (; it != fs::directory_iterator(); it.increment(error)) {
        if (error)
            break;
        std::error_code status_error;
        auto status = it->symlink_status(status_error);
        if (status_error || !fs::is_regular_file(status))
            continue;
        std::string name = it->path().filename().string();
        if (base::is_valid_utf8(name) && name_test(name))
            files.push_back(it->path());
    }
    return files;
}
