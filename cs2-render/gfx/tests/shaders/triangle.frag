#version 450
layout(location = 0) in vec4 v_color;
layout(location = 0) out vec4 out_color;
// Blue marks a face seen from behind, so the tests see which winding counts as front.
void main()
{
    out_color = gl_FrontFacing ? v_color : vec4(0.0, 0.0, 1.0, 1.0);
}
