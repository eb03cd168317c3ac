#version 450
// Textured sprites drawn with the view model (a gun's muzzle flash), projected with the view model's globals.
#include "globals.glsl"
layout(location = 0) in vec3 in_pos;
layout(location = 1) in vec2 in_uv;
layout(location = 2) in vec4 in_color;
layout(location = 0) out vec2 v_uv;
layout(location = 1) out vec4 v_color;
void main()
{
    gl_Position = g.view_proj * vec4(in_pos, 1.0);
    v_uv = in_uv;
    v_color = in_color;
}
