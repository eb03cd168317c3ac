#pragma once
// A file of `size` bytes written and mapped read-only, for tests that tell the pages of the files a process maps
// (which the system may drop and read again) from the pages it writes itself. Its pages come into the process's
// resident size only once bring_in() has read each of them.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

class MappedPages {
public:
    MappedPages(const std::filesystem::path& file, std::size_t size) : size_(size)
    {
        // Written and mapped through the one descriptor that made it: no other file can stand at the path between.
        const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0)
            return;
        const std::string bytes(size, fill);
        std::size_t written = 0;
        while (written < size) {
            const ssize_t wrote = ::write(fd, bytes.data() + written, size - written);
            if (wrote <= 0)
                break;
            written += static_cast<std::size_t>(wrote);
        }
        void* mapped = written == size ? ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0) : MAP_FAILED;
        ::close(fd);
        if (mapped != MAP_FAILED)
            bytes_ = static_cast<const unsigned char*>(mapped);
    }
    MappedPages(const MappedPages&) = delete;
    MappedPages& operator=(const MappedPages&) = delete;
    ~MappedPages()
    {
        if (bytes_ != nullptr)
            ::munmap(const_cast<unsigned char*>(bytes_), size_);
    }

    bool mapped() const { return bytes_ != nullptr; }
    // Reads a byte of each page; true when each held what was written.
    bool bring_in() const
    {
        std::uint64_t sum = 0;
        for (std::size_t at = 0; at < size_; at += 4096)
            sum += bytes_[at];
        return sum == (size_ + 4095) / 4096 * static_cast<unsigned char>(fill);
    }

private:
    static constexpr char fill = 'm';
    std::size_t size_;
    const unsigned char* bytes_ = nullptr;
};
