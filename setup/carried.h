#pragma once
// The setup program's own file mapped into memory for the whole run, so that the payloads it carries behind its
// program bytes (the format is the engine's, setup-core/carried.h) are read without a copy.
#include "setup-core/carried.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace setup::carried {

// A program file mapped read-only for as long as this lives.
class MappedFile {
public:
    // Nothing when the file cannot be opened or mapped.
    static std::unique_ptr<MappedFile> open(const std::filesystem::path& file);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    std::string_view bytes() const { return {data_, size_}; }

private:
    MappedFile(const char* data, std::size_t size) : data_(data), size_(size) {}
    const char* data_;
    std::size_t size_;
};

} // namespace setup::carried
