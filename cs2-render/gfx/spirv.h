#pragma once
// SPIR-V words from the bytes of a compiled shader (as the build embeds them).
#include <cstdint>
#include <string_view>
#include <vector>

namespace gfx {

// The little-endian 32-bit words of `bytes`; a trailing partial word is dropped (glslc never writes one).
std::vector<std::uint32_t> spirv_words(std::string_view bytes);

} // namespace gfx
