/*
 * Hashes a demo's size, its start and, for a long file, its end into one digest, and returns half
 * of that as text. The parts share the digest and buffer, and feed reads on from where the file
 * stands, so their order must not change. The first error ends the work.
 */
#include "replay/fingerprint.h"

#include "replay/read_only_file.h"

#include "base/hex.h"
#include "base/sha256.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace {

constexpr std::uint64_t head_bytes = 4194304;
constexpr std::uint64_t tail_bytes = 65536;

// Feeds up to `limit` bytes from the file's current place to the digest; stops early at the end of the file.
// An interrupted read counts as a failure like any other: the fingerprint is then simply not made.
bool feed(replay::detail::ReadOnlyFile& file, std::vector<std::uint8_t>& buffer, std::uint64_t limit,
    base::Sha256& digest, std::error_code& error)
{
    while (limit > 0) {
        auto want = static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), limit));
        auto got = file.read_some(std::span(buffer.data(), want), error);
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        digest.update(base::ByteView(buffer.data(), static_cast<std::size_t>(got)));
        limit -= static_cast<std::uint64_t>(got);
    }
    return true;
}

} // namespace

base::Result<std::string, std::error_code> replay::fingerprint::fingerprint_demo(const std::filesystem::path& path)
{
    std::error_code error;
    auto file = detail::ReadOnlyFile::open(path, error);
    if (!file.is_open())
        return base::unexpected(error);
    const std::uint64_t size = file.size(error);
    if (error)
        return base::unexpected(error);

    base::Sha256 digest;
    std::array<std::uint8_t, 8> size_bytes {};
    // Shifting fixes the byte order on any machine: a size of 258 gives 2, 1, then six zeros.
    for (std::size_t i = 0; i < size_bytes.size(); ++i)
        size_bytes[i] = static_cast<std::uint8_t>(size >> (8 * i));
    digest.update(base::ByteView(size_bytes.data(), size_bytes.size()));

    std::vector<std::uint8_t> buffer(tail_bytes);
    if (!feed(file, buffer, head_bytes, digest, error))
        return base::unexpected(error);
    if (size > head_bytes) {
        // The tail never reaches back into the head: a file of 4194404 bytes would start its tail
        // at 4128868, so the start is raised to 4194304 and the last 100 bytes are hashed once.
        std::uint64_t tail_start = std::max(head_bytes, size - tail_bytes);
        if (!file.seek(tail_start, error) || !feed(file, buffer, tail_bytes, digest, error))
            return base::unexpected(error);
    }
    auto full = digest.finish();
    return base::hex_encode(base::ByteView(full.data(), 16));
}
