#pragma once
// Private to the replay library: a file open for reading, closed when the object goes, with the few calls the
// match file, the unpacking and the fingerprint need. Failures carry the system's error code.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <system_error>

namespace replay::detail {

class ReadOnlyFile {
public:
    ReadOnlyFile() = default;
    ReadOnlyFile(ReadOnlyFile&& other) noexcept;
    ReadOnlyFile& operator=(ReadOnlyFile&& other) noexcept;
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
    ~ReadOnlyFile();

    // Opens the file when it is a regular one; on failure the object stays closed and `error` holds why (a pipe or a
    // device: `base::not_a_regular_file()`).
    static ReadOnlyFile open(const std::filesystem::path& path, std::error_code& error);

    bool is_open() const { return fd_ >= 0; }
    std::uint64_t size(std::error_code& error) const;
    // One read of at most `into.size()` bytes: the count read (0 at the end of the file), or -1 with `error` set.
    // An interrupted read is reported as such (EINTR), so that each caller decides whether to repeat it.
    std::ptrdiff_t read_some(std::span<std::uint8_t> into, std::error_code& error);
    // Fills `into` whole, repeating interrupted and short reads; false with `error` set on a failure, and false
    // with no error when the file ends first.
    bool read_exact(std::span<std::uint8_t> into, std::error_code& error);
    bool seek(std::uint64_t offset, std::error_code& error);

private:
    explicit ReadOnlyFile(int fd) : fd_(fd) {}
    int fd_ = -1;
};

} // namespace replay::detail
