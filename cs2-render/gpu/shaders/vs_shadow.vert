#version 450
#include "globals.glsl"
#include "vertex_in.glsl"
layout(location = 0) out vec2 v_uv;

void main()
{
    v_uv = in_uv;
    // 3D skybox scenery casts no shadow on the level: it is put outside the depth range.
    if (in_blend.y > 0.25 && in_blend.y < 0.75) {
        gl_Position = vec4(0.0, 0.0, -2.0, 1.0);
        return;
    }
    gl_Position = g.sun_view_proj * vec4(in_pos, 1.0);
}
