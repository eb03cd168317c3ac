#version 450
layout(location = 0) out vec2 v_screen;
// One triangle over the whole target at depth 0 (the farthest); the screen point runs 0..1 with y down.
void main()
{
    vec2 uv = vec2((gl_VertexIndex * 2) & 2, gl_VertexIndex & 2);
    v_screen = vec2(uv.x, 1.0 - uv.y);
    gl_Position = vec4(uv * 2.0 - 1.0, 0.0, 1.0);
}
