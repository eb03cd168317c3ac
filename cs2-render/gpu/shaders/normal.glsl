// A normal map's texel as a tangent-space unit normal (green pointing down the texture).
vec3 decode_normal(vec4 t)
{
    float x = t.r * 2.0 - 1.0;
    float y = 1.0 - t.g * 2.0;
    return vec3(x, y, sqrt(max(1.0 - x * x - y * y, 0.0)));
}
