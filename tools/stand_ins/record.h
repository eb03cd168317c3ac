#pragma once
// Writing a stand-in's record: one line per item, written to a temporary file and renamed into place, so a test
// that polls for the record never reads half of it.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace stand_in {

inline bool write_record(const std::filesystem::path& target, const std::vector<std::string>& lines)
{
    auto temp = target;
    temp += ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        for (const auto& line : lines)
            out << line << '\n';
        if (!out.flush())
            return false;
    }
    std::error_code error;
    std::filesystem::rename(temp, target, error);
    return !error;
}

} // namespace stand_in
