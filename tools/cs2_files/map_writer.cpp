/*
 * Builds a small test map in memory as compiled resource files: models, materials, a world node,
 * entities, physics, post-processing, and a character with its skeleton and clip. Small helpers
 * turn C++ values into KV3 trees, geometry and poses are packed into byte blobs, and data_resource
 * and model_resource encode the results into resource blocks. synthetic_map_files gathers
 * everything as pairs of name and contents, default_character_files reuses its character model
 * under other names, and write_loose_files puts such a list on disk. The files refer to one
 * another by name without the `_c` ending that is added to the stored name, so a renamed file has
 * to be renamed wherever it is mentioned.
 */
#include "tools/cs2_files/map_writer.h"

#include "tools/cs2_files/key_values_writer.h"
#include "tools/cs2_files/kv3_writer.h"
#include "tools/cs2_files/mesh_writer.h"
#include "tools/cs2_files/resource_writer.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace {

using assets::kv3::Value;
using cs2_files::Bytes;
using cs2_files::MeshSpec;
using Names = cs2_files::SyntheticNames;

// Members keep the order they are given in, and a name given twice is stored twice.
Value obj(std::initializer_list<std::pair<const char*, Value>> members)
{
    assets::kv3::Object object;
    for (const auto& [name, value] : members)
        object.push_back({assets::kv3::make_text(name), value});
    return Value(std::move(object));
}

// Works on a copy and leaves `base` as it was. A base that isn't an object counts as an empty one,
// and a member that already has this name is not replaced: the new one is added behind it.
Value with(const Value& base, const char* name, Value value)
{
    auto members = base.get_if<assets::kv3::Object>() ? *base.get_if<assets::kv3::Object>() : assets::kv3::Object{};
    members.push_back({assets::kv3::make_text(name), std::move(value)});
    return Value(std::move(members));
}

Value arr(std::vector<Value> elements)
{
    return Value(assets::kv3::Array(std::move(elements)));
}

Value text(const std::string& value)
{
    return Value(assets::kv3::make_text(value));
}

Value num(std::int64_t value)
{
    return Value(value);
}

Value real(double value)
{
    return Value(value);
}

Value blob(const Bytes& bytes)
{
    return Value(assets::kv3::make_bytes(bytes));
}

// Each float is widened to a double on the way in, so 0.9f is stored as about 0.89999998 and not
// as 0.9.
Value floats(std::initializer_list<float> values)
{
    std::vector<Value> out;
    for (float v : values)
        out.push_back(real(v));
    return arr(std::move(out));
}

Bytes kv3(const Value& value)
{
    return cs2_files::encode_kv3(value, {});
}

// A 3x4 row-major transform placing an object at `at` turned `yaw` degrees about Z and scaled by `scale`.
Value row_transform(std::array<float, 3> at, float yaw = 0, float scale = 1)
{
    // The scale multiplies the rotation part only, never the position. With yaw 90 and scale 1 the
    // rows begin (0, -1, 0) and (1, 0, 0), so a point at x = 1 lands at y = 1 before the position
    // is added.
    const float r = yaw * 3.14159265f / 180;
    const float c = std::cos(r) * scale, s = std::sin(r) * scale;
    return arr({floats({c, -s, 0, at[0]}), floats({s, c, 0, at[1]}), floats({0, 0, scale, at[2]})});
}

cs2_files::Bytes f32_bytes(float value)
{
    cs2_files::Bytes out;
    cs2_files::put_raw(out, value);
    return out;
}

cs2_files::Bytes i32_bytes(std::int32_t value)
{
    cs2_files::Bytes out;
    // The cast keeps the bit pattern, so a negative number is written in two's complement: -1
    // becomes four bytes of 0xFF.
    cs2_files::put_u32(out, static_cast<std::uint32_t>(value));
    return out;
}

// Stores the entity as one binary blob made by the writer. kv3_entity stores the same kind of
// information as a readable tree under another key, and the map's entity list mixes both forms.
Value entity(const cs2_files::KeyValuesWriter& writer)
{
    return obj({{"m_keyValuesData", blob(writer.build())}});
}

Value kv3_entity(std::initializer_list<std::pair<const char*, Value>> values)
{
    return obj({{"keyValues3Data", obj({{"values", obj(values)}})}});
}

Value material_data(const std::string& name, const std::string& texture)
{
    return obj({{"m_materialName", text(name)},
                {"m_shaderName", text("csgo_environment.vfx")},
                {"m_textureParams", arr({obj({{"m_name", text("g_tColor")}, {"m_pValue", text(texture)}})})}});
}

