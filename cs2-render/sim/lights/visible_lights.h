#pragma once
// Which of a map's lights are worth sending to the GPU: those with some brightness and some colour. Written over
// any light record with a three-float `color` and a float `intensity` (the game-file readers' map light), so the
// simulation library needs no game-file code.
#include <span>
#include <vector>

namespace render::lights {

// A NaN brightness, or a colour of NaNs only, does not pass.
inline bool light_visible(const float (&color)[3], float intensity)
{
    return intensity > 0 && (color[0] > 0 || color[1] > 0 || color[2] > 0);
}

// The lights that pass, in input order.
template <typename Light> std::vector<const Light*> visible_lights(std::span<const Light> lights)
{
    std::vector<const Light*> out;
    for (const Light& light : lights) {
        const float color[3] = {light.color[0], light.color[1], light.color[2]};
        if (light_visible(color, light.intensity))
            out.push_back(&light);
    }
    return out;
}

} // namespace render::lights
