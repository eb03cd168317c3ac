#pragma once
// From loaded materials and textures to what the GPU takes: the `Material` uniform record and the GPU format of a
// loaded texture.
#include "cs2-render/gpu/load/records.h"
#include "cs2-render/gpu/records.h"
#include "cs2-render/gfx/types.h"

namespace render::gpu {

Material pack_material(const load::GpuMaterial& material);

// The GPU format of a map or model texture, by its kind, its kept-compressed flag and its colour space.
gfx::TextureFormat texture_format(const load::MapTexture& texture);

// Bytes per 4 x 4 block of a loaded texture's kind (kinds 0 to 7); 16 for unknown kinds.
std::uint32_t kind_block_bytes(std::uint8_t kind);

} // namespace render::gpu
