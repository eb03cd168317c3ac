#pragma once
// A small fixed scene for the renderer's tests and benchmark: a ground square with a checker texture and a box with
// a block-compressed texture, lit by a low sun that throws the box's shadow across the ground.
#include "cs2-render/gpu/frame_globals.h"
#include "cs2-render/gpu/renderer.h"

#include <cmath>
#include <utility>
#include <vector>

namespace render::gpu::testing {

// A hand-built map: geometry, materials with their textures, lights and the sun.
struct MapScene {
    std::vector<load::GeometryChunk> chunks;
    std::vector<load::GpuMaterial> materials;
    std::vector<load::MapTexture> textures;
    std::vector<load::MapLight> lights;
    std::vector<load::CollisionLine> collision_lines;
    Vec3 sun_dir{0.3995f, -0.4494f, 0.7990f};
    Vec3 sun_color{1.0f, 0.89f, 0.75f};
    // The sphere the sun's shadow map covers.
    Vec3 bounds_centre;
    float bounds_radius = 1024;
    float haze_start = 1.0e9f;
    float haze_end = 2.0e9f;
    // A sky cube (six layers, block-compressed) and the cube-map fog over it (off: (0, 1, 1, 0)).
    const load::MapTexture* sky = nullptr;
    Vec4 fog_cube{0, 1, 1, 0};
};

// Installs the scene as the map loader's install would, with the sun's shadow covering its sphere's cube.
inline void install_scene(Renderer& renderer, const MapScene& scene)
{
    MapInstall map;
    map.chunks = scene.chunks;
    map.materials = scene.materials;
    map.textures = scene.textures;
    map.lights = scene.lights;
    map.collision_lines = scene.collision_lines;
    // The map loader's bounds: the renderer fits the sun's shadow to them, here the cube around the scene's sphere.
    const Vec3 reach{scene.bounds_radius, scene.bounds_radius, scene.bounds_radius};
    map.bounds_min = scene.bounds_centre - reach;
    map.bounds_max = scene.bounds_centre + reach;
    map.haze = std::pair(scene.haze_start, scene.haze_end);
    map.lighting.sun_dir = scene.sun_dir;
    map.lighting.sun_color = scene.sun_color;
    map.sky = scene.sky;
    map.lighting.fog_cube = scene.fog_cube;
    renderer.install(map);
}

inline void add_quad(load::GeometryChunk& chunk, Vec3 origin, Vec3 u, Vec3 v, Vec3 normal, float uv_scale)
{
    const auto base = static_cast<std::uint32_t>(chunk.vertices.size());
    const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const auto& c : corners) {
        load::MapVertex vertex{};
        const Vec3 p = origin + u * c[0] + v * c[1];
        vertex.pos[0] = p.x;
        vertex.pos[1] = p.y;
        vertex.pos[2] = p.z;
        vertex.normal[0] = normal.x;
        vertex.normal[1] = normal.y;
        vertex.normal[2] = normal.z;
        vertex.uv[0] = c[0] * uv_scale;
        vertex.uv[1] = c[1] * uv_scale;
        vertex.color[0] = vertex.color[1] = vertex.color[2] = vertex.color[3] = 255;
        chunk.vertices.push_back(vertex);
    }
    // Counter-clockwise seen from the side the normal points to.
    const bool ccw = dot(cross(u, v), normal) > 0;
    const std::uint32_t order[6] = {0, 1, 2, 0, 2, 3};
    for (std::uint32_t i : order)
        chunk.indices.push_back(base + (ccw ? i : (i == 1 ? 3 : i == 3 ? 1 : i)));
}

