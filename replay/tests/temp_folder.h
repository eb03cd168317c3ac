#pragma once
// A fresh folder for one test, removed with everything in it when the test ends, and small file helpers.
#include "test-support/temp_folders.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace replay_test {

// A death test's child makes its folders in one its parent removes (test-support/temp_folders.h).
class TempFolder : public test_support::TempFolder {
public:
    TempFolder() : test_support::TempFolder("replay") {}

    std::filesystem::path operator/(const std::string& name) const { return path() / name; }

    // The names of the entries in the folder.
    std::set<std::string> entries() const
    {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path()))
            names.insert(entry.path().filename().string());
        return names;
    }
};

inline void write_bytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<std::uint8_t> read_bytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::vector<std::uint8_t> bytes_of(const std::string& text)
{
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

} // namespace replay_test