MeshSpec::Draw floor_draw(int tiles, float size, bool dark)
{
    // Collects the tiles of one colour only. The floor model calls this twice, once for each
    // colour, because a draw has a single material. With 8 tiles over 1024 units a tile is 128
    // wide and the first starts at -512.
    MeshSpec::Draw draw;
    draw.material = dark ? Names::dark_material : Names::light_material;
    const float step = size / static_cast<float>(tiles);
    for (int y = 0; y < tiles; ++y)
        for (int x = 0; x < tiles; ++x) {
            // Tile (0, 0) has an even sum and is light, (1, 0) is dark. The same test decides both
            // calls, so together they cover each tile exactly once.
            if (((x + y) % 2 == 1) != dark)
                continue;
            // Taken before the four corners are added, so that the tile's indices can count from
            // its own first vertex. Tiles don't share vertices, as each one needs its texture
            // coordinates to run from 0 to 1.
            const auto base = static_cast<std::uint32_t>(draw.positions.size());
            const float x0 = -size / 2 + step * x, y0 = -size / 2 + step * y;
            for (auto [dx, dy] : {std::pair{0, 0}, {1, 0}, {1, 1}, {0, 1}}) {
                draw.positions.push_back({x0 + step * dx, y0 + step * dy, 0});
                draw.normals.push_back({0, 0, 1});
                draw.uvs.push_back({static_cast<float>(dx), static_cast<float>(dy)});
            }
            // The corners go counter-clockwise seen from above, so both triangles, 0-1-2 and
            // 0-2-3, face up like the normals.
            for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
                draw.indices.push_back(base + i);
        }
    return draw;
}

// Writes the vertices of every draw into one buffer and the indices into another, and describes the draws.
void mesh_blocks(const MeshSpec& mesh, Bytes& vbib, Value& mesh_data)
{
    // All draws share one vertex buffer and so one layout: a single draw with blend indices gives
    // the vertices of every draw the bone attributes.
    const bool bones = std::any_of(mesh.draws.begin(), mesh.draws.end(), [](const auto& d) { return !d.blend_indices.empty(); });
    // Position and normal take 12 bytes each and the two sets of texture coordinates 8 each, 40
    // together; bone numbers and weights add 4 each. The attribute offsets below (0, 12, 24, 32,
    // 40, 44) must follow the order in which the loop writes these parts.
    const std::uint32_t stride = bones ? 48 : 40;
    cs2_files::VbibBuffer vertices{0, stride | (1u << 26), {{"POSITION", 0, 6, 0}, {"NORMAL", 0, 6, 12}, {"TEXCOORD", 0, 16, 24}, {"TEXCOORD", 3, 16, 32}}, {}};
    if (bones) {
        vertices.attributes.push_back({"BLENDINDICES", 0, 30, 40});
        vertices.attributes.push_back({"BLENDWEIGHT", 0, 28, 44});
    }
    cs2_files::VbibBuffer indices{0, 4 | (1u << 26), {}, {}};
    std::vector<Value> calls;
    std::uint32_t vertex_base = 0, index_base = 0;
    for (const auto& draw : mesh.draws) {
        // The number of positions sets the number of vertices, so a draw needs at least as many
        // normals and texture coordinates.
        for (std::size_t v = 0; v < draw.positions.size(); ++v) {
            for (float f : draw.positions[v])
                cs2_files::put_raw(vertices.data, f);
            for (float f : draw.normals[v])
                cs2_files::put_raw(vertices.data, f);
            for (float f : draw.uvs[v])
                cs2_files::put_raw(vertices.data, f);
            for (float f : draw.uvs[v]) // the lightmap coordinates: the same square
                cs2_files::put_raw(vertices.data, f * 0.5f);
            if (bones) {
                // A vertex without blend data follows bone 0 with full weight. The weights are
                // bytes in which 255 stands for the whole.
                auto bi = v < draw.blend_indices.size() ? draw.blend_indices[v] : std::array<std::uint8_t, 4>{0, 0, 0, 0};
                auto bw = v < draw.blend_weights.size() ? draw.blend_weights[v] : std::array<std::uint8_t, 4>{255, 0, 0, 0};
                cs2_files::put_bytes(vertices.data, bi);
                cs2_files::put_bytes(vertices.data, bw);
            }
        }
        // Indices are shifted to the shared buffer here, which is why m_nBaseVertex below stays 0.
        // If the first draw has 4 vertices, index 0 of the second is stored as 4.
        for (auto i : draw.indices)
            cs2_files::put_u32(indices.data, vertex_base + i);
        calls.push_back(obj({{"m_nPrimitiveType", text("RENDER_PRIM_TRIANGLES")},
                             {"m_nStartIndex", num(index_base)},
                             {"m_nIndexCount", num(static_cast<std::int64_t>(draw.indices.size()))},
                             {"m_nBaseVertex", num(0)},
                             {"m_indexBuffer", obj({{"m_hBuffer", num(0)}})},
                             {"m_vertexBuffers", arr({obj({{"m_hBuffer", num(0)}})})},
                             {"m_material", text(draw.material)}}));
        // Both bases move on only once the draw's indices and call are written, since those need
        // the values from before this draw. They count vertices and indices, not bytes, and end up
        // as the buffers' totals.
        vertex_base += static_cast<std::uint32_t>(draw.positions.size());
        index_base += static_cast<std::uint32_t>(draw.indices.size());
    }
    vertices.count = vertex_base;
    indices.count = index_base;
    // There is one buffer of each kind, so the handles in the draw calls are 0. A mesh without
    // draws, as the world physics uses, still gets both buffers, just empty.
    vbib = cs2_files::build_vbib({vertices}, {indices});
    mesh_data = obj({{"m_sceneObjects", arr({obj({{"m_drawCalls", arr(std::move(calls))}})})}});
}

