/*
 * Turns meshes from the world reader into vertex and index chunks, picking triangles, collision
 * shapes and a bounding box. build_geometry filters and sorts the meshes, then builds vertices
 * with vertex_tangents, base_vertex and pack_rgba8 and releases the source lists as it goes.
 * map_bounds reads those same lists, so it has to run before build_geometry. A mesh's place in the
 * input span tells map from skybox, which is why the sorting is done on indices and the meshes
 * stay where they are.
 */
#include "cs2-render/load/geometry.h"

#include "cs2-render/gpu/load/tangents.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace render::load {

namespace {

Vec3 v3(const assets::map::Vec3& a) { return {a[0], a[1], a[2]}; }

// Gives a list's memory back: assigning {} to it would only empty it and keep its room.
template <typename List>
void let_go(List& list)
{
    List().swap(list);
}

bool hidden(const assets::material::Material& m) { return m.kind == assets::material::MaterialKind::Hidden; }

} // namespace

std::vector<std::uint32_t> vertex_tangents(std::span<const assets::map::Vec3> positions,
                                           std::span<const assets::map::Vec3> normals,
                                           std::span<const assets::map::Vec2> uvs,
                                           std::span<const std::uint32_t> indices)
{
    const std::size_t n = positions.size();
    std::vector<Vec3> t(n), b(n), nn(n);
    // Vertices past the end of the normals point up, as in base_vertex.
    for (std::size_t i = 0; i < n; ++i)
        nn[i] = i < normals.size() ? v3(normals[i]) : Vec3{0, 0, 1};
    // The k + 2 bound leaves out an incomplete triangle at the end and copes with an empty list.
    for (std::size_t k = 0; k + 2 < indices.size(); k += 3) {
        const std::uint32_t ia = indices[k], ib = indices[k + 1], ic = indices[k + 2];
        // A triangle that names a missing vertex or UV adds nothing to the sums, so a mesh without
        // UVs keeps zero tangent sums.
        if (ia >= n || ib >= n || ic >= n || ia >= uvs.size() || ib >= uvs.size() || ic >= uvs.size())
            continue;
        const Vec3 e1 = v3(positions[ib]) - v3(positions[ia]), e2 = v3(positions[ic]) - v3(positions[ia]);
        const float du1 = uvs[ib][0] - uvs[ia][0], dv1 = uvs[ib][1] - uvs[ia][1];
        const float du2 = uvs[ic][0] - uvs[ia][0], dv2 = uvs[ic][1] - uvs[ia][1];
        // Twice the triangle's signed area in UV space. Near zero, the UVs give no direction and
        // the division below would blow up.
        const float det = du1 * dv2 - dv1 * du2;
        if (std::fabs(det) < 1e-12f)
            continue;
        const float r = 1.0f / det;
        // Solves e1 = du1 * T + dv1 * B and e2 = du2 * T + dv2 * B. Edges (1, 0, 0) and (0, 1, 0)
        // with UV steps (1, 0) and (0, 1) give det 1, T = (1, 0, 0) and B = (0, 1, 0).
        const Vec3 tt = (e1 * dv2 - e2 * dv1) * r, bb = (e2 * du1 - e1 * du2) * r;
        // Summing over the triangles that share a vertex smooths the tangents across them.
        for (std::uint32_t i : {ia, ib, ic}) {
            t[i] = t[i] + tt;
            b[i] = b[i] + bb;
        }
    }
    std::vector<std::uint32_t> out;
    pack_tangents(nn, t, b, 0, n, out);
    return out;
}

// The caller must keep v below the number of positions; only the normals and UVs may be shorter.
MapVertex base_vertex(std::span<const assets::map::Vec3> positions, std::span<const assets::map::Vec3> normals,
                      std::span<const assets::map::Vec2> uvs, std::size_t v)
{
    MapVertex vertex{};
    for (int k = 0; k < 3; ++k) {
        vertex.pos[k] = positions[v][k];
        vertex.normal[k] = v < normals.size() ? normals[v][k] : (k == 2 ? 1.0f : 0.0f);
    }
    if (v < uvs.size()) {
        vertex.uv[0] = uvs[v][0];
        vertex.uv[1] = uvs[v][1];
    }
    return vertex;
}

