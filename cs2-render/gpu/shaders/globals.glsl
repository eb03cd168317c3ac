// The frame's uniform record (480 bytes), group 0 binding 0 of every map view shader.
#ifndef GLOBALS_BINDING
#define GLOBALS_BINDING 0
#endif
layout(set = 0, binding = GLOBALS_BINDING) uniform GlobalsBlock {
    mat4 view_proj;
    mat4 inv_view_proj;
    mat4 sun_view_proj;
    vec4 cam_pos;
    vec4 sun_dir;   // w: lighting on
    vec4 sun_color; // gamma-encoded; w: shadows on
    vec4 fog;       // haze start, haze end, ambient-occlusion strength, a map is loaded
    vec4 viewport;
    vec4 lightmap;  // baked on, indirect strength, cap unit, debug view
    vec4 lm_average;
    vec4 sky;       // cube on, yaw, 3D skybox scale
    vec4 sky_tint;
    vec4 fog_cube;
    vec4 fog_cube_h;
    vec4 fog_grad;
    vec4 fog_grad_h;
    vec4 fog_grad_color;
    vec4 time;
    vec4 post;
    vec4 curve;
    vec4 curve2;
} g;
