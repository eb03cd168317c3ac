/*
 * Copies whole 4-byte groups with memcpy, so the bytes need no alignment.
 */
#include "cs2-render/gfx/spirv.h"

#include <cstring>

std::vector<std::uint32_t> gfx::spirv_words(std::string_view bytes)
{
    std::vector<std::uint32_t> words(bytes.size() / 4);
    std::memcpy(words.data(), bytes.data(), words.size() * 4);
    return words;
}
