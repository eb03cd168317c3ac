#version 450
#define VERTEX_STAGE
#include "globals.glsl"
#include "vertex_in.glsl"
#include "varyings.glsl"

layout(location = 7) in uvec4 in_joints;
layout(location = 8) in vec4 in_weights;
layout(set = 2, binding = 0) readonly buffer Bones { mat4 bones[]; };
layout(set = 2, binding = 1) uniform SkinInfo { uvec4 counts; } skin_info;

void main()
{
    uint base = skin_info.counts.y + uint(gl_InstanceIndex) * skin_info.counts.x;
    vec4 w = in_weights / max(in_weights.x + in_weights.y + in_weights.z + in_weights.w, 1e-4);
    // A software driver fetches each lane's bones one by one, and most vertices follow one or two bones: the
    // matrices of unweighted joints are not fetched. Adding theirs (times zero) changed nothing.
    mat4 m = bones[base + in_joints.x] * w.x;
    if (w.y > 0.0)
        m += bones[base + in_joints.y] * w.y;
    if (w.z > 0.0)
        m += bones[base + in_joints.z] * w.z;
    if (w.w > 0.0)
        m += bones[base + in_joints.w] * w.w;
    vec4 world = m * vec4(in_pos, 1.0);
    gl_Position = g.view_proj * world;
    v_world = world.xyz;
    v_normal = normalize((m * vec4(in_normal, 0.0)).xyz);
    v_tangent = vec4(normalize((m * vec4(in_tangent.xyz, 0.0)).xyz), in_tangent.w);
    v_uv = in_uv;
    v_color = in_color;
#ifndef PLAIN_SURFACE
    v_blend = in_blend;
    v_lm = in_lm;
#endif
}
