/*
 * Packs a loaded material into the uniform record and maps loaded textures to GPU formats and
 * block sizes. Optional parts such as layers, puddles, flipbook and water are written either with
 * their values or with neutral ones plus a zero switch, so the record is filled the same way for
 * each material.
 */
#include "cs2-render/gpu/materials.h"

#include <algorithm>
#include <cmath>

namespace render::gpu {

namespace {

float on(bool flag) { return flag ? 1.0f : 0.0f; }

// Negative input is raised to 0 first, since a negative base with a fractional exponent gives NaN;
// 0.5 becomes about 0.218.
float gamma(float c) { return std::pow(std::max(c, 0.0f), 2.2f); }

} // namespace

Material pack_material(const load::GpuMaterial& m)
{
    const auto cls = static_cast<MaterialClass>(m.material_class);
    // Only the first two further layers fit the record; later ones are ignored.
    const load::MaterialLayer* layer2 = m.layers.size() >= 1 ? &m.layers[0] : nullptr;
    const load::MaterialLayer* layer3 = m.layers.size() >= 2 ? &m.layers[1] : nullptr;
    Material out;
    // The clamp keeps the alpha reference off both ends: 0 becomes 0.05 and 1 becomes 0.95.
    out.tint = {m.tint.x, m.tint.y, m.tint.z, std::clamp(m.alpha_ref, 0.05f, 0.95f)};
    out.flags = {on(cls == MaterialClass::AlphaTested), on(m.unlit || cls == MaterialClass::Unlit),
                 on(cls == MaterialClass::Translucent), on(m.albedo.has_value())};
    out.layer = {m.uv_scale[0], m.uv_scale[1], layer2 ? layer2->uv_scale[0] : 1.0f, layer2 ? layer2->uv_scale[1] : 1.0f};
    out.tint2 = layer2 ? Vec4{layer2->tint.x, layer2->tint.y, layer2->tint.z, layer2->softness} : Vec4{1, 1, 1, 0.1f};
    // A height scale counts only with its height texture present; otherwise it is 0, whatever the
    // material says.
    out.blend = {on(layer2 != nullptr), on(layer3 != nullptr), m.height ? m.height_scale : 0.0f,
                 layer2 && layer2->height ? layer2->height_scale : 0.0f};
    out.layer3 = layer3 ? Vec4{layer3->uv_scale[0], layer3->uv_scale[1], layer3->softness,
                               layer3->height ? layer3->height_scale : 0.0f}
                        : Vec4{1, 1, 0.1f, 0};
    out.tint3 = layer3 ? Vec4{layer3->tint.x, layer3->tint.y, layer3->tint.z, 0} : Vec4{1, 1, 1, 0};
    if (m.puddles) {
        out.wet = {1, m.puddles->depth, m.puddles->softness, m.puddles->sediment_opacity};
        out.sediment = {m.puddles->sediment.x, m.puddles->sediment.y, m.puddles->sediment.z, 0};
    } else {
        out.wet = {0, 0, 0.1f, 0};
        out.sediment = {0.6f, 0.6f, 0.6f, 0};
    }
    // The second switch is inverted: it is 1 for single-sided materials.
    out.spare = {on(m.additive), on(!m.double_sided), on(m.tint_mask.has_value()), 0};
    out.anim = m.flipbook ? Vec4{m.flipbook->columns, m.flipbook->rows, m.flipbook->frames, m.flipbook->seconds_per_frame}
                          : Vec4{1, 1, 0, 1};
    out.anim2 = {m.scroll[0], m.scroll[1], on(m.mod2x), on(m.water.has_value())};
    if (m.water) {
        const auto& w = *m.water;
        out.water = {w.color.x, w.color.y, w.color.z, w.wave_scale};
        // Fog and decay colours are converted with gamma, whereas the water colour above goes
        // through unchanged.
        out.water2 = {gamma(w.fog_color.x), gamma(w.fog_color.y), gamma(w.fog_color.z), w.fog_strength};
        out.water3 = {gamma(w.decay_color.x), gamma(w.decay_color.y), gamma(w.decay_color.z), w.decay_strength};
    } else {
        out.water = {0, 0, 0, 1};
        out.water2 = {0, 0, 0, 1};
        out.water3 = {1, 1, 1, 0};
    }
    return out;
}

gfx::TextureFormat texture_format(const load::MapTexture& t)
{
    using F = gfx::TextureFormat;
    // An uncompressed texture is RGBA 8-bit whatever its kind says, so this test must come before
    // the switch.
    if (!t.compressed)
        return t.linear ? F::Rgba8Unorm : F::Rgba8UnormSrgb;
    switch (t.kind) {
    case 0: return t.linear ? F::Bc1RgbaUnorm : F::Bc1RgbaUnormSrgb;
    case 1: return t.linear ? F::Bc3RgbaUnorm : F::Bc3RgbaUnormSrgb;
    case 4: return t.linear ? F::Bc7RgbaUnorm : F::Bc7RgbaUnormSrgb;
    // BC4, BC5 and BC6H have no sRGB variants, so the linear flag plays no part in these cases.
    case 5: return F::Bc4RUnorm;
    case 6: return F::Bc5RgUnorm;
    case 7: return F::Bc6hRgbUfloat;
    default: return F::Rgba8UnormSrgb;
    }
}

std::uint32_t kind_block_bytes(std::uint8_t kind)
{
    static constexpr std::uint32_t bytes[] = {8, 16, 4, 4, 16, 8, 16, 16};
    return kind < 8 ? bytes[kind] : 16;
}

} // namespace render::gpu
