/*
 * Turns the map's lights into the fixed-size table the shader reads. build_lights filters with
 * visible_lights, sorts what remains by intensity and converts the leading entries with gpu_light.
 * The filtered list holds pointers into the caller's span, so that span must outlive it.
 */
#include "cs2-render/gpu/lights.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace render::gpu {

namespace {

Vec3 unit_or(Vec3 v, Vec3 fallback)
{
    const float l = length(v);
    // The negated comparison sends a NaN length to the fallback along with zero; the finite test
    // catches a length that overflowed.
    if (!(l > 0) || !std::isfinite(l))
        return fallback;
    return v * (1.0f / l);
}

} // namespace

float srgb_to_linear(float c)
{
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

Light gpu_light(const load::MapLight& light, std::uint32_t mask_channels)
{
    const Vec3 forward = unit_or(light.forward, {1, 0, 0});
    // An apex factor of 0.5 gives d = 2, 0.001 is capped at 200, and 4 is raised to 0.5. A zero,
    // negative or NaN factor gives 1.
    const float d = light.apex_factor > 0 ? std::min(std::max(1.0f / light.apex_factor, 0.5f), 200.0f) : 1.0f;
    // Only kind 0 is moved back along its direction: at the origin facing +x with d = 2 its apex
    // lies at (-2, 0, 0).
    const Vec3 apex = light.kind == 0 ? light.position - forward * d : light.position;
    // Channels count from 0, so channel 2 of a two-channel mask is already outside and becomes -1,
    // the same as having none.
    const float channel =
        light.has_channel && light.channel < mask_channels ? static_cast<float>(light.channel) : -1.0f;
    const float scale = std::max(light.intensity, 0.0f) * (100 + d) * (100 + d) * 0.31830987f;
    const Vec3 up = unit_or(light.up, {0, 0, 1});
    // Parallel up and forward vectors have a zero cross product, which takes the fallback axis.
    const Vec3 right = unit_or(cross(light.up, light.forward), {0, 1, 0});
    Light out;
    out.pos_range = {apex.x, apex.y, apex.z, std::max(light.range, 1.0f)};
    out.fwd_skirt = {forward.x, forward.y, forward.z, std::clamp(light.skirt, 0.0f, 1.0f)};
    out.right_tan = {right.x, right.y, right.z, std::max(light.half_width * light.apex_factor, 0.0f)};
    out.up_tan = {up.x, up.y, up.z, std::max(light.half_height * light.apex_factor, 0.0f)};
    out.color_channel = {srgb_to_linear(light.color.x) * scale, srgb_to_linear(light.color.y) * scale,
                         srgb_to_linear(light.color.z) * scale, channel};
    const float kind = light.kind == 0 ? 0.0f : light.kind == 1 ? 1.0f : 2.0f;
    out.params = {d * d, std::clamp(light.soft_edge[0], 0.0f, 1.0f), std::clamp(light.soft_edge[1], 0.0f, 1.0f), kind};
    return out;
}

std::vector<const load::MapLight*> visible_lights(std::span<const load::MapLight> lights)
{
    std::vector<const load::MapLight*> out;
    for (const auto& light : lights)
        if (light.intensity > 0 && (light.color.x > 0 || light.color.y > 0 || light.color.z > 0))
            out.push_back(&light);
    return out;
}

std::pair<Lights, std::uint32_t> build_lights(std::span<const load::MapLight> lights, std::uint32_t mask_channels)
{
    std::vector<const load::MapLight*> kept = visible_lights(lights);
    // The total order of floats; visible lights have no NaN intensities, so a plain comparison is that order.
    std::stable_sort(kept.begin(), kept.end(),
                     [](const load::MapLight* a, const load::MapLight* b) { return a->intensity > b->intensity; });
    Lights table{};
    // Cutting after the sort drops the dimmest lights; the entries past count stay zero from the
    // table's initialisation.
    const std::size_t count = std::min(kept.size(), MAX_LIGHTS);
    for (std::size_t i = 0; i < count; ++i)
        table[i] = gpu_light(*kept[i], mask_channels);
    return {table, static_cast<std::uint32_t>(count)};
}

} // namespace render::gpu
