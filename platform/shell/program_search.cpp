#include "platform/shell/program_search.h"

#include "platform/env.h"

#include <sys/stat.h>
#include <unistd.h>

std::optional<std::filesystem::path> platform::shell::find_program(std::string_view name)
{
    if (name.empty() || name.find('/') != std::string_view::npos || name == "." || name == "..")
        return std::nullopt;
    auto search = platform::env_var("PATH");
    if (!search)
        return std::nullopt;
    std::string_view rest = *search;
    while (!rest.empty()) {
        size_t end = rest.find(':');
        std::filesystem::path folder(rest.substr(0, end));
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        if (!folder.is_absolute())
            continue;
        std::filesystem::path candidate = folder / name;
        struct stat st {};
        if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return std::nullopt;
}
