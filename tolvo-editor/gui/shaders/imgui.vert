#version 450
// The GUI's triangles: positions in points, mapped to clip space by the frame's scale and offset.
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 colour;

layout(set = 0, binding = 0) uniform Frame {
    vec2 scale;
    vec2 offset;
} frame;

layout(location = 0) out vec2 out_uv;
layout(location = 1) out vec4 out_colour;

void main()
{
    out_uv = uv;
    out_colour = colour;
    gl_Position = vec4(position * frame.scale + frame.offset, 0.0, 1.0);
}
