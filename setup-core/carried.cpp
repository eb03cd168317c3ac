/*
 * Appends three blobs to a program image and finds them again from the end: program, manifest,
 * installer, editor, three 8-byte lengths, mark. pack() and read() must agree on that order.
 * read() needs the whole image, while program_size() manages with its last `trailer_size` bytes
 * and the total size.
 */
#include "setup-core/carried.h"

namespace {

// Least significant byte first, whatever the machine: 258 becomes 2, 1 and six zeros.
void put_length(std::string& out, std::uint64_t value)
{
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

std::uint64_t get_length(std::string_view bytes)
{
    // Without the unsigned cast, a byte from 0x80 up could be sign-extended and set all higher
    // bits.
    std::uint64_t value = 0;
    for (int i = 0; i < 8; ++i)
        value |= std::uint64_t(static_cast<unsigned char>(bytes[i])) << (8 * i);
    return value;
}

using setup::carried::mark;
using setup::carried::trailer_size;

// The three blobs' total length, when the trailer ends `size` bytes that can hold them.
std::optional<std::uint64_t> blobs_length(std::string_view trailer, std::uint64_t size)
{
    if (size < trailer_size || trailer.size() != trailer_size || !trailer.ends_with(mark))
        return std::nullopt;
    std::uint64_t room = size - trailer_size;
    std::uint64_t total = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        std::uint64_t length = get_length(trailer.substr(8 * i, 8));
        // Comparing with what is left avoids an overflowing sum: with room for 100, lengths 60 and
        // 50 fail because 50 exceeds 40.
        if (length > room - total)
            return std::nullopt;
        total += length;
    }
    return total;
}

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
    if (image.size() < trailer_size)
        return std::nullopt;
    auto trailer = image.substr(image.size() - trailer_size);
    auto total = blobs_length(trailer, image.size());
    if (!total)
        return std::nullopt;
    std::uint64_t lengths[3] = {get_length(trailer.substr(0, 8)), get_length(trailer.substr(8, 8)),
                                get_length(trailer.substr(16, 8))};
    // With a total of 60 before the trailer and 1000 program bytes, the manifest starts at 1000.
    std::size_t at = static_cast<std::size_t>(image.size() - trailer_size - *total);
    Blobs blobs;
    blobs.manifest = image.substr(at, lengths[0]);
    blobs.installer = image.substr(at + lengths[0], lengths[1]);
    blobs.editor = image.substr(at + lengths[0] + lengths[1], lengths[2]);
    return blobs;
}

// Without a valid trailer the whole size counts as program.
std::uint64_t setup::carried::program_size(std::string_view tail, std::uint64_t size)
{
    auto total = blobs_length(tail, size);
    return total ? size - trailer_size - *total : size;
}
