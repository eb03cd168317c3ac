#pragma once
// The sheet some textures carry for animated sprites: sequences of frames, each frame naming a rectangle of the
// texture. Only the sheet is read here; the pixels are the texture reader's.
#include "cs2-assets/resource/resource.h"

#include "base/result.h"

#include <array>
#include <string>
#include <vector>

namespace assets {

// A frame's rectangle of the texture, four floats as the sheet stores them.
using SheetRect = std::array<float, 4>;
// At most 64 sequences of at most 512 rectangles each; a sequence whose frames have no image is empty.
using TextureSheet = std::vector<std::vector<SheetRect>>;

// The sheet of a texture resource; empty when the texture has none. Fails with "texture without DATA", with
// "texture DATA block outside the resource" when the block table points past the bytes, or with "sheet past its
// block" when any field the sheet points to lies beyond the DATA block (nothing read so far is returned).
base::Result<TextureSheet, std::string> read_texture_sheet(const resource::Resource& resource);

} // namespace assets
