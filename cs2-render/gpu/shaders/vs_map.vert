#version 450
#define VERTEX_STAGE
#include "globals.glsl"
#include "vertex_in.glsl"
#include "varyings.glsl"

void main()
{
    vec4 clip = g.view_proj * vec4(in_pos, 1.0);
    // 3D skybox scenery is squeezed to the far end of the reversed depth range: the level always covers it.
    if (in_blend.y > 0.25 && in_blend.y < 0.75)
        clip.z *= 1e-6;
    gl_Position = clip;
    v_world = in_pos;
    v_blend = in_blend;
    v_lm = in_lm;
#ifndef WATER
    v_normal = in_normal;
    v_uv = in_uv;
    v_color = in_color;
    v_tangent = in_tangent;
#endif
}
