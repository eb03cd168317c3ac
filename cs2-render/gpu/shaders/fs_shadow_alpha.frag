#version 450
#define MATERIAL_ALBEDO_ONLY
#include "material.glsl"
layout(location = 0) in vec2 v_uv;

void main()
{
    float a = texture(sampler2D(albedo, albedo_sampler), v_uv * mat.layer.xy).a;
    if (mat.flags.w > 0.5 && a < mat.tint.a)
        discard;
}
