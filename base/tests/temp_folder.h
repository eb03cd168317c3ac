#pragma once
// An empty folder of the test's own, named after the test and the process, removed with everything in it at the
// end of the test.
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace base::testing {

class TempFolder {
public:
    explicit TempFolder(const std::string& tag)
        : path_(std::filesystem::temp_directory_path()
            / (tag + "-" + std::to_string(::getpid()) + "-"
                + one_name(::testing::UnitTest::GetInstance()->current_test_info()->name())))
    {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }

    const std::filesystem::path& path() const { return path_; }

private:
    // A parameterised case's name holds a "/": as a path it made a folder within a folder, and only the inner one
    // went with the test.
    static std::string one_name(std::string name)
    {
        for (char& c : name)
            if (c == '/')
                c = '-';
        return name;
    }

    std::filesystem::path path_;
};

} // namespace base::testing