inline MapScene box_scene()
{
    MapScene scene;
    load::GeometryChunk ground;
    add_quad(ground, {-512, -512, 0}, {1024, 0, 0}, {0, 1024, 0}, {0, 0, 1}, 8);
    ground.ranges.push_back({0, 0, 0, 6});
    load::GeometryChunk box;
    const Vec3 lo{-64, -64, 0};
    const float s = 128;
    add_quad(box, lo + Vec3{0, 0, s}, {s, 0, 0}, {0, s, 0}, {0, 0, 1}, 1);     // top
    add_quad(box, lo, {s, 0, 0}, {0, 0, s}, {0, -1, 0}, 1);                     // south
    add_quad(box, lo + Vec3{0, s, 0}, {s, 0, 0}, {0, 0, s}, {0, 1, 0}, 1);      // north
    add_quad(box, lo, {0, s, 0}, {0, 0, s}, {-1, 0, 0}, 1);                     // west
    add_quad(box, lo + Vec3{s, 0, 0}, {0, s, 0}, {0, 0, s}, {1, 0, 0}, 1);      // east
    box.ranges.push_back({1, 0, 0, 30});
    scene.chunks = {ground, box};

    // Ground: a grey checker, 4 x 4 RGBA with its two smaller mips.
    load::MapTexture checker;
    checker.width = checker.height = 4;
    checker.kind = 2;
    std::vector<std::uint8_t> level0;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const std::uint8_t v = ((x / 2 + y / 2) % 2) ? 200 : 140;
            level0.insert(level0.end(), {v, v, v, 255});
        }
    checker.mips = {level0, std::vector<std::uint8_t>(16, 170), std::vector<std::uint8_t>(4, 170)};
    for (std::size_t i = 3; i < checker.mips[1].size(); i += 4)
        checker.mips[1][i] = 255;
    checker.mips[2][3] = 255;
    // Box: BC1, 8 x 8, two blocks of red and two of a warm white.
    load::MapTexture bricks;
    bricks.width = bricks.height = 8;
    bricks.kind = 0;
    bricks.compressed = true;
    const std::uint8_t red[8] = {0x00, 0xb8, 0x00, 0x00, 0, 0, 0, 0};
    const std::uint8_t white[8] = {0xdb, 0xfe, 0x00, 0x00, 0, 0, 0, 0};
    std::vector<std::uint8_t> blocks;
    for (const auto* b : {red, white, white, red})
        blocks.insert(blocks.end(), b, b + 8);
    bricks.mips = {blocks};
    scene.textures = {checker, bricks};

    load::GpuMaterial ground_material;
    ground_material.albedo = 0;
    load::GpuMaterial box_material;
    box_material.albedo = 1;
    scene.materials = {ground_material, box_material};
    scene.sun_dir = {0.55f, -0.35f, 0.55f};
    scene.bounds_centre = {0, 0, 64};
    scene.bounds_radius = 760;
    return scene;
}

// The box as a one-bone model, for characters and the view model.
inline load::CharacterModel box_model()
{
    auto scene = box_scene();
    load::CharacterModel model;
    model.vertices = scene.chunks[1].vertices;
    model.indices = scene.chunks[1].indices;
    model.ranges = scene.chunks[1].ranges;
    model.ranges[0].material = 0;
    model.textures = {scene.textures[1]};
    model.materials = {scene.materials[1]};
    model.materials[0].albedo = 0;
    model.skin.assign(model.vertices.size(), load::SkinVertex{{0, 0, 0, 0}, {255, 0, 0, 0}});
    model.bone_count = 1;
    return model;
}

inline Mat4 translation(float x, float y, float z)
{
    auto m = Mat4::identity();
    m.at(0, 3) = x;
    m.at(1, 3) = y;
    m.at(2, 3) = z;
    return m;
}

inline Camera box_camera(std::uint32_t width, std::uint32_t height)
{
    Camera camera;
    camera.width = float(width);
    camera.height = float(height);
    camera.eye = {-360, -300, 260};
    camera.look_at({0, 0, 40});
    camera.fov_y = 1.0f;
    return camera;
}

// The box seen from its side along +x, level with its middle: what the character and overlay tests look at.
inline Camera side_camera(std::uint32_t width, std::uint32_t height)
{
    Camera camera;
    camera.width = float(width);
    camera.height = float(height);
    camera.eye = {-700, 0, 64};
    camera.fov_y = 0.9f;
    return camera;
}

} // namespace render::gpu::testing
