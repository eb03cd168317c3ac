#version 450
// The vertex colour times the texture (the font atlas, or an image such as the 3D view).
layout(location = 0) in vec2 uv;
layout(location = 1) in vec4 colour;

layout(set = 0, binding = 1) uniform sampler linear_sampler;
layout(set = 1, binding = 0) uniform texture2D image;

layout(location = 0) out vec4 out_colour;

void main()
{
    out_colour = colour * texture(sampler2D(image, linear_sampler), uv);
}
