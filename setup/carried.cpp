#include "setup/carried.h"

#include "base/input_file.h"

#include <sys/mman.h>

#include <cstdint>

std::unique_ptr<setup::carried::MappedFile> setup::carried::MappedFile::open(const std::filesystem::path& file)
{
    // The program's own image, mapped rather than read: its pages come in as the payloads are read from it.
    auto opened = base::open_input_file(file);
    if (!opened || opened->size() == 0)
        return nullptr;
    const auto size = static_cast<std::size_t>(opened->size());
    void* data = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, opened->fd(), 0);
    if (data == MAP_FAILED)
        return nullptr;
    return std::unique_ptr<MappedFile>(new MappedFile(static_cast<const char*>(data), size));
}

setup::carried::MappedFile::~MappedFile()
{
    ::munmap(const_cast<char*>(data_), size_);
}