std::array<std::uint8_t, 4> pack_rgba8(const std::array<float, 4>& colour)
{
    std::array<std::uint8_t, 4> out{};
    for (int i = 0; i < 4; ++i) {
        // NaN is caught first because clamp lets it through, and converting it to an integer is
        // undefined.
        const float c = std::isnan(colour[i]) ? 0.0f : std::clamp(colour[i], 0.0f, 1.0f);
        // 0.5 becomes 127.5 and rounds to 128.
        out[i] = static_cast<std::uint8_t>(std::clamp(std::round(c * 255.0f), 0.0f, 255.0f));
    }
    return out;
}

BuiltGeometry build_geometry(std::span<assets::map::WorldMesh> meshes, std::size_t map_mesh_count,
                             std::span<const assets::material::Material> world_materials,
                             std::span<const GpuMaterial> materials, bool lightmapped)
{
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < meshes.size(); ++i) {
        const auto m = meshes[i].material;
        // Both tables are checked here so that class_of and the loops below can index them by
        // material without testing again.
        if (m < world_materials.size() && !hidden(world_materials[m]) && m < materials.size())
            order.push_back(i);
    }
    auto class_of = [&](std::size_t mesh) { return materials[meshes[mesh].material].material_class; };
    // Class comes first, then material, which puts meshes of one material side by side so that
    // their draw ranges can join. The order (1, 7), (0, 9), (0, 2) becomes (0, 2), (0, 9), (1, 7).
    // Equal meshes keep their input order.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return std::pair(class_of(a), meshes[a].material) < std::pair(class_of(b), meshes[b].material);
    });

    BuiltGeometry out;
    // Room for what is left, at most a chunk's worth: growing a chunk mesh by mesh would copy it over and over.
    std::size_t vertices_left = 0, indices_left = 0, triangles = 0;
    for (std::size_t index : order) {
        vertices_left += meshes[index].positions.size();
        indices_left += meshes[index].indices.size();
        triangles += meshes[index].indices.size() / 3;
    }
    out.pick_triangles.reserve(triangles);
    // Reads the remaining counts when called, so it must run before the current mesh is subtracted
    // from them.
    auto new_chunk = [&] {
        GeometryChunk& chunk = out.chunks.emplace_back();
        chunk.vertices.reserve(std::min(vertices_left, MAX_CHUNK_VERTICES));
        chunk.indices.reserve(std::min(indices_left, MAX_CHUNK_VERTICES * 3));
    };
    // There is a chunk even when no mesh is drawn, which keeps back() valid in the loop.
    new_chunk();
    for (std::size_t index : order) {
        auto& mesh = meshes[index];
        // A mesh is not split, as its indices must stay within one chunk. With 2,900,000 vertices
        // held, a mesh of 200,000 opens a new chunk; one above the limit by itself gets a chunk
        // larger than the limit.
        if (out.chunks.back().vertices.size() + mesh.positions.size() > MAX_CHUNK_VERTICES)
            new_chunk();
        vertices_left -= mesh.positions.size();
        indices_left -= mesh.indices.size();
        // Taken after new_chunk, because adding a chunk can move the others and leave an older
        // reference dangling.
        GeometryChunk& chunk = out.chunks.back();
        const bool skybox = index >= map_mesh_count;
        const auto tangents = vertex_tangents(mesh.positions, mesh.normals, mesh.uv0, mesh.indices);
        const auto tint = pack_rgba8(mesh.tint);
        // Mesh indices start at 0, so they are shifted by what the chunk already holds: index 5
        // after 1000 vertices becomes 1005.
        const auto base = static_cast<std::uint32_t>(chunk.vertices.size());
        for (std::size_t v = 0; v < mesh.positions.size(); ++v) {
            MapVertex vertex = base_vertex(mesh.positions, mesh.normals, mesh.uv0, v);
            std::copy(tint.begin(), tint.end(), vertex.color);
            // Channel 1 is not copied from the colours because it carries the vertex's lighting
            // flag: 128 for skybox, 255 for lightmapped, otherwise 0.
            if (v < mesh.colours.size()) {
                vertex.blend[0] = mesh.colours[v][0];
                vertex.blend[2] = mesh.colours[v][2];
                vertex.blend[3] = mesh.colours[v][3];
            }
            if (skybox) {
                vertex.blend[1] = 128;
            } else if (lightmapped && v < mesh.lightmap_uvs.size()) {
                vertex.blend[1] = 255;
                for (int k = 0; k < 2; ++k) {
                    // Stores the UV as a 16-bit fraction: 0.5 becomes 32767.5 and rounds to 32768.
                    const float c = std::round(std::clamp(mesh.lightmap_uvs[v][k], 0.0f, 1.0f) * 65535.0f);
                    vertex.lm[k] = static_cast<std::uint16_t>(std::clamp(c, 0.0f, 65535.0f));
                }
            }
            vertex.tangent = tangents[v];
            chunk.vertices.push_back(vertex);
        }
        const auto first = static_cast<std::uint32_t>(chunk.indices.size());
        for (std::uint32_t i : mesh.indices)
            chunk.indices.push_back(i + base);
        const auto count = static_cast<std::uint32_t>(mesh.indices.size());
        const std::uint8_t cls = materials[mesh.material].material_class;
        // Joins the previous draw when the material matches and the indices follow on: a range at
        // 0 with 300 indices and a mesh of 60 at 300 become one of 360. A new chunk has no ranges,
        // so it starts its own.
        if (!chunk.ranges.empty() && chunk.ranges.back().material == mesh.material &&
            chunk.ranges.back().first_index + chunk.ranges.back().index_count == first)
            chunk.ranges.back().index_count += count;
        else
            chunk.ranges.push_back({mesh.material, first, cls, count});
        if (!skybox && cls != 5)
            for (std::size_t k = 0; k + 2 < mesh.indices.size(); k += 3) {
                auto p = [&](std::uint32_t i) { return mesh.positions[i]; };
                out.pick_triangles.push_back({p(mesh.indices[k]), p(mesh.indices[k + 1]), p(mesh.indices[k + 2])});
            }
        // Releasing comes last, since the picking triangles above still read positions and
        // indices; they keep copies.
        let_go(mesh.positions);
        let_go(mesh.normals);
        let_go(mesh.uv0);
        let_go(mesh.colours);
        let_go(mesh.lightmap_uvs);
        let_go(mesh.indices);
    }
    return out;
}

