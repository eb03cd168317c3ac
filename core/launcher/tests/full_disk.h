#pragma once
// A full disk below one folder, for the tests of this program: while a FullDisk lives, every write() or pwritev() of
// some bytes to a regular file below its folder fails with "No space left on device", as it does on a disk with no
// room left.
// Other files, pipes and sockets are written as usual.
#include <filesystem>

namespace test {

class FullDisk {
public:
    explicit FullDisk(const std::filesystem::path& folder);
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
    ~FullDisk();
};

} // namespace test
