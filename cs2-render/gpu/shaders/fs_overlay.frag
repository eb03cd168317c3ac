#version 450
layout(location = 0) in vec4 v_color;
layout(location = 0) out vec4 out_color;
// Overlay colours are gamma-encoded; the target is linear.
void main()
{
    out_color = vec4(pow(max(v_color.rgb, vec3(0.0)), vec3(2.2)), v_color.a);
}
