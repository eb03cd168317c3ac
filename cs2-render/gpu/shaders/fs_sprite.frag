#version 450
layout(set = 1, binding = 0) uniform texture2D sprite;
layout(set = 1, binding = 1) uniform sampler sprite_sampler;
layout(location = 0) in vec2 v_uv;
layout(location = 1) in vec4 v_color;
layout(location = 0) out vec4 out_color;
// The colour is linear and may be overbright; both alphas fade it, and the blend adds it to what lies behind.
void main()
{
    vec4 c = texture(sampler2D(sprite, sprite_sampler), v_uv);
    out_color = vec4(c.rgb * v_color.rgb * c.a * v_color.a, 0.0);
}