// A quaternion about Z by `degrees`.
std::array<float, 4> about_z(float degrees)
{
    // A quaternion holds half the angle, so the division is by 360 and not 180. For 90 degrees the
    // result is about (0, 0, 0.707, 0.707), with w last.
    const float half = degrees * 3.14159265f / 360;
    return {0, 0, std::sin(half), std::cos(half)};
}

Value eight_numbers(const assets::mesh::BoneTransform& t)
{
    // The order is translation, scale, rotation, which differs from the order in which
    // BoneTransform is filled in the braces below (rotation, translation, scale).
    return floats({t.translation[0], t.translation[1], t.translation[2], t.scale, t.rotation[0], t.rotation[1],
                   t.rotation[2], t.rotation[3]});
}

// A cube hull as the physics data stores it: eight vertices, six quadrilateral faces as half-edges.
Value cube_hull(std::array<float, 3> low, std::array<float, 3> high)
{
    // Bit k of the vertex number picks the high or low side on axis k. Vertex 5 is binary 101:
    // high x, low y, high z. The face loops below rely on this numbering and run counter-clockwise
    // seen from outside.
    Bytes vertices;
    for (int i = 0; i < 8; ++i)
        for (int k = 0; k < 3; ++k)
            cs2_files::put_raw(vertices, (i >> k) & 1 ? high[k] : low[k]);
    // Faces as vertex loops; each face's four half-edges follow one another.
    const int loops[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    Bytes faces, edges;
    for (int f = 0; f < 6; ++f) {
        // A face is stored as the number of its first half-edge: face 2 starts at 8. The highest
        // number is 23, so a byte is enough.
        faces.push_back(static_cast<std::uint8_t>(4 * f));
        for (int e = 0; e < 4; ++e) {
            // The next edge wraps round inside its own face: face 2 owns edges 8 to 11, and edge
            // 11 leads back to 8.
            edges.push_back(static_cast<std::uint8_t>(4 * f + (e + 1) % 4)); // next
            edges.push_back(0);                                               // twin (not read)
            edges.push_back(static_cast<std::uint8_t>(loops[f][e]));         // origin
            edges.push_back(static_cast<std::uint8_t>(f));                   // face (not read)
        }
    }
    return obj({{"m_Hull", obj({{"m_VertexPositions", blob(vertices)}, {"m_Faces", blob(faces)}, {"m_Edges", blob(edges)}})}});
}

// Keeps only positions and indices from the draw. The indices need no shift, as each physics mesh
// has its own vertex blob. `attribute` is a position in the m_collisionAttributes list that the
// mesh is stored with.
Value triangle_mesh(const MeshSpec::Draw& draw, std::int64_t attribute)
{
    Bytes vertices, triangles;
    for (const auto& p : draw.positions)
        for (float f : p)
            cs2_files::put_raw(vertices, f);
    for (auto i : draw.indices)
        cs2_files::put_u32(triangles, i);
    return obj({{"m_nCollisionAttributeIndex", num(attribute)},
                {"m_Mesh", obj({{"m_Vertices", blob(vertices)}, {"m_Triangles", blob(triangles)}})}});
}

} // namespace

