#version 450
#include "globals.glsl"
#include "scene.glsl"
layout(location = 0) in vec2 v_screen;
layout(location = 0) out vec4 out_color;

void main()
{
    vec4 cube = vec4(1.0);
    vec2 ndc = vec2(v_screen.x * 2.0 - 1.0, 1.0 - v_screen.y * 2.0);
    vec4 far = g.inv_view_proj * vec4(ndc, 0.0001, 1.0);
    vec3 d = normalize(far.xyz / far.w - g.cam_pos.xyz);
    cube = textureLod(samplerCube(sky_cube, sky_sampler), sky_dir(d), 0.0);
    if (g.fog.w < 0.5) {
        out_color = vec4(0.0086, 0.0086, 0.0086, 1.0);
        return;
    }
    if (g.sky.x > 0.5)
        out_color = vec4(cube.rgb * g.sky_tint.rgb, 1.0);
    else
        out_color = vec4(sky_color(d, true), 1.0);
}
