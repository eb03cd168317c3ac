// The 48-byte vertex of map, prop and character geometry.
layout(location = 0) in vec3 in_pos;
layout(location = 1) in vec3 in_normal;
layout(location = 2) in vec2 in_uv;
layout(location = 3) in vec4 in_color;
// PLAIN_SURFACE: a character's, whose vertices carry no paint and no lightmap uv.
#ifndef PLAIN_SURFACE
layout(location = 4) in vec4 in_blend; // layer-2 paint, surface class, layer-3 paint, puddle paint
layout(location = 5) in vec2 in_lm;
#endif
layout(location = 6) in vec4 in_tangent;
