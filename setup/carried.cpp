#include "setup/carried.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>

namespace {

void put_length(std::string& out, std::uint64_t value)
{
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

std::uint64_t get_length(std::string_view bytes)
{
    std::uint64_t value = 0;
    for (int i = 0; i < 8; ++i)
        value |= std::uint64_t(static_cast<unsigned char>(bytes[i])) << (8 * i);
    return value;
}

constexpr std::size_t trailer_size = 3 * 8 + setup::carried::mark.size();

} // namespace

std::string setup::carried::pack(std::string_view program, const Blobs& blobs)
{
    std::string out;
    out.reserve(program.size() + blobs.manifest.size() + blobs.installer.size() + blobs.editor.size() + trailer_size);
    out.append(program);
    out.append(blobs.manifest);
    out.append(blobs.installer);
    out.append(blobs.editor);
    put_length(out, blobs.manifest.size());
    put_length(out, blobs.installer.size());
    put_length(out, blobs.editor.size());
    out.append(mark);
    return out;
}

std::optional<setup::carried::Blobs> setup::carried::read(std::string_view image)
{
    if (image.size() < trailer_size || !image.ends_with(mark))
        return std::nullopt;
    auto trailer = image.substr(image.size() - trailer_size);
    std::uint64_t lengths[3] = {get_length(trailer.substr(0, 8)), get_length(trailer.substr(8, 8)),
                                get_length(trailer.substr(16, 8))};
    std::uint64_t room = image.size() - trailer_size;
    std::uint64_t total = 0;
    for (auto length : lengths) {
        if (length > room - total)
            return std::nullopt;
        total += length;
    }
    std::size_t at = static_cast<std::size_t>(room - total);
    Blobs blobs;
    blobs.manifest = image.substr(at, lengths[0]);
    blobs.installer = image.substr(at + lengths[0], lengths[1]);
    blobs.editor = image.substr(at + lengths[0] + lengths[1], lengths[2]);
    return blobs;
}

std::unique_ptr<setup::carried::MappedFile> setup::carried::MappedFile::open(const std::filesystem::path& file)
{
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || info.st_size <= 0) {
        ::close(fd);
        return nullptr;
    }
    void* data = ::mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (data == MAP_FAILED)
        return nullptr;
    return std::unique_ptr<MappedFile>(new MappedFile(static_cast<const char*>(data), static_cast<std::size_t>(info.st_size)));
}

setup::carried::MappedFile::~MappedFile()
{
    ::munmap(const_cast<char*>(data_), size_);
}
