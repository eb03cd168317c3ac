// What the map vertex stages hand to fs_map: world position, normal, uv, colour, blend, lightmap uv, tangent.
#ifdef VERTEX_STAGE
#define VARYING out
#else
#define VARYING in
#endif
// WATER: only what the water shader reads (world position, blend, lightmap uv).
layout(location = 0) VARYING vec3 v_world;
#ifndef WATER
layout(location = 1) VARYING vec3 v_normal;
layout(location = 2) VARYING vec2 v_uv;
layout(location = 3) VARYING vec4 v_color;
#endif
// PLAIN_SURFACE: a character's, without the paint and lightmap uv its vertices never carry.
#ifndef PLAIN_SURFACE
layout(location = 4) VARYING vec4 v_blend;
layout(location = 5) VARYING vec2 v_lm;
#endif
#ifndef WATER
layout(location = 6) VARYING vec4 v_tangent;
#endif
