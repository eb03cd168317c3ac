#pragma once
// What the setup program carries behind its own program bytes: the payload manifest, the launcher's installer
// program and the editor archive, then their three lengths (8 bytes each, little-endian) and a 16-byte mark. The
// program reads them from its own file, mapped into memory for the whole run, so nothing is copied.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace setup::carried {

inline constexpr std::string_view mark = "MARROWFIN-SETUP!";

struct Blobs {
    std::string_view manifest;
    std::string_view installer;
    std::string_view editor; // empty when the setup carries no editor
};

// The program bytes with the three blobs behind them.
std::string pack(std::string_view program, const Blobs& blobs);
// The blobs behind the program bytes; nothing when the bytes end without the mark or the lengths do not fit.
std::optional<Blobs> read(std::string_view image);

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