namespace cs2_files {

MeshSpec::Draw box_draw(std::array<float, 3> low, std::array<float, 3> high, int n, const std::string& material)
{
    MeshSpec::Draw draw;
    draw.material = material;
    // Each face: a fixed axis k at low or high, spanned by the other two axes.
    for (int k = 0; k < 3; ++k)
        for (int side = 0; side < 2; ++side) {
            // Taking the axes in cyclic order makes u cross v point along +k for each k: for k = 0
            // they are y and z. That is why the triangle order below depends only on the side.
            const int u = (k + 1) % 3, v = (k + 2) % 3;
            std::array<float, 3> normal{0, 0, 0};
            normal[k] = side ? 1.0f : -1.0f;
            const auto base = static_cast<std::uint32_t>(draw.positions.size());
            // Each face has its own (n + 1) x (n + 1) grid, because the faces that meet at an edge
            // need different normals. With n = 1 a box has 24 vertices and 36 indices. n must be
            // at least 1, since positions and texture coordinates divide by it.
            for (int j = 0; j <= n; ++j)
                for (int i = 0; i <= n; ++i) {
                    std::array<float, 3> p{};
                    p[k] = side ? high[k] : low[k];
                    p[u] = low[u] + (high[u] - low[u]) * static_cast<float>(i) / static_cast<float>(n);
                    p[v] = low[v] + (high[v] - low[v]) * static_cast<float>(j) / static_cast<float>(n);
                    draw.positions.push_back(p);
                    draw.normals.push_back(normal);
                    draw.uvs.push_back({static_cast<float>(i) / static_cast<float>(n), static_cast<float>(j) / static_cast<float>(n)});
                }
            for (int j = 0; j < n; ++j)
                for (int i = 0; i < n; ++i) {
                    // The cell's corners within the grid, whose rows are n + 1 vertices long. For
                    // n = 2 and base 0, cell (1, 1) has a = 4, b = 5, c = 7 and d = 8.
                    const std::uint32_t a = base + static_cast<std::uint32_t>(j * (n + 1) + i), b = a + 1,
                                        c = a + static_cast<std::uint32_t>(n + 1), d = c + 1;
                    // Counter-clockwise seen from outside.
                    if (side)
                        for (auto x : {a, b, d, a, d, c})
                            draw.indices.push_back(x);
                    else
                        for (auto x : {a, d, b, a, c, d})
                            draw.indices.push_back(x);
                }
        }
    return draw;
}

Bytes data_resource(const Value& data)
{
    return build_resource({{"DATA", kv3(data)}}, 1);
}

Bytes model_resource(const MeshSpec& mesh, const Value& extra_data, const Value* physics)
{
    Bytes vbib;
    Value mesh_data;
    mesh_blocks(mesh, vbib, mesh_data);
    // Extra data that isn't an object is replaced by an empty one, so the DATA block always holds
    // an object.
    Value data = extra_data.get_if<assets::kv3::Object>() ? extra_data : obj({});
    // CTRL names its blocks by their place in this list: VBIB is number 2 and MDAT number 3,
    // counted from 0. A block inserted before them would break those numbers, so the optional
    // physics goes at the end.
    std::vector<ResourceBlock> blocks{{"DATA", kv3(data)},
                                      {"CTRL", kv3(obj({{"embedded_meshes",
                                                         arr({obj({{"vbib_block", num(2)}, {"data_block", num(3)}, {"mesh_index", num(0)}})})}}))},
                                      {"VBIB", vbib},
                                      {"MDAT", kv3(mesh_data)}};
    if (physics)
        blocks.push_back({"PHYS", kv3(*physics)});
    return build_resource(blocks, 1);
}

std::array<std::uint16_t, 3> pack_rotation(std::array<float, 4> q)
{
    // The input needn't have unit length but must not be all zeros, as it is divided by its
    // length. The packing below relies on a unit quaternion.
    const float length = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
    for (float& c : q)
        c /= length;
    // The largest component is left out, because a reader can work out its size from the other
    // three and the unit length. On a tie the first one wins.
    int largest = 0;
    for (int i = 1; i < 4; ++i)
        if (std::fabs(q[i]) > std::fabs(q[largest]))
            largest = i;
    float rest[3];
    for (int i = 0, k = 0; i < 4; ++i)
        if (i != largest)
            rest[k++] = q[i];
    // In a unit quaternion the three smaller components can't exceed about 0.7071 either way. The
    // bias and scale spread exactly that span over 0 to 32767, so a zero lands in the middle, near
    // 16384.
    constexpr float scale = 4.3159689e-05f, bias = -0.70710677f;
    std::array<std::uint16_t, 3> words{};
    for (int k = 0; k < 3; ++k) {
        const float stored = std::round((rest[k] - bias) / scale);
        words[k] = static_cast<std::uint16_t>(std::clamp(stored, 0.0f, 32767.0f));
    }
    // The values use 15 bits, which leaves the top bit of each word free. The first two carry the
    // number of the component left out, high bit first: 2 sets only the bit in word 0, 3 sets
    // both. The third carries that component's sign, so the quaternion needn't be negated.
    words[0] |= static_cast<std::uint16_t>((largest >> 1) << 15);
    words[1] |= static_cast<std::uint16_t>((largest & 1) << 15);
    if (q[largest] < 0)
        words[2] |= 0x8000;
    return words;
}

Value clip_data(const std::vector<std::vector<assets::mesh::BoneTransform>>& frames, float duration,
                const std::string& skeleton, float range_start, float range_length)
{
    // The first frame decides the number of tracks, so all frames must have as many transforms as
    // it has. No frames give empty lists.
    const std::size_t tracks = frames.empty() ? 0 : frames.front().size();
    Bytes words;
    std::vector<Value> offsets;
    for (const auto& frame : frames) {
        // Offsets count 16-bit words, not bytes. With 4 tracks of 6 words each, the second frame
        // starts at 24.
        offsets.push_back(num(static_cast<std::int64_t>(words.size() / 2)));
        for (const auto& t : frame) {
            // Three words of rotation come first, then three of translation. These six are the
            // step of m_nTrackReadOffset below, so a change to one needs a change to the other.
            for (auto w : pack_rotation(t.rotation))
                put_u16(words, w);
            for (float c : t.translation) {
                // A coordinate outside the range is pinned to its nearest end, and range_length
                // must not be 0. With a range from -64 of length 128, for example, 32 becomes 0.75
                // and is stored as 49151.
                const float unit = std::clamp((c - range_start) / range_length, 0.0f, 1.0f);
                put_u16(words, static_cast<std::uint16_t>(std::round(unit * 65535)));
            }
        }
    }
    std::vector<Value> settings;
    auto range = obj({{"m_flRangeStart", real(range_start)}, {"m_flRangeLength", real(range_length)}});
    // The scale is declared static with a range that starts at 1 and has no length. It never
    // enters the pose words, so a scale other than 1 in a frame has no effect on the clip.
    for (std::size_t t = 0; t < tracks; ++t)
        settings.push_back(obj({{"m_nTrackReadOffset", num(static_cast<std::int64_t>(6 * t))},
                                {"m_bIsRotationStatic", Value(false)},
                                {"m_translationRangeX", range},
                                {"m_translationRangeY", range},
                                {"m_translationRangeZ", range},
                                {"m_bIsTranslationStatic", Value(false)},
                                {"m_scaleRange", obj({{"m_flRangeStart", real(1)}, {"m_flRangeLength", real(0)}})},
                                {"m_bIsScaleStatic", Value(true)}}));
    // The root motion doesn't come from the frames: it is a fixed pair of transforms, the second
    // one moved 10 units along x.
    return obj({{"m_skeleton", text(skeleton)},
                {"m_nNumFrames", num(static_cast<std::int64_t>(frames.size()))},
                {"m_flDuration", real(duration)},
                {"m_bIsAdditive", Value(false)},
                {"m_compressedPoseData", blob(words)},
                {"m_compressedPoseOffsets", arr(std::move(offsets))},
                {"m_trackCompressionSettings", arr(std::move(settings))},
                {"m_rootMotion", obj({{"m_transforms", arr({eight_numbers({}), eight_numbers({{0, 0, 0, 1}, {10, 0, 0}, 1})})}})}});
}

std::vector<VpkFile> synthetic_map_files(const SyntheticMapOptions& options)
{
    const std::string map = options.map;
    const std::string prefix = "maps/" + map + "/";
    std::vector<VpkFile> files;
    auto add = [&](const std::string& name, Bytes bytes) { files.push_back({name + "_c", std::move(bytes)}); };

    constexpr float room = 1024, height = 256;
    const float half = room / 2;
    // Models: the floor's two checker colours, a wall panel and a crate.
    add(Names::floor_model, model_resource({{floor_draw(options.floor_tiles, room, false), floor_draw(options.floor_tiles, room, true)}}, obj({})));
    // The panel is 1024 long and 16 thick, centred on its origin and standing on z = 0, so the
    // world node can place all four walls by turning and moving this one model.
    add(Names::wall_model, model_resource({{box_draw({-half, -8, 0}, {half, 8, height}, 1, Names::wall_material)}}, obj({})));
    // The material groups are the crate's skins: the second, "dark", puts another material in the
    // place of the first. The breakable crate among the entities asks for it by that name.
    add(Names::crate_model, model_resource({{box_draw({-32, -32, 0}, {32, 32, 64}, std::max(1, options.crate_subdivision), Names::crate_material)}},
                                           obj({{"m_materialGroups", arr({obj({{"m_name", text("default")}, {"m_materials", arr({text(Names::crate_material)})}}),
                                                                          obj({{"m_name", text("dark")}, {"m_materials", arr({text(Names::dark_material)})}})})}})));
    // Materials (their textures are names only).
    for (const char* name : {Names::light_material, Names::dark_material, Names::wall_material, Names::crate_material,
                             Names::agent_material, Names::sky_material})
        add(name, data_resource(material_data(name, std::string(name).substr(0, std::string(name).size() - 5) + "_color.vtex")));

    // The world node: the floor, the walls around it, and the crates on a grid inside.
    std::vector<Value> objects;
    // The order of this list matters: the material override below picks its object by number, and
    // number 1 is the first wall only as long as the floor alone comes before it.
    objects.push_back(obj({{"m_renderableModel", text(Names::floor_model)}, {"m_vTransform", row_transform({0, 0, 0})}}));
    // The panel lies along x, so a quarter turn makes it run along y for the two walls at x = 512
    // and x = -512.
    const std::array<std::pair<std::array<float, 3>, float>, 4> walls{{{{0, half, 0}, 0}, {{0, -half, 0}, 180}, {{half, 0, 0}, 90}, {{-half, 0, 0}, 270}}};
    for (const auto& [at, yaw] : walls)
        objects.push_back(obj({{"m_renderableModel", text(Names::wall_model)}, {"m_vTransform", row_transform(at, yaw)}}));
    // The smallest square grid that holds all crates: 3 crates need rows of 2, and 5 need rows of
    // 3. At least 1 keeps the row length usable as a divisor.
    const int per_row = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(options.crates)))));
    for (int c = 0; c < options.crates; ++c) {
        // The grid keeps 96 units from the room's edges and spreads over the remaining 832. With
        // rows of 2 the columns are at -416 and 416. The inner max avoids dividing by zero when a
        // row holds a single crate, which then stands at -416.
        const float x = -half + 96 + static_cast<float>(c % per_row) * (room - 192) / static_cast<float>(std::max(1, per_row - 1));
        const float y = -half + 96 + static_cast<float>(c / per_row) * (room - 192) / static_cast<float>(std::max(1, per_row - 1));
        objects.push_back(obj({{"m_renderableModel", text(Names::crate_model)},
                               {"m_vTransform", row_transform({x, y, 0}, static_cast<float>(15 * c))},
                               {"m_vTintColor", floats({1, 0.9f, 0.8f, 1})}}));
    }
    add(prefix + "worldnodes/node000.vwnod",
        data_resource(obj({{"m_sceneObjects", arr(std::move(objects))},
                           {"m_materialOverrides", arr({obj({{"m_nSceneObjectIndex", num(1)}, {"m_pMaterial", text(Names::crate_material)}})})}})));

    // Entities: the lighting and environment, a spawn, a breakable crate and the character's preview.
    std::vector<Value> entities{
        entity(KeyValuesWriter().text("classname", "worldspawn").text("skyname", "sky_synthetic")),
        // The sun and the crate as the game's lumps store keys: unnamed, by hash, with the game's type codes.
        entity(KeyValuesWriter().hashed_text("classname", "light_environment").hashed_text("angles", "50.000000 30.000000 0.000000")
                   .hashed_text("color", "255 244 214").hashed("brightness", KeyValuesWriter::HashedF32, f32_bytes(2.5f))
                   .hashed("directlight", KeyValuesWriter::HashedI32, i32_bytes(2))
                   .hashed("bakedshadowindex", KeyValuesWriter::HashedI32, i32_bytes(0))),
        entity(KeyValuesWriter().text("classname", "env_sky").text("skyname", Names::sky_material).vec3("angles", {0, 90, 0})
                   .text("tint_color", "255 255 255").f32("brightnessscale", 1.5f)),
        entity(KeyValuesWriter().text("classname", "env_gradient_fog").text("fogcolor", "153 178 204").f32("fogstrength", 0.5f)
                   .f32("fogstart", 256).f32("fogend", 4096).boolean("heightfog", false)),
        entity(KeyValuesWriter().text("classname", "env_cubemap_fog").f32("cubemapfogenddistance", 6000).boolean("cubemapheightfog", true)
                   .f32("cubemapfogheightstart", 64).f32("cubemapfogheightend", 512)),
        kv3_entity({{"classname", text("post_processing_volume")}, {"postprocessing", text(Names::post_processing)}, {"master", Value(true)},
                    {"minexposure", real(0.5)}, {"maxexposure", real(4)}, {"enableexposure", Value(true)}}),
        entity(KeyValuesWriter().text("classname", "light_omni2").vec3("origin", {0, 0, 200}).text("color", "255 200 150")
                   .f32("brightness", 1).f32("range", 700).i32("directlight", 2)),
        entity(KeyValuesWriter().text("classname", "info_player_terrorist").vec3("origin", {-300, -300, 0}).vec3("angles", {0, 45, 0})),
        entity(KeyValuesWriter().hashed_text("classname", "func_breakable").hashed_text("targetname", "[PR#]crate_break")
                   .hashed_text("model", Names::crate_model).hashed_text("origin", "200.000000 -200.000000 0.000000")
                   .hashed_text("skin", "dark").hashed("rendercolor", KeyValuesWriter::HashedColour, {255, 255, 255, 255})),
        kv3_entity({{"classname", text("prop_dynamic")}, {"model", text(Names::character_model)}, {"origin", text("100 100 0")},
                    {"angles", text("0 180 0")}, {"targetname", text("agent")}}),
    };
    // Added behind the fixed entities, so the option doesn't change their order.
    if (options.barn_light)
        entities.push_back(entity(KeyValuesWriter().text("classname", "light_barn").vec3("origin", {-150, 150, 200})
                                      .vec3("angles", {90, 0, 0}).text("color", "255 60 40").f32("brightness", 4)
                                      .f32("range", 600).text("size_params", "64 32 0").i32("directlight", 2)));
    // The world file below lists this path, without the `_c`, as its entity lump. It names the
    // world node in another way, with backslashes and no extension.
    add(prefix + "entities/default_ents.vents", data_resource(obj({{"m_entityKeyValues", arr(std::move(entities))}, {"m_childLumps", arr({})}})));

    // The world.
    add(prefix + "world.vwrld",
        data_resource(obj({{"m_worldNodes", arr({obj({{"m_worldNodePrefix", text("maps\\" + map + "\\worldnodes\\node000")}})})},
                           {"m_entityLumps", arr({text(prefix + "entities/default_ents.vents")})},
                           {"m_worldLightingInfo", obj({{"m_bHasLightmaps", Value(true)},
                                                        {"m_vLightmapUvScale", floats({0.5f, 0.25f})},
                                                        {"m_lightMaps", arr({text(prefix + "lightmaps/irradiance.vtex"),
                                                                              text(prefix + "lightmaps/directional_irradiance.vtex"),
                                                                              text(prefix + "lightmaps/direct_light_shadows.vtex")})}})}})));

    // World physics: the room's shell as one mesh that blocks the player, a crate as a hull, and a small clip brush
    // for grenades only.
    const MeshSpec::Draw shell = box_draw({-half, -half, -16}, {half, half, height}, 1, "");
    // The hull has a fixed place, a cube of 64 units centred on (-200, 200) whatever
    // options.crates says. Its attribute index is added afterwards, as cube_hull writes the shape
    // alone.
    std::vector<Value> crate_hulls;
    crate_hulls.push_back(with(cube_hull({-232, 168, 0}, {-168, 232, 64}), "m_nCollisionAttributeIndex", num(0)));
    // Hulls and meshes point into m_collisionAttributes by number. The crate and the room's shell
    // use 0, which includes PlayerClip, and the small box uses 1, the GrenadeClip entry, so the
    // two entries can't change places.
    auto physics = obj({{"m_collisionAttributes", arr({obj({{"m_CollisionGroupString", text("Default")},
                                                            {"m_InteractAsStrings", arr({text("Default"), text("PlayerClip")})}}),
                                                       obj({{"m_CollisionGroupString", text("Default")},
                                                            {"m_PhysicsTagStrings", arr({text("GrenadeClip")})}})})},
                        {"m_parts", arr({obj({{"m_rnShape", obj({{"m_hulls", arr(crate_hulls)},
                                                                  {"m_meshes", arr({triangle_mesh(shell, 0),
                                                                                    triangle_mesh(box_draw({0, 0, 0}, {8, 8, 8}, 1, ""), 1)})}})}})})}});
    // An empty mesh still yields its VBIB and MDAT blocks, so the block numbers in CTRL hold here
    // too, and PHYS follows them.
    add(prefix + "world_physics.vmdl", model_resource({}, obj({}), &physics));

    // Post-processing: a tone curve, an exposure bias and a 16^3 grading volume that is the identity.
    Bytes grading;
    // Red changes fastest, then green, then blue. Multiplying by 17 stretches 0 to 15 over 0 to
    // 255, and the fixed 15 makes alpha 255. The entry for r = 1, g = 2, b = 0 is number 33 and
    // holds 17, 34, 0, 255. In all there are 4096 entries of 4 bytes, which must agree with the
    // dimension of 16 given below.
    for (int b = 0; b < 16; ++b)
        for (int g = 0; g < 16; ++g)
            for (int r = 0; r < 16; ++r)
                for (int v : {r, g, b, 15})
                    grading.push_back(static_cast<std::uint8_t>(v * 17));
    add(Names::post_processing,
        data_resource(obj({{"m_bHasTonemapParams", Value(true)},
                           {"m_toneMapParams", obj({{"m_flShoulderStrength", real(0.22)}, {"m_flLinearStrength", real(0.3)},
                                                    {"m_flLinearAngle", real(0.1)}, {"m_flToeStrength", real(0.2)},
                                                    {"m_flToeNum", real(0.01)}, {"m_flToeDenom", real(0.3)},
                                                    {"m_flWhitePoint", real(11.2)}, {"m_flExposureBias", real(1)}})},
                           {"m_bHasColorCorrection", Value(true)},
                           {"m_nColorCorrectionVolumeDim", num(16)},
                           {"m_colorCorrectionVolumeData", blob(grading)}})));

    // The character: three bones (pelvis, spine, arm) whose mesh is a column of three boxes, one a bone, with
    // its mesh's bone numbers remapped; the skeleton it animates with, and a one-second wave of the arm.
    MeshSpec agent;
    // The animation skeleton below uses the same names but puts "root" before them, so the numbers
    // differ: the pelvis is 0 here and 1 there.
    const char* bone_names[3] = {"pelvis", "spine_0", "arm_upper_R"};
    for (int bone = 0; bone < 3; ++bone) {
        auto part = box_draw({-8, -8, 32.0f * bone}, {8, 8, 32.0f * bone + 32}, 1, Names::agent_material);
        // The mesh's own bone numbers run the other way, and m_remappingTable turns them back. The
        // pelvis box stores 2, and entry 2 of the table is 0, the pelvis. Changing one side alone
        // would tie the boxes to the wrong bones.
        part.blend_indices.assign(part.positions.size(), {static_cast<std::uint8_t>(2 - bone), 0, 0, 0});
        part.blend_weights.assign(part.positions.size(), {255, 0, 0, 0});
        agent.draws.push_back(std::move(part));
    }
    // Calls `make` for bones 0, 1 and 2 in turn, so the skeleton's parallel lists all get the same
    // length and order.
    auto bone_list = [&](auto make) {
        std::vector<Value> out;
        for (int bone = 0; bone < 3; ++bone)
            out.push_back(make(bone));
        return arr(std::move(out));
    };
    // Each bone's parent is the one before it, and the pelvis gets -1 for none. Offsets are
    // relative to the parent, so the arm ends up at height 64, the foot of its box.
    add(Names::character_model,
        model_resource(agent, obj({{"m_modelSkeleton", obj({{"m_boneName", bone_list([&](int b) { return text(bone_names[b]); })},
                                                             {"m_nParent", bone_list([](int b) { return num(b - 1); })},
                                                             {"m_bonePosParent", bone_list([](int b) { return floats({0, 0, b ? 32.0f : 0.0f}); })},
                                                             {"m_boneRotParent", bone_list([](int) { return floats({0, 0, 0, 1}); })},
                                                             {"m_boneScaleParent", bone_list([](int) { return real(1); })}})},
                                   // The mesh numbers its bones backwards.
                                   {"m_remappingTable", arr({num(2), num(1), num(0)})},
                                   {"m_remappingTableStarts", arr({num(0)})},
                                   {"m_vecNmSkeletonRefs", arr({text("animation/skeletons/synthetic/agent_lod.vnmskel"), text(Names::skeleton)})}})));
    // The order of bones here, root, pelvis, spine, arm, is the order of the clip's tracks. The
    // frames below must therefore hold four transforms each in this order.
    add(Names::skeleton,
        data_resource(obj({{"m_ID", text("agent")},
                           {"m_boneIDs", arr({text("root"), text("pelvis"), text("spine_0"), text("arm_upper_R")})},
                           {"m_parentIndices", arr({num(-1), num(0), num(1), num(2)})},
                           {"m_parentSpaceReferencePose",
                            arr({eight_numbers({}), eight_numbers({}), eight_numbers({{0, 0, 0, 1}, {0, 0, 32}, 1}),
                                 eight_numbers({{0, 0, 0, 1}, {0, 0, 32}, 1})})}})));
    std::vector<std::vector<assets::mesh::BoneTransform>> frames;
    for (int f = 0; f < 11; ++f) {
        // Eleven frames make ten steps of 9 degrees, so the angle starts at 0, is 45 at frame 5
        // and reaches 90 in the last one.
        const float angle = 90.0f * static_cast<float>(f) / 10;
        // Only the arm turns. The spine and arm repeat the 32-unit offsets of the reference pose,
        // because a frame stores whole transforms and not differences from it.
        frames.push_back({{}, {}, {{0, 0, 0, 1}, {0, 0, 32}, 1}, {about_z(angle), {0, 0, 32}, 1}});
    }
    add(Names::clip, data_resource(clip_data(frames, 1.0f, Names::skeleton)));
    return files;
}

