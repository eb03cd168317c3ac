#pragma once
// Map and model textures: the unique list a map's materials ask for (each name once, with its size cap and colour
// space), loading it on the data-parallel pool with progress, and turning a decoded texture into one ready for the
// GPU: kept block-compressed when the GPU samples it, else decoded to 8-bit RGBA.
#include "cs2-render/gpu/load/draw_materials.h"
#include "cs2-render/gpu/load/texture_requests.h"
#include "cs2-render/load/map_types.h"

#include "cs2-assets/game_files.h"
#include "cs2-assets/material/material.h"
#include "cs2-assets/texture/texture.h"

#include "base/result.h"

#include <atomic>
#include <span>
#include <stop_token>
#include <string>
#include <vector>

namespace render::load {

// The unique texture list of one load and each entry's index, in the order first asked.
using UniqueTextures = TextureRequests;

// The index of `name` in the list: none without a name; a known name keeps its first cap and flag.
std::optional<std::uint32_t> intern_texture(UniqueTextures& list, const std::optional<std::string>& name,
                                            std::uint32_t cap, bool linear);

// A material as the GPU material builder takes it.
MaterialRecord material_record(const assets::material::Material& material);

// The texture slots of every map material, interning its tint mask, ambient occlusion and each layer's colour,
// normal and height in that order at the caps `texture_size`, min(`texture_size`, 1024) and min(`texture_size`,
// 512). A hidden material gets empty slots.
std::vector<MapMaterialSlots> collect_map_texture_slots(std::span<const assets::material::Material> materials,
                                                        std::uint32_t texture_size, UniqueTextures& list);

// Keeps the stored blocks when `bc` is set and the format is one the GPU samples with both sides a multiple of 4;
// else decodes every mip to RGBA. Fails on the first mip that does not decode.
base::Result<MapTexture, assets::AssetError> prepare_texture(const assets::texture::Texture& texture, bool bc);

// One entry of the unique list read, decoded at its cap and prepared; the error text otherwise ("not in the game
// files", the reader's chained text, "couldn't decode").
base::Result<MapTexture, std::string> model_texture_job(const assets::GameFiles& files, bool bc,
                                                        const TextureRequest& entry);

// The same for a map load: also counts the texture and reports every 16th.
base::Result<MapTexture, std::string> map_texture_job(const assets::GameFiles& files, bool bc,
                                                      std::atomic<std::size_t>& counter, const ProgressSink& progress,
                                                      std::size_t total, const TextureRequest& entry);

// Every entry loaded on the data-parallel pool, results in list order. Once `stop` is asked for, the entries not
// begun stay "not loaded".
std::vector<base::Result<MapTexture, std::string>> load_texture_list(const assets::GameFiles& files, bool bc,
                                                                     const UniqueTextures& list,
                                                                     const ProgressSink* progress,
                                                                     std::stop_token stop = {});

// A lightmap: read, decoded at `cap` and kept block-compressed; "unsupported format" for anything else.
base::Result<MapTexture, std::string> load_named_texture(const assets::GameFiles& files, std::uint32_t cap,
                                                         const std::string& name);
// load_named_texture that adds "<name>: <error>" to `warnings` on failure.
std::optional<MapTexture> load_texture_or_warn(const assets::GameFiles& files, std::uint32_t cap,
                                               const std::string& name, std::vector<std::string>& warnings);

} // namespace render::load
