/*
 * Builds the record that the renderer installs from a finished map. Large data is referred to
 * rather than copied, so the map must outlive the record, while fog, sky and exposure values are
 * converted on the way.
 */
#include "cs2-render/load/install.h"

#include <algorithm>
#include <cmath>

namespace render::load {

std::pair<Vec4, Vec4> pack_fog(const std::optional<assets::map::Fog>& fog)
{
    // Opacity 0 switches the fog off, and the range of 0 to 1 keeps its width non-zero.
    const Vec4 off{0, 1, 1, 0};
    if (!fog)
        return {off, off};
    // The end is kept at least one unit past the start and the exponent above zero: a fog from 500
    // to 500 is passed as 500 to 501.
    const Vec4 main{fog->start, std::max(fog->end, fog->start + 1), std::max(fog->falloff_exponent, 0.01f),
                    std::clamp(fog->max_opacity, 0.0f, 1.0f)};
    if (!fog->height)
        return {main, off};
    const auto& h = *fog->height;
    // The last value is 1 when there is a height fade and 0 in the "off" vector.
    return {main, Vec4{h.start, std::max(h.end, h.start + 1), std::max(h.exponent, 0.01f), 1}};
}

gpu::MapInstall map_install(const LoadedMap& map)
{
    gpu::MapInstall in;
    in.chunks = map.chunks;
    in.materials = map.materials;
    in.textures = map.textures;
    in.lights = map.lights;
    in.collision_lines = map.collision_lines;
    in.bounds_min = map.bounds_min;
    in.bounds_max = map.bounds_max;
    gpu::MapLighting& l = in.lighting;
    l.sun_dir = map.sun_dir;
    l.sun_color = map.sun_color;
    l.sun_strength = map.sun_strength;
    l.skybox_scale = map.skybox_scale;
    if (map.lighting) {
        in.irradiance = &map.lighting->irradiance;
        in.shadow_mask = map.lighting->shadows ? &*map.lighting->shadows : nullptr;
        l.lm_average = map.lighting->average;
    }
    if (map.sky) {
        in.sky = &map.sky->texture;
        // Degrees to radians: 90 becomes about 1.5708.
        l.sky_yaw = map.sky->yaw * 0.017453292f;
        l.sky_tint = map.sky->tint;
    }
    std::tie(l.fog_cube, l.fog_cube_h) = pack_fog(map.fog.cubemap);
    std::tie(l.fog_grad, l.fog_grad_h) = pack_fog(map.fog.gradient);
    if (map.fog.gradient && map.fog.gradient->color) {
        const auto& c = *map.fog.gradient->color;
        // Raises the colour to the power 2.2 to make it linear, so 0.5 becomes about 0.218.
        l.fog_grad_color = {std::pow(c[0], 2.2f), std::pow(c[1], 2.2f), std::pow(c[2], 2.2f), 1};
    }
    if (map.post) {
        const auto& c = map.post->curve;
        l.curve = {{c.shoulder_strength, c.linear_strength, c.linear_angle, c.toe_strength, c.toe_numerator,
                    c.toe_denominator, c.white_point}};
        l.exposure = map.post->exposure;
        if (map.post->grading) {
            in.grading_size = map.post->grading->edge;
            in.grading = map.post->grading->texels;
        }
    }
    return in;
}

void install_loaded_map(gpu::Renderer& renderer, const LoadedMap& map)
{
    renderer.install(map_install(map));
}

} // namespace render::load