std::vector<VpkFile> default_character_files()
{
    std::vector<VpkFile> files;
    // The name has to carry the `_c` ending, as the list holds the names of compiled files.
    const std::string agent = std::string(Names::character_model) + "_c";
    // Builds the whole default map just to take the character model out of it, then stores a copy
    // of its contents under each default agent name.
    for (const VpkFile& file : synthetic_map_files({}))
        if (file.name == agent)
            for (const char* name : default_agent_models)
                files.push_back({std::string(name) + "_c", file.contents});
    // A rifle-sized box held on the character skeleton's root, so that it binds to the same animation skeleton.
    MeshSpec weapon{{box_draw({0, -1, -2}, {28, 1, 2}, 1, Names::crate_material)}};
    // Ties all vertices to bone 0 with full weight. The weapon's skeleton has only that bone,
    // "root", and its remapping table sends 0 to 0, so the box moves as one rigid piece.
    weapon.draws[0].blend_indices.assign(weapon.draws[0].positions.size(), {0, 0, 0, 0});
    weapon.draws[0].blend_weights.assign(weapon.draws[0].positions.size(), {255, 0, 0, 0});
    const Bytes model =
        model_resource(weapon, obj({{"m_modelSkeleton", obj({{"m_boneName", arr({text("root")})},
                                                             {"m_nParent", arr({num(-1)})},
                                                             {"m_bonePosParent", arr({floats({0, 0, 0})})},
                                                             {"m_boneRotParent", arr({floats({0, 0, 0, 1})})},
                                                             {"m_boneScaleParent", arr({real(1)})}})},
                                    {"m_remappingTable", arr({num(0)})},
                                    {"m_remappingTableStarts", arr({num(0)})},
                                    {"m_vecNmSkeletonRefs", arr({text(Names::skeleton)})}}));
    // The model is built once, and each default weapon name gets the same bytes.
    for (const char* name : default_weapon_models)
        files.push_back({std::string(name) + "_c", model});
    return files;
}

void write_loose_files(const std::vector<VpkFile>& files, const std::filesystem::path& folder)
{
    for (const auto& file : files) {
        const auto path = folder / file.name;
        // Names hold folders separated by slashes, and these must exist before the file can be
        // opened. Folders that are already there are left alone.
        std::filesystem::create_directories(path.parent_path());
        // Binary mode keeps Windows from turning each 0x0A byte into two. A file already at this
        // path is replaced, so of two entries with the same name the later one remains.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(file.contents.data()), static_cast<std::streamsize>(file.contents.size()));
    }
}

} // namespace cs2_files
