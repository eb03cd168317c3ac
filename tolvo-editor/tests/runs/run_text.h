#pragma once
// What a scripted run left behind: a file's whole text, and the lines of a text that begin with a prefix.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace editor::testing {

inline std::string read_all(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The lines of `text` that begin with `prefix`, in order.
inline std::vector<std::string> lines_with(const std::string& text, std::string_view prefix)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.starts_with(prefix))
            out.push_back(line);
    return out;
}

} // namespace editor::testing