BuiltCollision build_collision(std::span<const assets::physics::CollisionGroup> shapes)
{
    BuiltCollision out;
    for (const auto& shape : shapes) {
        // A substring match, so a longer tag that contains "playerclip" counts too. The group's
        // name is searched in the same way.
        const bool tagged = std::any_of(shape.tags.begin(), shape.tags.end(),
                                        [](const std::string& t) { return t.find("playerclip") != std::string::npos; });
        const bool player_clip = tagged || shape.group_name.find("playerclip") != std::string::npos;
        const bool blocks = shape.blocks_player();
        for (std::size_t k = 0; k + 2 < shape.triangles.size(); k += 3) {
            const std::uint32_t i[3] = {shape.triangles[k], shape.triangles[k + 1], shape.triangles[k + 2]};
            if (i[0] >= shape.vertices.size() || i[1] >= shape.vertices.size() || i[2] >= shape.vertices.size())
                continue;
            const auto a = shape.vertices[i[0]], b = shape.vertices[i[1]], c = shape.vertices[i[2]];
            if (blocks)
                out.triangles.push_back({a, b, c});
            // Edges are written per triangle, so two triangles sharing an edge produce it twice: a
            // quad gives six lines.
            for (auto [p, q] : {std::pair{a, b}, std::pair{b, c}, std::pair{c, a}})
                out.lines.push_back({v3(p), v3(q), player_clip});
        }
    }
    return out;
}

std::pair<Vec3, Vec3> map_bounds(std::span<const assets::map::WorldMesh> meshes, std::size_t map_mesh_count,
                                 std::span<const assets::material::Material> materials)
{
    // Starting from inverted infinities lets the first point set both corners.
    Vec3 lo{INFINITY, INFINITY, INFINITY}, hi{-INFINITY, -INFINITY, -INFINITY};
    bool any = false;
    for (std::size_t i = 0; i < meshes.size() && i < map_mesh_count; ++i) {
        const auto m = meshes[i].material;
        // A material index outside the table counts as visible here, while build_geometry leaves
        // such a mesh out.
        if (m < materials.size() && hidden(materials[m]))
            continue;
        for (const auto& p : meshes[i].positions) {
            any = true;
            lo = {std::min(lo.x, p[0]), std::min(lo.y, p[1]), std::min(lo.z, p[2])};
            hi = {std::max(hi.x, p[0]), std::max(hi.y, p[1]), std::max(hi.z, p[2])};
        }
    }
    if (!any)
        return {{-2048, -2048, -2048}, {2048, 2048, 2048}};
    return {lo, hi};
}

} // namespace render::load
